#include "platform/data/DataError.h"

namespace pg {

namespace {
std::string Compose(const std::string& file, const std::string& where, const std::string& reason) {
    // The document itself reads better as "/" than as an empty pointer.
    return file + ": " + (where.empty() ? "/" : where) + ": " + reason;
}
}  // namespace

DataError::DataError(std::string file, std::string where, std::string reason)
    : std::runtime_error(Compose(file, where, reason)),
      file_(std::move(file)),
      where_(std::move(where)),
      reason_(std::move(reason)) {}

std::string PointerTo(std::string_view base, std::string_view key) {
    std::string p(base);
    p += '/';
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

nlohmann::json ParseDataFile(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                     /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann words it "[json.exception.parse_error.101] parse error at
        // line 3, column 5: <reason>"; keep the position and the reason.
        const std::string what = e.what();
        constexpr std::string_view kAt = "parse error at ";
        const size_t at = what.find(kAt);
        const size_t colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon != std::string::npos)
            throw DataError(file, what.substr(at + kAt.size(), colon - at - kAt.size()),
                            what.substr(colon + 2));
        throw DataError(file, "byte " + std::to_string(e.byte), "not valid JSON: " + what);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond double's range; nlohmann gives no position, only
        // the text of the number.
        const std::string what = e.what();
        const size_t quote = what.find('\'');
        throw DataError(
            file, "",
            "number too large" +
                (quote == std::string::npos ? std::string() : " (" + what.substr(quote) + ")"));
    }
}

std::string AssetFileName(std::string_view relative) {
    return "assets/" + std::string(relative);
}

}  // namespace pg
