#pragma once
// Tiny WAV files written by the test into a scratch asset root, and an engine
// whose sound goes to a headless device on the engine's real-time clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineFixture.h"

namespace pg::test {

// 16-bit PCM of a quiet square wave, `seconds` long.
inline void WriteWav(const std::filesystem::path& path, double seconds, int rate = 8000,
                     int channels = 1) {
    std::filesystem::create_directories(path.parent_path());
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) u16((f / 20) % 2 ? 0x0800 : 0xF800);
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    std::filesystem::path root;
    HeadlessAudioDevice device{[this] { return engine.time.unscaledTime; }};

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("pg_audio_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root);
        Assets::SetRoots({root.string()});
        WriteWav(root / "audio" / "music.wav", 1.0);
        WriteWav(root / "audio" / "click.wav", 0.1);
        WriteWav(root / "audio" / "gun.wav", 0.25);
        engine.Get<AudioSystem>().SetDevice(&device);
    }
    void TearDown() override {
        engine.Get<AudioSystem>().SetDevice(nullptr);
        std::filesystem::remove_all(root);
    }

    // An active source; playOnAwake is off unless the test wants it.
    AudioSource* Source(const std::string& clip = "", bool loop = false) {
        GameObject* g = engine.CreateDormant("Speaker", nullptr, false);
        auto* s = g->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = false;
        engine.Activate(g);
        return s;
    }
    // Runs frames until `seconds` of real time have passed.
    void Run(double seconds, double dt = 1.0 / 50) {
        for (double t = 0; t < seconds - 1e-9; t += dt) StepFrame(engine, dt);
    }
    // The clips sounding now, oldest first.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        for (const auto& v : device.Voices()) out.emplace_back(v.clip);
        return out;
    }
};

}  // namespace pg::test
