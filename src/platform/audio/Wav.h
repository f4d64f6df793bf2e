#pragma once
// The header of a PCM WAV file: enough to know how long a clip plays
// without decoding it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pg {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;  // as present in the file

    double Seconds() const {
        const double frameBytes = static_cast<double>(channels) * (bitsPerSample / 8);
        return frameBytes > 0 ? dataBytes / frameBytes / sampleRate : 0;
    }
};

// Reads a RIFF/WAVE header (integer or float PCM); nullopt for anything else.
std::optional<WavInfo> ReadWavInfo(std::string_view bytes);

}  // namespace pg
