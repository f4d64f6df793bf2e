/*
 * Returns the hex text kept in a file when it has exactly the wanted form, and otherwise makes a
 * new one and tries to store it. A failed read or write is only logged, so the caller still gets a
 * text to use.
 */
#include "platform/services/KeptRandom.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/FileSystem.h"

namespace pg {
namespace {

bool IsHex(const std::string& s, std::size_t digits) {
    return s.size() == digits && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewHex(std::size_t digits) {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // The device's range is a power of two, so the remainder by 16 favours no digit.
    for (std::size_t i = 0; i < digits; ++i) text += kHex[device() % 16];
    return text;
}

}  // namespace

std::string KeptRandomHex(const std::string& folder, const char* fileName, std::size_t digits,
                          std::string_view what) {
    if (folder.empty()) return NewHex(digits);
    const std::string file = (std::filesystem::path(folder) / fileName).string();
    FileSystem& fs = RealFileSystem::Instance();
    std::vector<std::uint8_t> bytes;
    const ReadStatus read = fs.ReadFile(file, digits + 64, bytes);
    std::string text(bytes.begin(), bytes.end());
    // Takes off the single line end written below; a second one would make IsHex refuse the text.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (read == ReadStatus::Ok && IsHex(text, digits)) return text;
    // A missing file is what a first launch finds, so it gets no warning.
    if (read != ReadStatus::NotFound)
        DeviceLog().warn("device: {} holds no usable {}; a new one replaces it", EscapeForLog(file),
                         what);
    text = NewHex(digits);
    const std::string line = text + "\n";
    if (!WriteWholeFile(fs, file, BytesOf(line)))
        DeviceLog().warn("device: could not keep the {} in {}", what, EscapeForLog(file));
    return text;
}

}  // namespace pg
