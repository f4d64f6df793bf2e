// Service events reach the game at the frame's second step: after input,
// before any Start, physics step or Update, and never inside the call that
// caused them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Frame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace pg {
namespace {

std::vector<std::string> calls;

// A back end that reports an event some time after it was asked.
struct EchoService : EngineService {
    int asked = 0;
    void Ask() { ++asked; }  // only notes the request
    void DeliverEvents() override {
        calls.push_back(Input::GetMouseButtonDown(0) ? "deliver after input" : "deliver");
        for (; asked > 0; --asked) calls.push_back("event");
    }
};

struct Listener : Behaviour {
    void Start() override { calls.push_back("Start"); }
    void FixedUpdate() override { calls.push_back("FixedUpdate"); }
    void Update() override {
        calls.push_back("Update");
        if (calls.size() < 8) Engine::Current().Get<EchoService>().Ask();
    }
};

TEST(ServiceEvents, ArriveAfterInputBeforeStartsAndNeverInsideTheRequest) {
    calls.clear();
    Engine engine;
    engine.Get<EchoService>();
    engine.CreateObject("listener")->AddComponent<Listener>();
    InputEvent press;
    press.type = InputEvent::Type::PointerDown;
    RunFrame(engine, engine.time.fixedDeltaTime, {press});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"deliver after input", "Start", "FixedUpdate", "Update"}))
        << "the request made in Update is not answered within it";
    calls.clear();
    RunFrame(engine, engine.time.fixedDeltaTime);
    EXPECT_EQ(calls, (std::vector<std::string>{"deliver", "event", "FixedUpdate", "Update"}));
}

}  // namespace
}  // namespace pg
