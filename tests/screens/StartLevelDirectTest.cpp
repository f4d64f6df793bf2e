// The stand-in for the screens before play: from the first scene it opens
// the level in adventure mode, and the long-lived objects stay single.
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"
#include "screens/StartLevelDirect.h"

namespace pg::test {
namespace {

using StartLevel = GameFixture;

int LiveCount(Engine& engine, const std::string& name) {
    int n = 0;
    for (const auto& o : engine.Objects())
        n += !o->IsDestroyed() && !o->IsTemplate() && !o->Parent() && o->name == name;
    return n;
}

TEST_F(StartLevel, OpensTheLevelInAdventureModeWithOneTrackerAndOneOfEachPlayer) {
    Boot();
    GameObject* tracker = TrackingSceneController::THIS()->gameObject();
    GameObject* starter = engine.CreateObject("StartLevel");
    starter->AddComponent<StartLevelDirect>()->scene = "Level1";
    Step();  // Start asks for the load; it happens at the frame's end
    Step();

    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->scenesValue, 1);
    EXPECT_EQ(TrackingSceneController::Current(), GameState::AdventureScene);
    EXPECT_EQ(TrackingSceneController::THIS()->gameObject(), tracker) << "the booted tracker stays";
    EXPECT_EQ(Manager()->Level_Infor->text, "LEVEL 1");
    for (const char* name : {"TrackingSceneController", "Music", "FXSound"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LiveCount(engine, name), 1);
    }
    EXPECT_EQ(Music::THIS()->gameObject()->name, "Music");
    EXPECT_EQ(FXSound::THIS()->gameObject()->name, "FXSound");
    EXPECT_EQ(LiveCount(engine, "StartLevel"), 0);
}

}  // namespace
}  // namespace pg::test
