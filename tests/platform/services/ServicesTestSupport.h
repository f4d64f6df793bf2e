/*
 * Set-up and clean-up for the service tests live in constructors and destructors here, so a test
 * that returns early from a failed ASSERT still removes its folder and stops the log capture.
 */
#pragma once
// Shared pieces of the service tests: a scratch folder on the real disk,
// reading files back, and the captured device log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace pg::test {

// A fresh folder named after the running test, removed with its contents.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        // Null outside a running test, so a ScratchFolder must not be a global.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "pg_services_" + std::to_string(::getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name();
        // Parameterised tests have a slash in their names, which would make nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        path = std::filesystem::temp_directory_path() / name;
        // A crashed run with the same process id may have left files behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(std::string_view name) const { return (path / name).string(); }
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file; its folder must exist already.
inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A final line break adds no empty line, but inner ones count: "a\n\nb\n" gives "a", "" and "b".
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The device log's lines while it lives, as the game writes them.
struct LogLines {
    // The capture is one global state, so two of these must not overlap: the first to end stops
    // and clears it for both.
    LogLines() {
        CaptureLog(true);
        ClearCapturedLog();
    }
    ~LogLines() {
        CaptureLog(false);
        ClearCapturedLog();
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    const std::vector<std::string>& All() const { return CapturedLog(); }
    // Counts lines, not occurrences: a line holding the part twice counts once.
    int Count(std::string_view part) const {
        return static_cast<int>(std::count_if(All().begin(), All().end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    std::string Text() const {
        std::string s;
        for (const auto& l : All()) s += l + "\n";
        return s;
    }
};

}  // namespace pg::test
