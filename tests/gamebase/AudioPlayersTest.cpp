// The music and effects players: volumes from the saved switches, the
// operations on the gun source, and which player is THIS across loads.
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"

namespace pg::test {
namespace {

using Players = GameFixture;

TEST_F(Players, TheSavedSwitchesSetTheVolumesWhenThePlayersAreMade) {
    struct Case {
        int saved;  // -1: absent
        float volume;
    };
    // Only 1 is on; absent reads 0, and a damaged value is not taken as loud.
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The store is emptied for each case, so the -1 row, which skips both writes below, finds
        // no key at all instead of the value an earlier row saved.
        engine.Get<Prefs>().Store().DeleteAll();
        if (c.saved >= 0) {
            Saved::SetInt(SaveKeys::Music, c.saved);
            Saved::SetInt(SaveKeys::Sound, c.saved);
        }
        // The players come up only after the switches are saved, since they take their volumes as
        // they are made. One saved number drives both, so with 7 the track and the click must each
        // measure 0.
        Boot();
        Music::THIS()->PlayTrack(1);
        FXSound::PlayClick();
        Step();
        EXPECT_FLOAT_EQ(LoudnessOf("music_map"), c.volume);
        EXPECT_FLOAT_EQ(LoudnessOf("ButtonClick"), c.volume);
    }
}

// The click acts as the control: its 0 proves the saved switch took effect, so the gun's 1 cannot
// come from a switch that was never read.
TEST_F(Players, TheSoundSwitchLeavesASeparateGunSourceAlone) {
    Saved::SetInt(SaveKeys::Sound, 0);
    Load("SeparateGun");
    FXSound::THIS()->Sound_GunStype1();
    FXSound::PlayClick();
    Step();
    EXPECT_FLOAT_EQ(LoudnessOf("PlayerGun1"), 1);
    EXPECT_FLOAT_EQ(LoudnessOf("ButtonClick"), 0);
}

TEST_F(Players, GunOperationsByNameWorkTheGunSource) {
    Load("SeparateGun");
    FXSound* fx = FXSound::THIS();
    ASSERT_NE(fx, nullptr);
    AudioSource* gun = fx->SoundGun;
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun, fx->fxSound.Get());
    struct Case {
        const char* op;
        const char* clip;
        bool loop;
    };
    // The rows share one source with no reset between them, so their order matters.
    // Sound_Timecount leaves looping alone: the first row expects false, and the fourth expects
    // true only because the gun rows before it turned looping on.
    const Case sequence[] = {
        {"Sound_Timecount", "FinishCountCoins", false},  // looping stays as it was: off
        {"Sound_GunStype1", "PlayerGun1", true},        {"Sound_GunStype2", "PlayerGun2", true},
        {"Sound_Timecount", "FinishCountCoins", true},  // ...and now on, from the gun
        {"Sound_GunStype3", "PlayerGun3", true},
    };
    for (const Case& c : sequence) {
        SCOPED_TRACE(c.op);
        ASSERT_TRUE(fx->CallMethod(c.op));
        Step();
        // A single voice shows that each operation replaces the clip before it instead of sounding
        // over it, and makes the index 0 below valid.
        ASSERT_EQ(device.Voices().size(), 1u);
        EXPECT_EQ(device.Voices()[0].clip, c.clip);
        EXPECT_EQ(device.Voices()[0].loop, c.loop);
        EXPECT_EQ(gun->clip, c.clip);
    }

    ASSERT_TRUE(fx->CallMethod("SoundGunStop"));
    Step();
    EXPECT_TRUE(device.Voices().empty());

    ASSERT_TRUE(fx->CallMethod("PlayerWinMethod"));
    Step();
    EXPECT_EQ(Sounding("PlayerWin"), 1);
    // The last gun row left looping on, so this also shows that the one-shot does not take over
    // that setting.
    EXPECT_FALSE(device.Voices()[0].loop);
    EXPECT_EQ(gun->clip, "PlayerGun3") << "a one-shot leaves the gun's clip";
}

TEST_F(Players, TheNewestPlayerTakesOverAndTheOlderOneGoes) {
    Saved::SetInt(SaveKeys::Music, 1);
    Boot();
    // These references turn false once their object is destroyed, which is how the checks after
    // the reload can test the older players.
    const Ref<Music> oldMusic = Music::THIS().Get();
    const Ref<FXSound> oldFx = FXSound::THIS().Get();
    oldMusic->PlayTrack(0);
    Step();
    ASSERT_EQ(Sounding("music_home"), 1);

    // The switch is flipped between the two loads so that the players can be told apart: the older
    // one read 1, and only one made after this line can read 0.
    Saved::SetInt(SaveKeys::Music, 0);
    Load("Boot");  // its scene loaded again
    Step();
    EXPECT_FALSE(oldMusic) << "the older music player is gone";
    EXPECT_FALSE(oldFx) << "the older effects player is gone";
    ASSERT_TRUE(Music::THIS() && FXSound::THIS());
    EXPECT_EQ(Sounding("music_home"), 0) << "nothing left looping under the new player";
    Music::THIS()->PlayTrack(0);
    Step();
    EXPECT_FLOAT_EQ(LoudnessOf("music_home"), 0) << "the new player read the switch again";

    engine.Destroy(Music::THIS()->gameObject());
    engine.Destroy(FXSound::THIS()->gameObject());
    Step();
    EXPECT_FALSE(Music::THIS());
    EXPECT_FALSE(FXSound::THIS());
    FXSound::PlayClick();  // no player: silent, no fault
}

TEST_F(Players, MusicOffStaysSilentThroughLevelsThatKeepStartingTracks) {
    Saved::SetInt(SaveKeys::Music, 0);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        OpenLevel(GameState::AdventureScene);
        Step();
        // Playing is asserted first because a track that never started would also measure 0; the
        // silence has to come from the volume.
        ASSERT_TRUE(Music::THIS()->musicAudioSource->isPlaying());
        EXPECT_FLOAT_EQ(LoudnessOf(Music::THIS()->musicAudioSource->clip), 0);
    }
}

}  // namespace
}  // namespace pg::test
