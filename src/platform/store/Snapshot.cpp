/*
 * Turns a generation number and a sorted key/value map into one checksummed byte buffer and back.
 * EncodeSnapshot works out the exact size first, then appends header, payload and CRC in that
 * order. DecodeSnapshot tests the header and the CRC before it walks the entries with Reader. Both
 * lean on the constants in snapshot_format and on the same field order, so a layout change has to
 * be made on both sides at once.
 */
#include "platform/store/Snapshot.h"

#include <algorithm>

namespace pg {
namespace {

using namespace snapshot_format;

// Smallest entry: kind, key length and a 4-byte value or string length.
constexpr std::size_t kMinEntrySize = 1 + 4 + 4;

// Entry i is the CRC remainder of the single byte i, worked out low bit first, which lets Crc32
// consume a whole byte per step instead of a bit.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t v) {
    out.push_back(v);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<std::uint8_t>& out, const std::string& s) {
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Does no bounds check: callers must already know that offset + width lies inside `bytes`. Each
// byte is widened to 64 bits before its shift, so the top byte of a u64 can move up by 56. Bytes
// 10 27 (hex) at width 2 give 0x10 | 0x2700 = 0x2710.
std::uint64_t GetLe(std::span<const std::uint8_t> bytes, std::size_t offset, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t{bytes[offset + i]} << (8 * i);
    return v;
}

// Bounds-checked cursor over the payload.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> payload) : bytes(payload) {}

    // `pos` never passes the end, because each read tests this first, so the subtraction cannot
    // wrap.
    std::size_t Remaining() const { return bytes.size() - pos; }

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = bytes[pos++];
        return true;
    }

    bool U32(std::uint32_t& v) {
        if (Remaining() < 4) return false;
        v = static_cast<std::uint32_t>(GetLe(bytes, pos, 4));
        pos += 4;
        return true;
    }

    // Length prefixed; the length is checked before anything is allocated.
    bool String(std::string& out) {
        std::uint32_t length = 0;
        // Comparing with what remains, rather than testing pos + length, leaves no sum that could
        // overflow. On a length that is too big the cursor has already moved past the prefix, so a
        // caller must give up after false.
        if (!U32(length) || length > Remaining()) return false;
        const auto* start = reinterpret_cast<const char*>(bytes.data() + pos);
        out.assign(start, length);
        pos += length;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

}  // namespace

const char* DescribeDecodeStatus(DecodeStatus status) {
    switch (status) {
        case DecodeStatus::Ok:
            return "ok";
        case DecodeStatus::TooShort:
            return "too short";
        case DecodeStatus::BadMagic:
            return "bad magic word";
        case DecodeStatus::BadVersion:
            return "unknown format version";
        case DecodeStatus::BadLength:
            return "length does not match";
        case DecodeStatus::BadChecksum:
            return "checksum mismatch";
        case DecodeStatus::BadEntries:
            return "malformed entries";
    }
    return "unknown";
}

// The register starts with all bits set and is inverted at the end; empty input therefore gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeSnapshot(std::uint64_t generation, const StoreEntries& entries) {
    // An empty store takes 20 + 4 + 4 = 28 bytes. An integer under the key "hp" adds 9 + 2, making
    // 39.
    std::size_t size = kHeaderSize + 4 + kChecksumSize;
    for (const auto& [key, value] : entries) {
        size += kMinEntrySize + key.size();
        if (const auto* s = std::get_if<std::string>(&value)) size += s->size();
        // Checked as we go so the sum cannot wrap either.
        if (size > kMaxFileSize) return {};
    }

    std::vector<std::uint8_t> out;
    out.reserve(size);
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    PutU16(out, kVersion);
    PutU16(out, 0);
    // The payload length leaves out header and trailer: 39 - 20 - 4 = 15 for that one-entry store.
    // The size limit above keeps this and the other narrowing casts from losing bits.
    PutU32(out, static_cast<std::uint32_t>(size - kHeaderSize - kChecksumSize));
    PutU64(out, generation);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            PutU8(out, kKindInt);
            PutBytes(out, key);
            // Goes through unsigned so the bits survive: -1 is stored as FF FF FF FF and cast back
            // when decoding.
            PutU32(out, static_cast<std::uint32_t>(*i));
        } else {
            PutU8(out, kKindString);
            PutBytes(out, key);
            PutBytes(out, std::get<std::string>(value));
        }
    }
    // The argument is evaluated before PutU32 appends anything, so the CRC covers header and
    // payload but not itself.
    PutU32(out, Crc32(out));
    return out;
}

DecodeStatus DecodeSnapshot(std::span<const std::uint8_t> bytes, Snapshot& out) {
    // Has to come first: the fixed-offset reads and the size subtraction below rely on at least 24
    // bytes being there.
    if (bytes.size() < kHeaderSize + kChecksumSize) return DecodeStatus::TooShort;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return DecodeStatus::BadMagic;
    if (GetLe(bytes, kVersionOffset, 2) != kVersion || GetLe(bytes, kFlagsOffset, 2) != 0) {
        return DecodeStatus::BadVersion;
    }
    const std::size_t payloadSize = bytes.size() - kHeaderSize - kChecksumSize;
    if (bytes.size() > kMaxFileSize || GetLe(bytes, kLengthOffset, 4) != payloadSize) {
        return DecodeStatus::BadLength;
    }
    const std::size_t checked = kHeaderSize + payloadSize;
    if (Crc32(bytes.first(checked)) != GetLe(bytes, checked, 4)) return DecodeStatus::BadChecksum;

    Reader reader(bytes.subspan(kHeaderSize, payloadSize));
    std::uint32_t count = 0;
    // Dividing avoids a product that could overflow, and turns down an impossible count before the
    // loop: 18 bytes left allow at most 2 entries.
    if (!reader.U32(count) || count > reader.Remaining() / kMinEntrySize) {
        return DecodeStatus::BadEntries;
    }
    // Filled locally and moved out at the end, so a failure halfway leaves `out` as it was.
    StoreEntries entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::string key;
        if (!reader.U8(kind) || !reader.String(key)) return DecodeStatus::BadEntries;
        // Strictly ascending keys: no duplicates, and one byte form per state.
        if (!entries.empty() && !(entries.rbegin()->first < key)) return DecodeStatus::BadEntries;
        if (kind == kKindInt) {
            std::uint32_t raw = 0;
            if (!reader.U32(raw)) return DecodeStatus::BadEntries;
            // The order check has shown this key to be the greatest so far, so the end hint is
            // exact and the insert needs no search.
            entries.emplace_hint(entries.end(), std::move(key), static_cast<std::int32_t>(raw));
        } else if (kind == kKindString) {
            std::string value;
            if (!reader.String(value)) return DecodeStatus::BadEntries;
            entries.emplace_hint(entries.end(), std::move(key), std::move(value));
        } else {
            return DecodeStatus::BadEntries;
        }
    }
    // Bytes left after the last entry would break the rule of one byte form per state.
    if (reader.Remaining() != 0) return DecodeStatus::BadEntries;

    out.generation = GetLe(bytes, kGenerationOffset, 8);
    out.entries = std::move(entries);
    return DecodeStatus::Ok;
}

}  // namespace pg
