// Background scene loads: switched at the end of a frame, held while their
// activation is not allowed, and a bad build index never rides on another
// load.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"

namespace pg::test {
namespace {

// Starts each test in Home, with Level as the other scene to load.
struct SceneLoads : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.scenes.buildScenes = {"Home", "Level"};
        // Gives a scene a single object bearing its name, so finding that object by name shows
        // which scene is in play.
        engine.scenes.builder = [](Engine& e, const std::string& name) {
            return std::vector<GameObject*>{e.CreateObject(name)};
        };
        engine.scenes.LoadNow("Home");
    }
};

TEST_F(SceneLoads, ABackgroundLoadSwitchesAtTheEndOfAFrameOnceAllowed) {
    // Index 1 is the second entry of buildScenes, Level.
    auto op = engine.scenes.RequestLoadAsync(1);
    // Must be set before the next frame ends, or the switch would already have happened.
    op->allowSceneActivation = false;
    // A held load stays at 0.9; progress reaches 1 only with the switch itself.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    StepFrame(engine);
    StepFrame(engine);
    EXPECT_FALSE(op->isDone) << "held";
    EXPECT_EQ(engine.scenes.Active().name, "Home");
    op->allowSceneActivation = true;
    StepFrame(engine);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(engine.scenes.Active().name, "Level");
    EXPECT_EQ(engine.scenes.Active().buildIndex, 1);
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(GameObject::Find("Home"), nullptr);
}

TEST_F(SceneLoads, ABadBuildIndexLoadsNothingAndIsNeverDone) {
    auto good = engine.scenes.RequestLoadAsync("Level");
    // Outside the valid indexes 0 and 1. An operation is still returned, but it stays at progress
    // 0 and is not finished by the good load's switch.
    auto bad = engine.scenes.RequestLoadAsync(7);
    StepFrame(engine);
    EXPECT_TRUE(good->isDone);
    EXPECT_FALSE(bad->isDone) << "not carried along by the other load";
    EXPECT_FLOAT_EQ(bad->progress, 0);
    EXPECT_EQ(engine.scenes.Active().name, "Level");
}

}  // namespace
}  // namespace pg::test
