/*
 * Reads the size a sprite's SVG declares and remembers the answer for the thread. NaturalSize and
 * Refused both go through Look, which reads, parses and checks the file on the first request for a
 * name and answers from the cache after that. A file that can't be read is remembered as well, as
 * size zero and not refused, until ClearCache.
 */
#include "platform/render/SpriteInfo.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace pg::SpriteInfo {
namespace {

// Being transparent, together with equal_to<>, lets find take a string_view without building a
// string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Known {
    glm::vec2 size{0, 0};
    bool refused = false;
};

// One a thread, so the engines of two threads never wait on each other for
// it; each reads a sprite's file once.
std::unordered_map<std::string, Known, NameHash, std::equal_to<>>& Cache() {
    thread_local std::unordered_map<std::string, Known, NameHash, std::equal_to<>> cache;
    return cache;
}

// The reference points into the cache: it survives later insertions, but not ClearCache.
const Known& Look(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = "sprites/" + std::string(name) + ".svg";
    std::string svg;
    Known known;
    if (!name.empty() && Assets::Read(file, svg)) known.size = ParseSvgSize(svg);
    // strtof accepts "inf" and "nan", and a NaN passes the parser's <= 0 tests, so both are caught
    // here.
    const auto sane = [](float side) { return std::isfinite(side) && side <= kMaxSide; };
    if (!sane(known.size.x) || !sane(known.size.y)) {
        DeviceLog().warn("sprite {} refused: its size {} x {} is not finite or over {} px",
                         EscapeForLog(file), known.size.x, known.size.y, kMaxSide);
        known = {{0, 0}, true};
    }
    return cache.emplace(std::string(name), known).first->second;
}

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Without this check, "width" would match inside stroke-width="2" and give the wrong
        // number.
        const bool startsWord = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                tag[at - 1] == '\t' || tag[at - 1] == '\r';
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
            const char quote = tag[p];
            const size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos) return {};
            return tag.substr(p + 1, end - p - 1);
        }
        at += name.size();
    }
    return {};
}

// A length in pixels ("48", "48px"); 0 for relative units or garbage.
float Length(std::string_view text) {
    if (text.empty()) return 0;
    const std::string s(text);
    char* end = nullptr;
    // "48px" leaves "px" and gives 48; "100%" leaves "%" and gives 0, which sends ParseSvgSize on
    // to the viewBox.
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || v <= 0) return 0;
    const std::string_view unit(end);
    return unit.empty() || unit == "px" ? v : 0;
}

}  // namespace

glm::vec2 ParseSvgSize(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {0, 0};
    const size_t close = svg.find('>', open);
    const std::string_view tag =
        svg.substr(open, close == std::string_view::npos ? svg.npos : close - open);
    glm::vec2 size{Length(Attribute(tag, "width")), Length(Attribute(tag, "height"))};
    if (size.x > 0 && size.y > 0) return size;
    // Reached when either side is missing or unusable, and then both come from the box: "0 0 64
    // 32" gives {64, 32}. Fewer than four numbers give {0, 0}.
    const std::string box(Attribute(tag, "viewBox"));
    float v[4] = {0, 0, 0, 0};
    const char* p = box.c_str();
    for (float& f : v) {
        while (*p == ' ' || *p == ',') ++p;
        char* end = nullptr;
        f = std::strtof(p, &end);
        if (end == p) return {0, 0};
        p = end;
    }
    if (v[2] <= 0 || v[3] <= 0) return {0, 0};
    return {v[2], v[3]};
}

glm::vec2 NaturalSize(std::string_view name) {
    return Look(name).size;
}

bool Refused(std::string_view name) {
    return Look(name).refused;
}

void ClearCache() {
    Cache().clear();
}

}  // namespace pg::SpriteInfo
