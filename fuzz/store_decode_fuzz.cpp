// Arbitrary bytes into the saved store's snapshot decoder. Each input is tried
// twice: as a whole file, and as the payload of a file whose header and
// checksum are right, so mutations reach the entry parser instead of stopping
// at the checksum. Whatever decodes must encode back to the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/store/Snapshot.h"

namespace {

void DecodeAndCompare(std::span<const std::uint8_t> bytes) {
    pg::Snapshot snapshot;
    if (pg::DecodeSnapshot(bytes, snapshot) != pg::DecodeStatus::Ok) return;
    const std::vector<std::uint8_t> again =
        pg::EncodeSnapshot(snapshot.generation, snapshot.entries);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
}

void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pg::snapshot_format;
    const std::span<const std::uint8_t> input(data, size);
    DecodeAndCompare(input);

    if (size > kMaxFileSize - kHeaderSize - kChecksumSize) return 0;
    std::vector<std::uint8_t> file(kMagic.begin(), kMagic.end());
    PutLe(file, kVersion, 2);
    PutLe(file, 0, 2);
    PutLe(file, size, 4);
    PutLe(file, size * 2654435761u, 8);
    file.insert(file.end(), input.begin(), input.end());
    PutLe(file, pg::Crc32(file), 4);
    DecodeAndCompare(file);
    return 0;
}
