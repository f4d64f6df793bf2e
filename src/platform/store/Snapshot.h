#pragma once
// The saved store's file format: one whole snapshot per file.
//
// Layout (little endian):
//   header   magic "PGSV", version u16, flags u16 (0), payload length u32, generation u64
//   payload  entry count u32, then per entry in ascending key order:
//            kind u8 (1 integer, 2 string), key length u32, key bytes,
//            integer: i32 | string: length u32, bytes
//   trailer  CRC32 (IEEE) of header and payload
//
// The encoding is canonical (sorted keys, no slack), so decoding and encoding
// again gives back the same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace pg {

using StoreValue = std::variant<std::int32_t, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

struct Snapshot {
    std::uint64_t generation = 0;
    StoreEntries entries;
};

namespace snapshot_format {
inline constexpr std::array<std::uint8_t, 4> kMagic = {'P', 'G', 'S', 'V'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kChecksumSize = 4;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kFlagsOffset = 6;
inline constexpr std::size_t kLengthOffset = 8;
inline constexpr std::size_t kGenerationOffset = 12;
inline constexpr std::uint8_t kKindInt = 1;
inline constexpr std::uint8_t kKindString = 2;
// Bounds what a read may allocate; the store refuses to write anything larger.
inline constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;
}  // namespace snapshot_format

enum class DecodeStatus { Ok, TooShort, BadMagic, BadVersion, BadLength, BadChecksum, BadEntries };

const char* DescribeDecodeStatus(DecodeStatus status);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Empty when the snapshot would exceed kMaxFileSize (an empty buffer never
// decodes, so it cannot be mistaken for a snapshot).
std::vector<std::uint8_t> EncodeSnapshot(std::uint64_t generation, const StoreEntries& entries);

// Checks and decodes one file's bytes. Reads only inside `bytes` and allocates
// no more than they could hold, whatever they contain. `out` is written only
// on Ok.
DecodeStatus DecodeSnapshot(std::span<const std::uint8_t> bytes, Snapshot& out);

}  // namespace pg
