// The shipped level skeleton is wired as the level state expects: every
// label and panel it names is there, and a level entered from the map runs
// its HUD on it.
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"

namespace pg::test {
namespace {

using Skeleton = GameFixture;

TEST_F(Skeleton, RunsTheHudOfALevelEnteredFromTheMap) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene, "LevelSkeleton");
    ASSERT_NE(gm, nullptr);
    Step();
    ASSERT_TRUE(gm->waveLabel && gm->waveMax && gm->finalwave && gm->CoinText && gm->Level_Infor &&
                gm->powerText && gm->panel_Defeat && gm->panel_Victory && gm->PauseBtn &&
                gm->scoreIngame);
    EXPECT_EQ(gm->Level_Infor->text, "LEVEL 1");
    EXPECT_EQ(gm->scoreIngame->GetComponent<Text>()->text, "0");
    EXPECT_EQ(gm->powerText->text, "POWER 1/12");
    EXPECT_EQ(gm->CoinText->text, "0");
    EXPECT_EQ(Obj("/Canvas_InGame")->transform.GetChild(5)->gameObject()->name, "GoodLuck");
    EXPECT_EQ(Obj("/Canvas_InGame/CoinCounter")->tag, "Finish");

    gm->SetMaxWave(3);
    gm->SetWave(0);
    EXPECT_TRUE(gm->waveLabel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gm->waveMax->gameObject()->activeInHierarchy());
    EXPECT_EQ(gm->waveLabel->text, "WAVE 1");
    EXPECT_EQ(gm->waveMax->text, "/3");

    // Its own players took over from the booted ones; one level track plays.
    ASSERT_TRUE(Music::THIS());
    EXPECT_EQ(Music::THIS()->gameObject()->name, "Music");
    int tracks = 0;
    for (const auto& v : device.Voices()) tracks += v.clip.rfind("music_level", 0) == 0;
    EXPECT_EQ(tracks, 1);

    gm->Victory();
    Run(1.1);
    EXPECT_TRUE(gm->panel_Victory->activeInHierarchy());
    EXPECT_FALSE(gm->PauseBtn->activeInHierarchy());
}

}  // namespace
}  // namespace pg::test
