#pragma once
// The boss guns' patterns as data (kFile): for each pattern number a volley
// of shots, or a sweep. The file's head says what a shot is. Each engine
// reads the shipped file once, through BossPatternBook; a test may hand it
// patterns of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

struct BossPatterns {
    static constexpr const char* kFile = "bosses/patterns.json";

    struct Dir {
        float x, y;
    };
    enum class Kind : uint8_t { Toward, Aimed, Down };
    enum class Mirror : uint8_t { Never, Always, First, Later };
    struct Shot {
        Kind kind = Kind::Toward;
        bool fromCentre = true;  // no muzzle named: the body's centre
        Dir muzzle{0, 0};
        std::vector<Dir> toward;
        Mirror mirror = Mirror::Never;
        bool rampSpeed = false;
    };
    struct Pattern {
        std::vector<Shot> volley;
        std::vector<Dir> sweep;  // not empty: a sweep, and no volley
        bool sweepFromCentre = true;
        Dir sweepMuzzle{0, 0};
        // Bullets one volley (or one whole sweep) places.
        size_t Bullets() const;
    };

    // By number; a number with no pattern is empty.
    std::vector<std::optional<Pattern>> patterns;

    // Null for a number with no pattern.
    const Pattern* Find(int number) const;
    // The longest sweep, in bullets.
    size_t LongestSweep() const;

    // Throws a DataError naming the file and the field.
    static BossPatterns Parse(std::string_view text, const std::string& file);
};

// The patterns of one engine: the shipped file, read at the first use (a
// missing or broken file is logged, and then no pattern fires).
class BossPatternBook : public EngineService {
  public:
    const BossPatterns& Patterns();
    void Use(BossPatterns patterns) { patterns_ = std::move(patterns); }

  private:
    std::optional<BossPatterns> patterns_;
    std::string error_;
};

}  // namespace pg
