#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pg::synth {

struct GenerateOptions {
    std::filesystem::path in;   // recipes, searched recursively for *.json
    std::filesystem::path out;  // <name>.wav and <name>.wav.hash
    bool force = false;
    // Identifies the synthesiser build; a new build re-renders everything.
    std::string toolId;
    std::vector<std::string> only;  // clip names; empty = all
};

struct GenerateReport {
    int clips = 0;
    int written = 0;
    int upToDate = 0;
    std::vector<std::string> writtenNames;
    std::vector<std::string> errors;
};

uint64_t Fnv1a64(std::string_view data, uint64_t hash = 0xCBF29CE484222325ull);

// Validates every recipe first (nothing is written if any is broken), then renders the
// clips whose recipe, shared patches or tool changed since the last run.
GenerateReport Generate(const GenerateOptions& options);

}  // namespace pg::synth
