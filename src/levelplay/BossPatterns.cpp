/*
 * Turns the JSON text of the boss patterns into checked tables that guns look up by number. Parse
 * reads the named muzzles and directions first, then resolves each pattern's names against them,
 * so a finished pattern holds its own copies and needs no lookup by name in play. Bad data ends
 * the parse through Fail. BossPatternBook parses once, keeps the result, and is left with an empty
 * table when the read fails.
 */
#include "levelplay/BossPatterns.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"

namespace pg {
namespace {

constexpr int kMostPatterns = 99;

BossPatterns::Dir ReadDir(const JsonValue& v) {
    float xy[2];
    v.Floats(xy);
    return {xy[0], xy[1]};
}

std::vector<BossPatterns::Dir> ReadDirs(const JsonValue& v) {
    // An empty list has to fail here: a Pattern is told to be a sweep by `sweep` having entries,
    // so an empty sweep would pass for a volley.
    if (v.Size() == 0) v.Fail("expected at least one direction");
    std::vector<BossPatterns::Dir> out;
    for (size_t i = 0; i < v.Size(); ++i) out.push_back(ReadDir(v.Item(i)));
    return out;
}

struct Tables {
    std::map<std::string, BossPatterns::Dir, std::less<>> muzzles;
    std::map<std::string, std::vector<BossPatterns::Dir>, std::less<>> directions;

    const BossPatterns::Dir& Muzzle(const JsonValue& name) const {
        const auto it = muzzles.find(name.String());
        // Relies on Fail throwing, since the next line would otherwise read through end().
        if (it == muzzles.end()) name.Fail("no muzzle named \"" + name.String() + "\"");
        return it->second;
    }
    const std::vector<BossPatterns::Dir>& Directions(const JsonValue& name) const {
        const auto it = directions.find(name.String());
        if (it == directions.end()) name.Fail("no directions named \"" + name.String() + "\"");
        return it->second;
    }
};

BossPatterns::Shot ReadShot(const JsonValue& v, const Tables& t) {
    JsonObject o(v, {"from", "toward", "aimed", "down", "mirrored", "rampSpeed"});
    BossPatterns::Shot s;
    if (auto from = o.Optional("from")) {
        s.fromCentre = false;
        s.muzzle = t.Muzzle(*from);
    }
    const bool aimed = o.Bool("aimed", false), down = o.Bool("down", false);
    const auto toward = o.Optional("toward");
    // Adds up the ways of aiming that were given; "aimed": false counts as not given. With
    // "aimed": true and a "toward" the sum is 2, and the shot is refused.
    if (int(aimed) + int(down) + int(toward.has_value()) != 1)
        o.Fail("expected one of \"toward\", \"aimed\": true or \"down\": true");
    if (down && s.fromCentre) o.Fail("a bullet straight down needs a muzzle (\"from\")");
    s.kind = aimed  ? BossPatterns::Kind::Aimed
             : down ? BossPatterns::Kind::Down
                    : BossPatterns::Kind::Toward;
    if (toward) s.toward = t.Directions(*toward);
    if (auto m = o.Optional("mirrored")) {
        if (!toward) m->Fail("only a shot \"toward\" directions is mirrored");
        // Takes a boolean or a word: true mirrors every volley, "first" just the opening volley of
        // a phase, "later" all but that one.
        s.mirror = m->Json().is_boolean()
                       ? (m->Bool() ? BossPatterns::Mirror::Always : BossPatterns::Mirror::Never)
                       : m->OneOf<BossPatterns::Mirror>({{"first", BossPatterns::Mirror::First},
                                                         {"later", BossPatterns::Mirror::Later}});
    }
    s.rampSpeed = o.Bool("rampSpeed", false);
    if (s.rampSpeed && !toward) o.Fail("only a shot \"toward\" directions ramps its speed");
    return s;
}

BossPatterns::Pattern ReadPattern(const JsonValue& v, const Tables& t) {
    BossPatterns::Pattern p;
    // An object is a sweep, a list is a volley. The sweep returns early, so its `volley` stays
    // empty.
    if (v.Json().is_object()) {
        JsonObject o(v, {"sweep", "from"});
        p.sweep = t.Directions(o.Required("sweep"));
        if (auto from = o.Optional("from")) {
            p.sweepFromCentre = false;
            p.sweepMuzzle = t.Muzzle(*from);
        }
        return p;
    }
    if (v.Size() == 0) v.Fail("expected at least one shot");
    for (size_t i = 0; i < v.Size(); ++i) p.volley.push_back(ReadShot(v.Item(i), t));
    return p;
}

}  // namespace

size_t BossPatterns::Pattern::Bullets() const {
    if (!sweep.empty()) return sweep.size();
    size_t n = 0;
    // A toward shot places one bullet per direction and the other kinds place one: five directions
    // plus an aimed shot make 6.
    for (const Shot& s : volley) n += s.kind == Kind::Toward ? s.toward.size() : 1;
    return n;
}

const BossPatterns::Pattern* BossPatterns::Find(int number) const {
    if (number < 0 || static_cast<size_t>(number) >= patterns.size()) return nullptr;
    const auto& p = patterns[static_cast<size_t>(number)];
    // The pointer leads into `patterns`, so it holds only while that vector is left unchanged.
    return p ? &*p : nullptr;
}

size_t BossPatterns::LongestSweep() const {
    size_t most = 0;
    for (const auto& p : patterns)
        if (p) most = std::max(most, p->sweep.size());
    return most;
}

BossPatterns BossPatterns::Parse(std::string_view text, const std::string& file) {
    const nlohmann::json doc = ParseDataFile(text, file);
    JsonObject root(JsonValue(doc, file), {"muzzles", "directions", "patterns"});
    Tables t;
    JsonObject muzzles(root.Required("muzzles"));
    for (auto& [name, v] : muzzles.Members()) t.muzzles[name] = ReadDir(v);
    JsonObject directions(root.Required("directions"));
    for (auto& [name, v] : directions.Members()) t.directions[name] = ReadDirs(v);
    BossPatterns out;
    JsonObject patterns(root.Required("patterns"));
    for (auto& [key, v] : patterns.Members()) {
        int number = 0;
        // Builds the number digit by digit: "12" goes 1, 12. A character that is no digit, or a
        // value past 99, sticks at 100, so a long key cannot overflow the int.
        for (char c : key)
            number = c >= '0' && c <= '9' && number <= kMostPatterns ? number * 10 + (c - '0')
                                                                     : kMostPatterns + 1;
        // Refusing a leading zero rules out 0 itself and keeps "7" and "07" from claiming the same
        // slot.
        if (key.empty() || key[0] == '0' || number > kMostPatterns)
            v.Fail("a pattern's number is a whole number from 1 to " +
                   std::to_string(kMostPatterns));
        // Grows to fit the highest number so far; skipped numbers stay empty, and so does slot 0.
        if (out.patterns.size() <= static_cast<size_t>(number))
            out.patterns.resize(static_cast<size_t>(number) + 1);
        out.patterns[static_cast<size_t>(number)] = ReadPattern(v, t);
    }
    return out;
}

const BossPatterns& BossPatternBook::Patterns() {
    if (patterns_) return *patterns_;
    // The empty table goes in before the read, so after a failure later calls return it at once
    // instead of reading and logging again.
    patterns_.emplace();
    std::string text;
    if (!Assets::Read(BossPatterns::kFile, text)) {
        DeviceLog().error("boss: no {} among the assets", BossPatterns::kFile);
        return *patterns_;
    }
    // The assignment happens only if Parse finishes, so an error leaves the empty table and not
    // half of the patterns.
    TryRead([&] { patterns_ = BossPatterns::Parse(text, BossPatterns::kFile); }, error_);
    if (!error_.empty()) DeviceLog().error("boss: {}", error_);
    return *patterns_;
}

}  // namespace pg
