// The settings popup over the two players: opening it only shows the saved
// switches; each switch flips, saves and applies its player's volume.
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/Settings.h"

namespace pg::test {
namespace {

// Drives the settings popup in a booted game and checks that three things agree: the saved
// switches, the sprites on the buttons and the volumes of the two players. Every test puts its
// switches in the store before OpenScreen, which boots the players and loads the screen, and only
// then calls Open, so what opening does can be told apart from what booting does. Clicks go
// straight to the Button components, and a test that measures loudness steps a frame first.
struct SettingsPopup : GameFixture {
    // Players first, as the game makes them, then the screen with the popup.
    void OpenScreen() {
        Boot();
        Load("SettingsPopup");
    }
    void Open() { Obj("/Canvas/Popup")->SetActive(true); }
    void Click(const std::string& button) {
        Obj("/Canvas/Popup/" + button)->GetComponent<Button>()->Click();
    }
    std::string Look(const std::string& button) {
        return Obj("/Canvas/Popup/" + button)->GetComponent<Image>()->sprite;
    }
    // Counts over the device's whole record of played clips, so a caller in the middle of a run
    // compares with a count taken before its click.
    int Clicks() const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip == "ButtonClick";
        return n;
    }
};

TEST_F(SettingsPopup, OpeningShowsTheSavedSwitchesAndWritesNothing) {
    struct Case {
        int music, sound;  // -1: absent
        const char* musicLook;
        const char* soundLook;
    };
    // Only 1 shows as on: the 7 looks off just like a 0, and so does a missing entry.
    const Case cases[] = {{1, 1, "btn_music_on", "btn_sound_on"},
                          {0, 1, "btn_music_off", "btn_sound_on"},
                          {7, 0, "btn_music_off", "btn_sound_off"},
                          {-1, -1, "btn_music_off", "btn_sound_off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + "," + std::to_string(c.sound));
        SavedStore& store = engine.Get<Prefs>().Store();
        // Drops what the row before saved; otherwise the last row would find 7 and 0 instead of no
        // entries.
        store.DeleteAll();
        if (c.music >= 0) Saved::SetInt(SaveKeys::Music, c.music);
        if (c.sound >= 0) Saved::SetInt(SaveKeys::Sound, c.sound);
        Saved::Save();
        OpenScreen();
        const float musicVolume = Music::THIS()->musicAudioSource->volume;
        const float soundVolume = FXSound::THIS()->fxSound->volume;
        // Taken after the setup's own save and the boot, so that any later change can only come
        // from opening the popup.
        const auto generation = store.Generation();

        Open();
        EXPECT_EQ(Look("BtnMusic"), c.musicLook);
        EXPECT_EQ(Look("BtnSound"), c.soundLook);
        EXPECT_EQ(store.HasKey(SaveKeys::Music), c.music >= 0);
        EXPECT_EQ(store.HasKey(SaveKeys::Sound), c.sound >= 0);
        // The fallback of -1 equals the table's mark for absent, so one comparison covers both
        // cases; a saved 7 must still read 7, not be tidied to 0.
        EXPECT_EQ(Saved::GetInt(SaveKeys::Music, -1), c.music);
        EXPECT_EQ(Saved::GetInt(SaveKeys::Sound, -1), c.sound);
        EXPECT_EQ(store.Generation(), generation) << "no save on opening";
        EXPECT_EQ(Music::THIS()->musicAudioSource->volume, musicVolume);
        EXPECT_EQ(FXSound::THIS()->fxSound->volume, soundVolume);
    }
}

TEST_F(SettingsPopup, EachSwitchFlipsSavesAndSetsOnlyItsOwnPlayersVolume) {
    Saved::SetInt(SaveKeys::Music, 7);  // anything but 1 is off; the next click turns it on
    Saved::SetInt(SaveKeys::Sound, 1);
    OpenScreen();
    Music::THIS()->PlayTrack(1);
    Open();
    Step();
    ASSERT_FLOAT_EQ(LoudnessOf("music_map"), 0);

    struct Case {
        const char* button;
        int music, sound;  // saved after the click
        const char* musicLook;
        const char* soundLook;
    };
    // Each row starts from the state the row before left, the first from 7 and 1, so the order
    // matters. Both switches are listed in every row to catch a click that changes the other one
    // too.
    const Case sequence[] = {
        {"BtnMusic", 1, 1, "btn_music_on", "btn_sound_on"},
        {"BtnMusic", 0, 1, "btn_music_off", "btn_sound_on"},
        {"BtnSound", 0, 0, "btn_music_off", "btn_sound_off"},
        {"BtnMusic", 1, 0, "btn_music_on", "btn_sound_off"},
        {"BtnSound", 1, 1, "btn_music_on", "btn_sound_on"},
    };
    for (const Case& c : sequence) {
        SCOPED_TRACE(std::string(c.button) + " -> " + std::to_string(c.music) + "," +
                     std::to_string(c.sound));
        const int clicks = Clicks();
        Click(c.button);
        Step();
        EXPECT_EQ(Clicks(), clicks + 1) << "the click sound";
        EXPECT_EQ(DiskInt(SaveKeys::Music), c.music);
        EXPECT_EQ(DiskInt(SaveKeys::Sound), c.sound);
        // The saved 1 or 0 is also the expected volume, full or silent.
        EXPECT_FLOAT_EQ(LoudnessOf("music_map"), static_cast<float>(c.music));
        EXPECT_FLOAT_EQ(FXSound::THIS()->fxSound->volume, static_cast<float>(c.sound));
        EXPECT_EQ(Look("BtnMusic"), c.musicLook);
        EXPECT_EQ(Look("BtnSound"), c.soundLook);
    }
}

TEST_F(SettingsPopup, CloseClicksAndSwitchesThePopupOff) {
    Saved::SetInt(SaveKeys::Sound, 1);
    OpenScreen();
    Open();
    Click("BtnClose");
    EXPECT_FALSE(Shown("/Canvas/Popup"));
    // One click sound in all: closing makes it, opening makes none.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SettingsPopup, AWrongTypedSwitchReadsAsOffIsLoggedAndTheNextSaveKeepsTheRest) {
    {
        // A store of its own writes the file, and the block ends it before the engine's store
        // opens the same folder.
        SavedStore file(SaveFolder().string());
        file.SetString(SaveKeys::Music, "loud");  // a string where an integer is read
        file.SetInt(SaveKeys::Sound, 1);
        file.SetInt(SaveKeys::GOLD, 40);
        file.SetInt(SaveKeys::TotalLevelDone, 5);
        file.SetInt(SaveKeys::HighScore(3).c_str(), 900);
        file.SetString(SaveKeys::NextFreeAdsRewardTimePPK, "-8585000000000000000");
        ASSERT_TRUE(file.Save());
    }
    ASSERT_TRUE(engine.Get<Prefs>().Open(SaveFolder().string()));
    // The capture spans only OpenScreen, so the line looked for below was logged before the popup
    // opened.
    CaptureLog(true);
    ClearCapturedLog();
    OpenScreen();
    CaptureLog(false);
    bool logged = false;
    for (const auto& line : CapturedLog()) logged |= line.find("\"Music\"") != std::string::npos;
    EXPECT_TRUE(logged);
    Music::THIS()->PlayTrack(0);
    Step();
    EXPECT_FLOAT_EQ(LoudnessOf("music_home"), 0) << "read as the default: off";
    Open();
    EXPECT_EQ(Look("BtnMusic"), "btn_music_off");

    Click("BtnSound");  // a save of the whole store
    // Read back through a fresh store, so the values come from the file and not from the engine's
    // memory.
    SavedStore disk(SaveFolder().string());
    ASSERT_TRUE(disk.Load());
    EXPECT_EQ(disk.GetString(SaveKeys::Music, ""), "loud") << "kept as it was";
    EXPECT_EQ(disk.GetInt(SaveKeys::Sound), 0);
    EXPECT_EQ(disk.GetInt(SaveKeys::GOLD), 40);
    EXPECT_EQ(disk.GetInt(SaveKeys::TotalLevelDone), 5);
    EXPECT_EQ(disk.GetInt(SaveKeys::HighScore(3)), 900);
    EXPECT_EQ(disk.GetString(SaveKeys::NextFreeAdsRewardTimePPK, ""), "-8585000000000000000");

    Click("BtnMusic");  // the switch mends the entry
    // The string counted as off, so the flip writes the integer 1 in its place.
    EXPECT_EQ(DiskInt(SaveKeys::Music), 1);
    EXPECT_FLOAT_EQ(LoudnessOf("music_home"), 1);
}

}  // namespace
}  // namespace pg::test
