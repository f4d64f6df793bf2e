#pragma once
// An engine with a scratch asset root for controllers written by the test,
// and a receiver that records animation events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineFixture.h"

namespace pg::test {

class EventLog : public Behaviour {
  public:
    std::vector<std::string> calls;
    std::function<void(EventLog&)> onJump;  // what "Jump" does, set by the test

    void Methods(MethodTable& m) override {
        m.Add("Mark", &EventLog::Mark);
        m.Add("Count", &EventLog::Count);
        m.Add("Jump", &EventLog::Jump);
    }
    void Mark(const std::string& s) { calls.push_back(s); }
    void Count(int n) { calls.push_back(std::to_string(n)); }
    void Jump() {
        calls.push_back("jump");
        if (onJump) onJump(*this);
    }
};

struct AnimFixture : ::testing::Test {
    Engine engine;
    std::filesystem::path root;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("pg_anim_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "anim");
        Assets::SetRoots({root.string(), PG_ASSETS_DIR});
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void WriteController(const std::string& name, const std::string& json) {
        std::ofstream(root / "anim" / (name + ".json")) << json;
    }
    // An active object with an animator on the named controller.
    Animator* Animate(GameObject* g, const std::string& controller) {
        auto* a = g->AddComponent<Animator>();
        a->controller = controller;
        a->Rebind();  // added after Awake ran with an empty name
        return a;
    }
    GameObject* Object(const std::string& name = "Thing") { return engine.CreateObject(name); }
};

}  // namespace pg::test
