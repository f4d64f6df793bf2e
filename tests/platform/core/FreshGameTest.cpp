// The fresh-game list: every new engine runs it once, as it is built and
// before any object exists; a scene load, at once or at a frame's end, is no
// new game and does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"

namespace pg::test {
namespace {

std::vector<std::string>& Runs() {
    static std::vector<std::string> runs;
    return runs;
}

// What the hook saw of the engine that ran it.
std::string Seen() {
    if (!Engine::HasCurrent()) return "no engine";
    return Engine::Current().Objects().empty() ? "empty" : "objects";
}
void First() {
    Runs().push_back("first:" + Seen());
}
void Second() {
    Runs().push_back("second:" + Seen());
}

TEST(FreshGame, EachNewEngineRunsTheListOnceInOrderAndSceneLoadsDoNot) {
    Engine::OnFreshGame(First);
    Engine::OnFreshGame(Second);
    Engine::OnFreshGame(First);  // added again: still once, in its first place
    Engine::OnFreshGame(nullptr);
    Runs().clear();
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        Engine engine;
        EXPECT_EQ(Runs(), (std::vector<std::string>{"first:empty", "second:empty"}));
        Runs().clear();

        engine.scenes.buildScenes = {"Home", "Level"};
        engine.scenes.builder = [](Engine& e, const std::string& name) {
            return std::vector<GameObject*>{e.CreateObject(name)};
        };
        engine.scenes.LoadNow("Home");
        engine.scenes.RequestLoad("Level");
        StepFrame(engine);
        ASSERT_NE(GameObject::Find("Level"), nullptr);
        engine.scenes.LoadNow("Home");
        EXPECT_TRUE(Runs().empty()) << "scene loads are no new game";
    }
    EXPECT_TRUE(Runs().empty()) << "nor is the end of one";
}

}  // namespace
}  // namespace pg::test
