/*
 * Serialises rendered audio into an in-memory WAV file: a 44-byte header followed by the samples.
 * The helpers append bytes low end first, so the output does not depend on the host's byte order.
 */
#include "synth/Wav.h"

#include <algorithm>
#include <cmath>

namespace pg::synth {

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const Audio& audio) {
    const uint32_t channels = static_cast<uint32_t>(audio.channels);
    const uint32_t frames = static_cast<uint32_t>(audio.Frames());
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(audio.sampleRate));
    Put32(out, static_cast<uint32_t>(audio.sampleRate) * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            float v = std::clamp(audio.samples[c][i], -1.0f, 1.0f);
            // Clamping comes first because a larger value would not fit in 16 bits. Full scale
            // maps to 32767 and -32767, keeping both halves symmetric.
            auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
            Put16(out, static_cast<uint16_t>(s));
        }
    }
    return out;
}

}  // namespace pg::synth
