/*
 * Encodes small clips with EncodeWav and reads the bytes back at fixed offsets. The helpers decode
 * little-endian numbers and four-letter tags, so header and samples are checked independently of
 * the encoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "synth/Wav.h"

namespace pg::synth {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would reach the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
int16_t S16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int16_t>(U16(b, at));
}
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(Wav, StereoHeaderAndInterleavedClampedSamples) {
    Audio audio;
    audio.sampleRate = 44100;
    audio.channels = 2;
    audio.samples = {{0.0f, 0.5f, 1.5f}, {-0.5f, -1.5f, 1.0f}};
    auto b = EncodeWav(audio);

    // A 44-byte header, then 3 frames of 2 channels at 2 bytes each: 56 bytes.
    ASSERT_EQ(b.size(), 44u + 3 * 2 * 2);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), 2u);
    EXPECT_EQ(U32(b, 24), 44100u);
    EXPECT_EQ(U32(b, 28), 44100u * 4);  // byte rate
    EXPECT_EQ(U16(b, 32), 4u);          // block align
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), 12u);

    // Left and right alternate: 0 and -0.5, 0.5 and -1.5, 1.5 and 1. Values beyond 1 are clamped
    // to 32767 in size, and the tolerance of 1 leaves rounding open.
    const int16_t expected[] = {0, -16384, 16384, -32767, 32767, 32767};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(S16(b, 44 + 2 * i), expected[i], 1) << i;
}

TEST(Wav, MonoSizesFollowTheFrameCount) {
    Audio audio;
    audio.sampleRate = 22050;
    audio.channels = 1;
    audio.samples = {std::vector<float>(1001, 0.25f)};
    auto b = EncodeWav(audio);
    EXPECT_EQ(b.size(), 44u + 2002u);
    EXPECT_EQ(U16(b, 22), 1u);
    // 22050 frames of 2 bytes each per second.
    EXPECT_EQ(U32(b, 28), 44100u);
    EXPECT_EQ(U16(b, 32), 2u);
    EXPECT_EQ(U32(b, 40), 2002u);
}

}  // namespace
}  // namespace pg::synth
