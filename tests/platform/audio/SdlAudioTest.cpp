// The SDL device on SDL's dummy output: real mixer channels, real time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "platform/backend/sdl/SdlAudio.h"

namespace pg::test {
namespace {

struct SdlAudio : ::testing::Test {
    // One folder per process: ctest runs these cases side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pg_sdl_audio_" + std::to_string(getpid()));
    std::unique_ptr<SdlAudioDevice> d;
    ClipHandle shortClip = 0;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        d = SdlAudioDevice::Open(4);
        if (!d) GTEST_SKIP() << "no audio output";
        WriteWav(dir / "short.wav", 0.15, 22050, 1);
        shortClip = d->LoadClip((dir / "short.wav").string());
        ASSERT_NE(shortClip, 0);
    }
    void TearDown() override {
        d.reset();
        std::filesystem::remove_all(dir);
    }
    // Polls like the frame loop does, for about `ms`.
    void Wait(int ms) {
        for (int t = 0; t < ms; t += 10) {
            d->Update();
            SDL_Delay(10);
        }
    }
    // Polls until `done` holds. The output is consumed by SDL's own thread,
    // which a busy machine can hold back for a long while, so what must
    // happen eventually gets a deadline far beyond any sound's length.
    template <class F>
    bool WaitUntil(F done) {
        for (int t = 0; t < 20'000; t += 10) {
            d->Update();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }
};

TEST_F(SdlAudio, ClipsAreConvertedAndTimed) {
    EXPECT_NEAR(d->ClipLength(shortClip), 0.15f, 0.01f);
    EXPECT_EQ(d->LoadClip((dir / "short.wav").string()), shortClip);
    EXPECT_EQ(d->LoadClip((dir / "none.wav").string()), 0);
}

TEST_F(SdlAudio, GroupsStopTogetherAndSoundsEnd) {
    const VoiceId a = d->Play(shortClip, 1, 1, true);
    const VoiceId b = d->Play(shortClip, 1, 0.5f, false);
    const VoiceId c = d->Play(shortClip, 2, 1, true);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(d->IsPlaying(b));
    d->StopGroup(1);
    EXPECT_FALSE(d->IsPlaying(a));
    EXPECT_FALSE(d->IsPlaying(b));
    EXPECT_TRUE(d->IsGroupPlaying(2));
    d->Stop(c);
    EXPECT_FALSE(d->IsGroupPlaying(2));

    const VoiceId once = d->Play(shortClip, 3, 1, false);
    EXPECT_TRUE(WaitUntil([&] { return !d->IsPlaying(once); }))
        << "the dummy output consumes sound in real time";
}

TEST_F(SdlAudio, LoopingSwitchedOnLateCarriesOn) {
    // The late one is long, so a stalled test thread still finds it mid-pass.
    WriteWav(dir / "long.wav", 1.0, 22050, 1);
    const ClipHandle longClip = d->LoadClip((dir / "long.wav").string());
    const VoiceId now = d->Play(shortClip, 1, 1, false);
    d->SetLoop(now, true);  // at once: restarted as a loop
    const VoiceId late = d->Play(longClip, 2, 1, false);
    SDL_Delay(80);
    ASSERT_TRUE(d->IsPlaying(late));
    d->SetLoop(late, true);  // mid-pass: continued when the pass ends
    Wait(1400);
    EXPECT_TRUE(d->IsPlaying(now));
    EXPECT_TRUE(d->IsPlaying(late));
    d->SetLoop(late, false);
    EXPECT_TRUE(WaitUntil([&] { return !d->IsPlaying(late); }));
    EXPECT_TRUE(d->IsPlaying(now));
}

TEST_F(SdlAudio, AFullMixerReusesTheOldestEndingChannel) {
    d->Play(shortClip, 1, 1, true);
    const VoiceId old = d->Play(shortClip, 1, 1, false);
    SDL_Delay(5);
    d->Play(shortClip, 1, 1, false);
    d->Play(shortClip, 1, 1, false);
    const VoiceId extra = d->Play(shortClip, 2, 1, false);
    EXPECT_NE(extra, 0u);
    EXPECT_TRUE(d->IsPlaying(extra));
    EXPECT_FALSE(d->IsPlaying(old));
}

TEST_F(SdlAudio, PauseHoldsSounds) {
    // A clip longer than the output's buffers, so the mixer cannot have used
    // it up before the pause lands.
    WriteWav(dir / "long.wav", 1.0, 22050, 1);
    const ClipHandle longClip = d->LoadClip((dir / "long.wav").string());
    const VoiceId v = d->Play(longClip, 1, 1, false);
    d->SetPaused(true);
    Wait(1200);
    EXPECT_TRUE(d->IsPlaying(v));
    const VoiceId during = d->Play(shortClip, 1, 1, false);
    Wait(300);
    EXPECT_TRUE(d->IsPlaying(during)) << "started while paused, it waits too";
    d->SetPaused(false);
    EXPECT_TRUE(WaitUntil([&] { return !d->IsPlaying(v); }));
}

// A long clip (music) is streamed from its file rather than decoded into
// memory; it plays beside the channels' sounds, one stream at a time, and
// stops, pauses and follows its group like any voice.
TEST_F(SdlAudio, LongClipsAreStreamed) {
    const size_t decoded = d->ClipBytes();
    WriteWav(dir / "music_a.wav", 13.0, 44100, 2);
    WriteWav(dir / "music_b.wav", 13.0, 44100, 2);
    ASSERT_GT(std::filesystem::file_size(dir / "music_a.wav"), SdlAudioDevice::kStreamBytes);
    const ClipHandle a = d->LoadClip((dir / "music_a.wav").string());
    const ClipHandle b = d->LoadClip((dir / "music_b.wav").string());
    ASSERT_NE(a, 0);
    EXPECT_EQ(d->ClipBytes(), decoded) << "nothing of them decoded";
    EXPECT_NEAR(d->ClipLength(a), 13.0f, 0.05f);

    const VoiceId first = d->Play(a, 1, 1, true);
    const VoiceId sound = d->Play(shortClip, 2, 1, true);
    EXPECT_TRUE(d->IsPlaying(first));
    EXPECT_TRUE(d->IsPlaying(sound));
    const VoiceId second = d->Play(b, 1, 0.5f, true);
    EXPECT_TRUE(d->IsPlaying(second));
    EXPECT_FALSE(d->IsPlaying(first)) << "the newer stream takes over";
    EXPECT_TRUE(d->IsPlaying(sound));
    d->SetPaused(true);
    Wait(200);
    EXPECT_TRUE(d->IsPlaying(second));
    d->SetPaused(false);
    d->StopGroup(1);
    EXPECT_FALSE(d->IsPlaying(second));
    EXPECT_FALSE(d->IsGroupPlaying(1));
    EXPECT_TRUE(d->IsPlaying(sound));
}

}  // namespace
}  // namespace pg::test
