// The scene tracker across scene loads: the first one is kept with its
// state, later copies remove themselves, and its static never outlives it.
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"

namespace pg::test {
namespace {

using Tracking = GameFixture;

int LiveTrackers(const Engine& engine) {
    int n = 0;
    for (const auto& o : engine.Objects())
        if (!o->IsDestroyed() && !o->IsTemplate() && o->GetComponent<TrackingSceneController>())
            ++n;
    return n;
}

TEST_F(Tracking, ASecondTrackerInALoadedSceneRemovesItselfAndTheStateCarriesOn) {
    Boot();
    TrackingSceneController* first = TrackingSceneController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameState, GameState::HomeScene);
    first->gameState = GameState::AdventureScene;
    const Ref<TrackingSceneController> kept = first;

    Load("Boot");  // holds another tracker
    Step();
    EXPECT_EQ(TrackingSceneController::Instance(), first);
    ASSERT_TRUE(kept) << "the first survives the load";
    EXPECT_EQ(kept->gameState, GameState::AdventureScene);
    EXPECT_EQ(LiveTrackers(engine), 1);
    EXPECT_TRUE(kept->gameObject()->keepOnLoad());
}

TEST_F(Tracking, ItsStaticEmptiesWhenItGoesAndTheNextOneTakesOver) {
    Boot();
    GameObject* obj = TrackingSceneController::THIS()->gameObject();
    engine.Destroy(obj);
    Step();
    EXPECT_FALSE(TrackingSceneController::THIS());
    EXPECT_EQ(TrackingSceneController::Current(), GameState::HomeScene);

    Load("Boot");
    ASSERT_TRUE(TrackingSceneController::THIS());
    EXPECT_EQ(LiveTrackers(engine), 1);
}

}  // namespace
}  // namespace pg::test
