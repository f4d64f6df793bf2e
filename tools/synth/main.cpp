// Renders the game's sound effects and music from the recipes in assets/audio.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "synth/Generate.h"

namespace {

void Usage() {
    std::fputs(
        "usage: plumeguard-synth --in <recipes> --out <folder> [--force] [--only <name>]... "
        "[--quiet]\n",
        stderr);
}

// The binary's own bytes: any change to the synthesiser invalidates every clip.
std::string ToolId(const char* argv0) {
    // On Linux the first path opens the running binary even when it was found through PATH;
    // argv[0] is the fallback elsewhere.
    for (const char* path : {"/proc/self/exe", argv0}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        return fmt::format("{:016x}", pg::synth::Fnv1a64(s.str()));
    }
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    pg::synth::GenerateOptions options;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i past the value so the loop does not read it as an option. A missing value ends
        // the program with code 2. Each `--only` adds a name, so `--only a --only b` selects both.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--in") {
            options.in = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--only") {
            options.only.push_back(value());
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            Usage();
            return 2;
        }
    }
    // Both folders are required, and an empty string counts as not given.
    if (options.in.empty() || options.out.empty()) {
        Usage();
        return 2;
    }
    options.toolId = ToolId(argv[0]);

    // A steady clock keeps the reported duration right if the system time changes during the run.
    auto start = std::chrono::steady_clock::now();
    auto report = pg::synth::Generate(options);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Errors are printed even with --quiet, and they suppress the summary. Exit code 1 means
    // generation reported errors, 2 means a bad command line, so scripts can tell them apart.
    for (const auto& e : report.errors) fmt::print(stderr, "plumeguard-synth: error: {}\n", e);
    if (!report.errors.empty()) return 1;
    if (!quiet) {
        for (const auto& name : report.writtenNames) fmt::print("  wrote {}.wav\n", name);
        fmt::print("plumeguard-synth: {} clips, {} written, {} up to date ({:.2f} s)\n",
                   report.clips, report.written, report.upToDate, seconds);
    }
    return 0;
}
