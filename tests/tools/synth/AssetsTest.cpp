// Checks the recipes the game ships: every clip it asks for exists, and every music
// track is a long, seamless, properly levelled loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "synth/Recipe.h"
#include "synth/Render.h"

namespace pg::synth {
namespace {

namespace fs = std::filesystem;

// PG_ASSETS_DIR is a macro the build has to define; it points these tests at the real asset folder
// instead of made-up recipes.
const fs::path kAudio = fs::path(PG_ASSETS_DIR) / "audio";

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, not an exception.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Clips refer to shared patches by name, so the library has to be parsed before any call to Load.
PatchLibrary Library() {
    PatchLibrary lib;
    ParsePatchLibrary(ReadAll(kAudio / "patches.json"), "patches.json", lib);
    return lib;
}

// Looks in sfx first, then music, and takes the first match. A missing recipe throws, which ends
// the calling test as a failure.
Clip Load(const std::string& name, const PatchLibrary& lib) {
    for (const char* dir : {"sfx", "music"}) {
        fs::path p = kAudio / dir / (name + ".json");
        if (fs::exists(p)) return ParseClip(ReadAll(p), p.string(), name, lib);
    }
    throw std::runtime_error("no recipe for " + name);
}

TEST(ShippedAudio, EveryClipTheGameUsesHasAValidRecipe) {
    // The list is kept by hand: a clip added to the game is covered here once its name is added
    // too.
    const char* names[] = {
        "ButtonClick",  "ChickenFly",   "PlayerGetItem",    "SpinningLose", "SpinningSound",
        "Camera",       "DisActiveBtn", "StoneDestruction", "BonusTime",    "ChickenDie1",
        "ChickenDie2",  "ChickenDie3",  "BossDie1",         "BossDie2",     "BossDie3",
        "BossDie4",     "PlayerDie1",   "PlayerDie2",       "PlayerDie3",   "coinPickup1",
        "coinPickup2",  "RandomCoins1", "RandomCoins2",     "RandomCoins3", "RandomCoins4",
        "RandomCoins5", "PlayerGun1",   "PlayerGun2",       "PlayerGun3",   "FinishCountCoins",
        "PlayerWin",    "ScoreSting",   "ShieldBurst",      "music_home",   "music_map",
        "music_level1", "music_level2", "music_level3",     "music_boss"};
    auto lib = Library();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Clip clip = Load(name, lib);
        // rfind with position 0 can match just at the start, so this is a prefix test: `music_map`
        // must parse as music and `PlayerWin` must not.
        EXPECT_EQ(clip.music, std::string(name).rfind("music_", 0) == 0);
        EXPECT_EQ(clip.sampleRate, 44100);
    }
    for (const char* gun : {"PlayerGun1", "PlayerGun2", "PlayerGun3"}) {
        EXPECT_TRUE(Load(gun, lib).loop) << gun;
    }
}

TEST(ShippedAudio, MusicLoopsAreLongSeamlessAndLevelled) {
    auto lib = Library();
    for (const char* name : {"music_home", "music_map", "music_level1", "music_level2",
                             "music_level3", "music_boss"}) {
        SCOPED_TRACE(name);
        Audio audio = RenderClip(Load(name, lib));
        ASSERT_EQ(audio.channels, 2);
        // Thirty seconds at 44100 frames a second, which is 1323000 frames per channel.
        EXPECT_GE(audio.Frames(), 30u * 44100u);
        // Summed in double, since a float total would lose the small squares once more than a
        // million of them have been added.
        double sum = 0.0;
        float peak = 0.0f;
        for (const auto& ch : audio.samples) {
            for (float v : ch) {
                sum += static_cast<double>(v) * v;
                peak = std::max(peak, std::abs(v));
            }
            // Measured per channel: when the loop restarts, the step from the last sample to the
            // first may be no larger than the largest step already inside that channel.
            float largest = 0.0f;
            for (size_t i = 1; i < ch.size(); ++i) {
                largest = std::max(largest, std::abs(ch[i] - ch[i - 1]));
            }
            EXPECT_LE(std::abs(ch.front() - ch.back()), largest);
        }
        // The sum covers both channels, hence the 2. Ten times the log of the mean square equals
        // twenty times the log of the RMS, so the limits below allow an RMS from about 0.15 to
        // 0.27 of full scale.
        double rmsDb = 10.0 * std::log10(sum / (2.0 * audio.Frames()));
        EXPECT_GT(rmsDb, -16.5);
        EXPECT_LT(rmsDb, -11.5);
        EXPECT_LT(peak, 1.0f);
    }
}

// The boss's death keeps its shape at its loudest: a clip driven into its
// ceiling reaches the peak again and again (flat tops that crackle), a clean
// one only at a few moments.
TEST(ShippedAudio, BigBlastsAreNotClipped) {
    auto lib = Library();
    for (const char* name : {"BossDie1", "BossDie2", "BossDie3", "BossDie4", "ShieldBurst"}) {
        SCOPED_TRACE(name);
        Audio audio = RenderClip(Load(name, lib));
        float peak = 0.0f;
        for (const auto& ch : audio.samples)
            for (float v : ch) peak = std::max(peak, std::abs(v));
        int reaches = 0;
        for (const auto& ch : audio.samples) {
            // Reset for each channel, while the count runs on across them.
            bool near = false;
            for (float v : ch) {
                const bool now = std::abs(v) >= 0.95f * peak;
                // Counts entries into the top 5 percent, not samples. With a peak of 0.8 the
                // threshold is 0.76, so magnitudes 0.5, 0.77, 0.8, 0.7, 0.78 count as two.
                if (now && !near) ++reaches;
                near = now;
            }
        }
        EXPECT_LT(peak, 1.0f);
        EXPECT_LE(reaches, 10) << "times the peak is reached";
    }
}

// The wheel's spin is heard over the home screen's music, as loud as the
// other effects there, not as a faint tick.
TEST(ShippedAudio, TheWheelSpinIsAsLoudAsTheOtherEffects) {
    auto lib = Library();
    auto rmsDb = [&](const char* name) {
        Audio audio = RenderClip(Load(name, lib));
        double sum = 0.0;
        // One channel is summed, so the division below is by the frame count alone.
        for (float v : audio.samples[0]) sum += static_cast<double>(v) * v;
        return 10.0 * std::log10(sum / static_cast<double>(audio.Frames()));
    };
    // A margin of 3 dB lets the spin have as little as about half the power of the pickup sound.
    EXPECT_GT(rmsDb("SpinningSound"), rmsDb("PlayerGetItem") - 3.0);
}

}  // namespace
}  // namespace pg::synth
