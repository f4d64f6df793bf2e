// The headless device's own rules and the WAV headers it times clips by.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/Wav.h"

namespace pg::test {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode and unformatted iterators keep each byte as written, including zeros and
    // whitespace.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Wav, LengthComesFromTheHeader) {
    const auto dir = std::filesystem::temp_directory_path() / "pg_wav_header";
    WriteWav(dir / "a.wav", 0.5, 8000, 1);
    WriteWav(dir / "b.wav", 0.25, 44100, 2);
    const std::string a = ReadAll(dir / "a.wav");
    const std::string b = ReadAll(dir / "b.wav");
    struct Case {
        std::string bytes;
        double seconds;  // < 0: not a WAV
    };
    // The cut-short case works out as follows: 0.5 s at 8000 Hz, mono, 16-bit is 8000 data bytes.
    // Dropping 4000 leaves 2000 frames, or 0.25 s, although the header still claims the full size.
    const Case cases[] = {
        {a, 0.5},
        {b, 0.25},
        {a.substr(0, a.size() - 4000), 0.25},  // cut short: what is there
        {a.substr(0, 30), -1},                 // no data chunk
        {"RIFF\0\0\0\0WAVE", -1},
        {"not a wav file at all", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const auto info = ReadWavInfo(c.bytes);
        if (c.seconds < 0) {
            EXPECT_FALSE(info) << c.bytes.size();
        } else {
            // This has to be an ASSERT because the next line dereferences the result.
            ASSERT_TRUE(info) << c.bytes.size();
            EXPECT_NEAR(info->Seconds(), c.seconds, 1e-6);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessAudio, AFullDeviceGivesUpItsOldestSoundButNeverALoop) {
    const auto dir = std::filesystem::temp_directory_path() / "pg_headless_full";
    WriteWav(dir / "x.wav", 1);
    // With no clock given, time moves only through Advance. The limit of three voices is filled by
    // the loop, first and second.
    HeadlessAudioDevice d({}, 3);
    const ClipHandle x = d.LoadClip((dir / "x.wav").string());
    ASSERT_NE(x, 0);
    // Loading the same path again gives the same handle, and a file that is not there gives 0.
    EXPECT_EQ(d.LoadClip((dir / "x.wav").string()), x);
    EXPECT_EQ(d.LoadClip((dir / "missing.wav").string()), 0);
    const VoiceId loop = d.Play(x, 1, 1, true);
    const VoiceId first = d.Play(x, 1, 1, false);
    // Makes first clearly older than second. The loop is as old as first but is passed over, so
    // starting third ends first.
    d.Advance(0.1);
    const VoiceId second = d.Play(x, 2, 1, false);
    const VoiceId third = d.Play(x, 2, 1, false);
    EXPECT_TRUE(d.IsPlaying(loop));
    EXPECT_FALSE(d.IsPlaying(first));
    EXPECT_TRUE(d.IsPlaying(second));
    EXPECT_TRUE(d.IsPlaying(third));
    // Turning the remaining two into loops leaves no voice that may be given up, so the next Play
    // is refused with id 0.
    d.SetLoop(second, true);
    d.SetLoop(third, true);
    EXPECT_EQ(d.Play(x, 3, 1, false), 0u) << "only loops left";
    // Five seconds is five times the clip's length, so group 2 still plays only because SetLoop
    // took effect on voices already under way.
    d.Advance(5);
    EXPECT_TRUE(d.IsGroupPlaying(2));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pg::test
