/*
 * Walks the chunks of a RIFF file held in memory until it reaches the sample data, and copies out
 * only what is needed to work out the playing time. The format chunk has to come before the data
 * chunk, and unknown chunks are stepped over. Running out of bytes before the data chunk yields
 * nullopt.
 */
#include "platform/audio/Wav.h"

#include <algorithm>

namespace pg {

namespace {
// Little-endian whatever the host: bytes 44 AC 00 00 in hex give 44100. There is no bounds check,
// so callers make sure the bytes exist first.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
}  // namespace

std::optional<WavInfo> ReadWavInfo(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    // Each chunk starts with a four-byte name and a four-byte size, so fewer than 8 bytes left
    // cannot be a chunk.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            const uint16_t format = U16(b, body);
            // 1 integer PCM, 3 float, 0xFFFE extensible (either inside).
            if (format != 1 && format != 3 && format != 0xFFFE) return std::nullopt;
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            info.bitsPerSample = U16(b, body + 14);
            if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1 ||
                info.sampleRate > 384000 || info.bitsPerSample < 8 || info.bitsPerSample > 64 ||
                info.bitsPerSample % 8 != 0)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // A truncated file plays what it holds.
            info.dataBytes = static_cast<uint32_t>(std::min<size_t>(size, b.size() - body));
            return info;
        }
        // A chunk at 12 with size 5 has its body at 20, so the next one starts at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

}  // namespace pg
