// The snapshot format on its own: checksum, exact layout, and a decoder that
// refuses every kind of damage.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/store/Snapshot.h"

namespace pg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the snapshot encoder and decoder purely in memory, with no store or disk involved. Raw
// and Wrap build files by hand, so the encoder is compared with bytes it did not produce, and
// damaged payloads can carry a correct length and checksum. That lets the malformed cases get past
// the checksum and reach the checks behind it. Wrap relies on the same Crc32 as the code under
// test, which is why that function has its own test against a known value. The sample entries here
// cover both kinds, the integer limits, embedded zero bytes, an empty value and an empty key.
StoreEntries SampleEntries() {
    return {{"A", 1},
            {"a", -1},
            {"big", INT32_MAX},
            {"small", INT32_MIN},
            {"empty", std::string()},
            {"binary", std::string("x\0y\xff\n", 5)},
            {"", std::string("empty key")}};
}

// Little-endian writer for hand-made files, independent of the encoder.
struct Raw {
    // Each writer appends here and returns the same object, so calls chain in file order.
    Bytes bytes;
    Raw& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first: 0x0102 becomes 02 01. The wider writers split into halves the same way, so
    // U32(0x01020304) gives 04 03 02 01.
    Raw& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Raw& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Raw& U64(std::uint64_t v) { return U32(v & 0xFFFFFFFF).U32(v >> 32); }
    Raw& Text(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A four-byte length, then the characters with no terminator: "hi" becomes 02 00 00 00 68 69.
    Raw& Str(std::string_view s) { return U32(static_cast<std::uint32_t>(s.size())).Text(s); }
};

// A whole file around `payload` with a correct header length and checksum.
Bytes Wrap(const Bytes& payload, std::uint64_t generation = 1, std::uint16_t version = 1,
           std::uint16_t flags = 0) {
    // The header takes 20 bytes: magic 4, version 2, flags 2, payload length 4 and generation 8.
    // With the 4-byte checksum at the end, an empty payload makes a 24-byte file.
    Raw raw;
    raw.Text("PGSV").U16(version).U16(flags).U32(static_cast<std::uint32_t>(payload.size()));
    raw.U64(generation);
    raw.bytes.insert(raw.bytes.end(), payload.begin(), payload.end());
    // Must come last, as the checksum covers every byte before it, header included.
    raw.U32(Crc32(raw.bytes));
    return raw.bytes;
}

TEST(Snapshot, Crc32MatchesTheStandardCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(Snapshot, EncodesTheDocumentedLayout) {
    const StoreEntries entries = {{"n", -2}, {"s", std::string("hi")}};
    Raw payload;
    payload.U32(2);
    // Kind 1 is an integer, and -2 is stored in two's complement as 0xFFFFFFFE. Kind 2 below is a
    // string with its own length prefix.
    payload.U8(1).Str("n").U32(0xFFFFFFFE);
    payload.U8(2).Str("s").Str("hi");
    // The eight bytes of the generation all differ, so a swapped byte order cannot go unnoticed.
    EXPECT_EQ(EncodeSnapshot(0x0102030405060708ull, entries),
              Wrap(payload.bytes, 0x0102030405060708ull));
}

TEST(Snapshot, RoundTripsEntriesAndGeneration) {
    const Bytes bytes = EncodeSnapshot(42, SampleEntries());
    Snapshot decoded;
    ASSERT_EQ(DecodeSnapshot(bytes, decoded), DecodeStatus::Ok);
    EXPECT_EQ(decoded.generation, 42u);
    EXPECT_EQ(decoded.entries, SampleEntries());

    Snapshot empty;
    ASSERT_EQ(DecodeSnapshot(EncodeSnapshot(0, {}), empty), DecodeStatus::Ok);
    EXPECT_TRUE(empty.entries.empty());
}

TEST(Snapshot, EveryTruncationIsRejected) {
    const Bytes bytes = EncodeSnapshot(7, SampleEntries());
    // Runs from the empty file to one byte short of the whole, so cuts inside the header, the
    // entries and the checksum all occur.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Snapshot out;
        EXPECT_NE(DecodeSnapshot(std::span(bytes).first(size), out), DecodeStatus::Ok)
            << "size " << size;
    }
}

TEST(Snapshot, EverySingleBitFlipIsRejected) {
    const Bytes good = EncodeSnapshot(7, SampleEntries());
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes bad = good;
            bad[i] ^= static_cast<std::uint8_t>(1u << bit);
            Snapshot out;
            // Accepts any refusal, because the status depends on where the bit sits: a flip in the
            // magic is not reported like one in an entry.
            ASSERT_NE(DecodeSnapshot(bad, out), DecodeStatus::Ok) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(Snapshot, FailedDecodeLeavesOutputUntouched) {
    Snapshot out{.generation = 9, .entries = {{"keep", 1}}};
    Bytes bad = EncodeSnapshot(3, SampleEntries());
    // Flips a bit of the stored checksum itself; the rest of the file stays valid, so only the
    // checksum comparison can refuse it.
    bad.back() ^= 1;
    ASSERT_EQ(DecodeSnapshot(bad, out), DecodeStatus::BadChecksum);
    EXPECT_EQ(out.generation, 9u);
    EXPECT_EQ(out.entries, (StoreEntries{{"keep", 1}}));
}

// Files that pass the checksum yet must still be refused.
TEST(Snapshot, RejectsMalformedFilesWithAGoodChecksum) {
    // Hands the builder an empty Raw. The builder has to take it by reference, or its bytes would
    // go into a copy and the payload would stay empty.
    auto payload = [](auto build) {
        Raw raw;
        build(raw);
        return raw.bytes;
    };
    struct Case {
        const char* name;
        Bytes file;
        DecodeStatus expected;
    };
    // Besides lengths that overrun, this pins down that keys must strictly ascend, which rules out
    // duplicates as well as wrong order, and that the entries must fill the payload exactly. The
    // key length 0xFFFFFFF0 is chosen near the 32-bit limit: added to the key's file offset of 29,
    // it would wrap to 13 in 32-bit arithmetic and look in range.
    const Case cases[] = {
        {"newer version", Wrap(payload([](Raw& r) { r.U32(0); }), 1, 2), DecodeStatus::BadVersion},
        {"unknown flags", Wrap(payload([](Raw& r) { r.U32(0); }), 1, 1, 1),
         DecodeStatus::BadVersion},
        {"no entry count", Wrap({}), DecodeStatus::BadEntries},
        {"count beyond the payload",
         Wrap(payload([](Raw& r) { r.U32(0xFFFFFFFF).U8(1).Str("k").U32(1); })),
         DecodeStatus::BadEntries},
        {"last of three entries cut short", Wrap(payload([](Raw& r) {
             // The first two entries are complete and the third has two of its four value bytes,
             // so the decoder fails only after good entries have been read.
             r.U32(3).U8(1).Str("k").U32(1).U8(1).Str("l").U32(2).U8(1).Str("m").U16(0);
         })),
         DecodeStatus::BadEntries},
        {"key length past the end",
         Wrap(payload([](Raw& r) { r.U32(1).U8(1).U32(0xFFFFFFF0).U32(0).U32(0); })),
         DecodeStatus::BadEntries},
        {"string length past the end",
         Wrap(payload([](Raw& r) { r.U32(1).U8(2).Str("k").U32(0x7FFFFFFF).Text("abcd"); })),
         DecodeStatus::BadEntries},
        {"integer cut short", Wrap(payload([](Raw& r) { r.U32(1).U8(1).Str("kkkkk").U16(1); })),
         DecodeStatus::BadEntries},
        {"unknown kind", Wrap(payload([](Raw& r) { r.U32(1).U8(3).Str("k").U32(1); })),
         DecodeStatus::BadEntries},
        {"duplicate key",
         Wrap(payload([](Raw& r) { r.U32(2).U8(1).Str("k").U32(1).U8(1).Str("k").U32(2); })),
         DecodeStatus::BadEntries},
        {"keys out of order",
         Wrap(payload([](Raw& r) { r.U32(2).U8(1).Str("b").U32(1).U8(1).Str("a").U32(2); })),
         DecodeStatus::BadEntries},
        {"bytes after the entries",
         Wrap(payload([](Raw& r) { r.U32(1).U8(1).Str("k").U32(1).U8(0); })),
         DecodeStatus::BadEntries},
    };
    for (const Case& c : cases) {
        Snapshot out;
        EXPECT_EQ(DecodeSnapshot(c.file, out), c.expected) << c.name;
    }
}

TEST(Snapshot, RejectsBrokenHeaders) {
    const Bytes good = EncodeSnapshot(5, {{"k", 1}});
    struct Case {
        const char* name;
        Bytes file;
        DecodeStatus expected;
    };
    // The checksum is not recomputed for these edits, so the expected statuses also fix the order
    // of checks: magic and length are judged before the checksum.
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes longer = good;
    longer.push_back(0);
    Bytes hugeLength = good;
    // Bytes 8 to 11 are the payload length. Adding the 24 bytes of header and checksum to
    // 0xFFFFFFFF would wrap to 23 in 32 bits, so a careless sum could look small.
    hugeLength[8] = hugeLength[9] = hugeLength[10] = hugeLength[11] = 0xFF;
    const Case cases[] = {
        {"empty", {}, DecodeStatus::TooShort},
        {"header only", Bytes(good.begin(), good.begin() + 20), DecodeStatus::TooShort},
        {"bad magic", badMagic, DecodeStatus::BadMagic},
        {"extra byte", longer, DecodeStatus::BadLength},
        {"huge length field", hugeLength, DecodeStatus::BadLength},
    };
    for (const Case& c : cases) {
        Snapshot out;
        EXPECT_EQ(DecodeSnapshot(c.file, out), c.expected) << c.name;
    }
}

TEST(Snapshot, RefusesToEncodePastTheSizeLimit) {
    // One entry with a one-letter key costs 38 bytes besides its text, so the first file ends 26
    // bytes under the limit. The second entry adds 74 and goes 48 over.
    const std::string nearlyAll(snapshot_format::kMaxFileSize - 64, 'x');
    EXPECT_FALSE(EncodeSnapshot(1, {{"k", nearlyAll}}).empty());
    // An empty result is the sign of refusal; it cannot be mistaken for a file, since even one
    // without entries has a header.
    EXPECT_TRUE(EncodeSnapshot(1, {{"k", nearlyAll}, {"l", std::string(64, 'y')}}).empty());
}

}  // namespace
}  // namespace pg
