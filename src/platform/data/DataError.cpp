/*
 * Composes the text of a load error and builds the JSON pointers that say where it arose, keeping
 * the file, place and reason available apart from the joined message.
 */
#include "platform/data/DataError.h"

namespace pg {

namespace {
std::string Compose(const std::string& file, const std::string& where, const std::string& reason) {
    return file + ": " + (where.empty() ? std::string() : where + ": ") + reason;
}
}  // namespace

// The base is initialised first, so Compose reads the three strings before the members move them
// away.
DataError::DataError(std::string file, std::string where, std::string reason)
    : std::runtime_error(Compose(file, where, reason)),
      file_(std::move(file)),
      where_(std::move(where)),
      reason_(std::move(reason)) {}

std::string PointerTo(std::string_view base, std::string_view key) {
    std::string p(base);
    p += '/';
    // Escaping keeps a key's own slash from reading as a new step: "a/b~c" becomes "/a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            p += "~0";
        } else if (c == '/') {
            p += "~1";
        } else {
            p += c;
        }
    }
    return p;
}

std::string PointerTo(std::string_view base, size_t index) {
    std::string p(base);
    p += '/';
    p += std::to_string(index);
    return p;
}

std::string AssetFileName(std::string_view relative) {
    return "assets/" + std::string(relative);
}

}  // namespace pg
