// The analytics service and its desktop back end: one JSON object a line,
// parameters as pairs in the order given, handed on at the frame's service
// step, appended to analytics.jsonl in the save folder and rotated before
// 1 MiB, and a failing disk logged once while play goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/app/Frame.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsFile.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/store/FileSystem.h"
#include "platform/store/Prefs.h"

namespace pg {
namespace {

using Params = std::vector<AnalyticsService::Parameter>;
using nlohmann::json;
using test::LogLines;
using test::ReadText;
using test::ScratchFolder;

// The service on an engine, writing into memory the test reads.
struct AnalyticsServiceTest : ::testing::Test {
    Engine engine;
    AnalyticsService& service = engine.Get<AnalyticsService>();
    AnalyticsMemory* memory = nullptr;

    void SetUp() override {
        auto sink = std::make_unique<AnalyticsMemory>();
        memory = sink.get();
        service.UseSink(std::move(sink));
        // 2026-12-24 13:45:37.120 UTC
        engine.Get<Clock>().Set(Clock::TimePoint(std::chrono::milliseconds(1798119937120)));
    }
    std::vector<json> Records() {
        service.Flush();
        std::vector<json> out;
        for (const std::string& line : memory->lines) out.push_back(json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsServiceTest, AnEventIsOneLineWithItsPairsInTheOrderGiven) {
    service.LogEvent("AdSplash");
    service.SetUserId("0123abcd");
    service.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
    // Not in name order, with a repeated name and an empty value: kept as given.
    service.LogEvent("StartGame", Params{{"Type", "Level"}, {"Alpha", ""}, {"Type", "Again"}});
    engine.Get<Clock>().Advance(std::chrono::seconds(61));
    service.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Email");
    service.LogEvent("Selectlevel", Params{{"Level", "1"}});

    const std::vector<json> r = Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], json::parse(R"({"seq":1,"utc":"2026-12-24T13:45:37.120Z","event":"AdSplash",
                                    "params":[],"user":null,"props":{}})"));
    EXPECT_EQ(r[1], json::parse(R"({"seq":2,"utc":"2026-12-24T13:45:37.120Z","event":"StartGame",
                                    "params":[["Type","Level"],["Alpha",""],["Type","Again"]],
                                    "user":"0123abcd","props":{"sign_up_method":"Google"}})"));
    EXPECT_EQ(r[2]["utc"], "2026-12-24T13:46:38.120Z");
    EXPECT_EQ(r[2]["seq"], 3);
    EXPECT_EQ(r[2]["props"], json::parse(R"({"sign_up_method":"Email"})"))
        << "a property set again replaces its value";
    EXPECT_EQ(service.EventCount(), 3u);
}

// Whatever text the game passes, every line stays one valid JSON object:
// quotes, backslashes, control characters and newlines are escaped, and a
// byte that is not well-formed UTF-8 becomes U+FFFD.
TEST_F(AnalyticsServiceTest, AnyTextMakesOneValidLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // as the JSON reader reads it back
    };
    const std::vector<Case> cases = {
        {"quotes and backslashes", R"(say "hi" \ bye)", R"(say "hi" \ bye)"},
        {"control characters", std::string("a\nb\tc\r\x01\x1f\x7f", 9),
         std::string("a\nb\tc\r\x01\x1f\x7f", 9)},
        {"UTF-8 kept", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x90\x94",
         "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x90\x94"},
        {"a lone continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"a cut sequence", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a zero byte", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory->lines.clear();
        service.SetUserId(c.text);
        service.LogEvent(c.text, Params{{c.text, c.text}});
        service.Flush();
        ASSERT_EQ(memory->lines.size(), 1u) << "no newline may split the line";
        const json r = json::parse(memory->lines[0]);
        EXPECT_EQ(r["event"], c.expected);
        EXPECT_EQ(r["params"][0][0], c.expected);
        EXPECT_EQ(r["params"][0][1], c.expected);
        EXPECT_EQ(r["user"], c.expected);
    }
}

TEST_F(AnalyticsServiceTest, NothingIsWrittenWhileCollectionIsOff) {
    service.SetAnalyticsCollectionEnabled(false);
    service.LogEvent("Dropped");
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("Kept");
    const std::vector<json> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["event"], "Kept");
    EXPECT_EQ(r[0]["seq"], 1);
}

// The back end sees the lines at the frame's service step, not inside the
// call that logged them, and the last frame's lines when the engine ends.
TEST_F(AnalyticsServiceTest, LinesLeaveAtTheServiceStepAndWhenTheRunEnds) {
    service.LogEvent("InUpdate");
    EXPECT_TRUE(memory->lines.empty());
    RunFrame(engine, 1.0 / 60);
    ASSERT_EQ(memory->lines.size(), 1u);
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(memory->lines.size(), 1u) << "each line once";

    ScratchFolder folder;
    {
        Engine last;
        last.Get<Prefs>().Open(folder.path.string());
        last.Get<AnalyticsService>().LogEvent("AsTheGameQuits");
    }
    const auto lines = test::Lines(ReadText(folder / AnalyticsFile::kFileName));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["event"], "AsTheGameQuits");
}

// With a save folder the lines go to analytics.jsonl there, after what
// earlier launches wrote; without one they stay in memory.
TEST(AnalyticsBackEnd, TheSaveFolderGetsTheFileAndLaunchesAppendToIt) {
    ScratchFolder folder;
    for (int launch = 1; launch <= 2; ++launch) {
        Engine engine;
        engine.Get<Prefs>().Open(folder.path.string());
        AnalyticsService& service = engine.Get<AnalyticsService>();
        service.LogEvent("Launch", Params{{"n", std::to_string(launch)}});
        EXPECT_NE(dynamic_cast<AnalyticsFile*>(&service.Sink()), nullptr);
        RunFrame(engine, 1.0 / 60);
    }
    const auto lines = test::Lines(ReadText(folder / AnalyticsFile::kFileName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["params"], json::parse(R"([["n","1"]])"));
    EXPECT_EQ(json::parse(lines[1])["params"], json::parse(R"([["n","2"]])"));

    Engine alone;
    alone.Get<AnalyticsService>().LogEvent("Nowhere");
    alone.Get<AnalyticsService>().Flush();
    auto* memory = dynamic_cast<AnalyticsMemory*>(&alone.Get<AnalyticsService>().Sink());
    ASSERT_NE(memory, nullptr) << "no folder, no file";
    EXPECT_EQ(memory->lines.size(), 1u);
}

// Before the file would pass 1 MiB it becomes analytics.1.jsonl and a new
// one starts; only that one older file is kept, and no line is lost or cut
// at a rotation.
TEST(AnalyticsBackEnd, TheFileIsRotatedBeforeOneMebibyteKeepingOneOlder) {
    ScratchFolder folder;
    Engine engine;
    engine.Get<Prefs>().Open(folder.path.string());
    AnalyticsService& service = engine.Get<AnalyticsService>();
    const std::string filler(1000, 'x');
    uint64_t written = 0;
    // Enough for two rotations: about 2.5 MiB in frames of 20 events.
    while (written < 2600) {
        for (int i = 0; i < 20; ++i, ++written) service.LogEvent("Filler", Params{{"pad", filler}});
        RunFrame(engine, 1.0 / 60);
    }
    const auto current = folder.path / AnalyticsFile::kFileName;
    const auto older = folder.path / AnalyticsFile::kOlderName;
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(current), AnalyticsFile::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(older), AnalyticsFile::kRotateBytes);
    EXPECT_GT(std::filesystem::file_size(older), AnalyticsFile::kRotateBytes - 25 * 1100)
        << "rotated only when the next frame's lines would not fit";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.1.jsonl", "analytics.jsonl"}))
        << "one older file only";

    // The two files hold the newest events, whole and in order.
    auto lines = test::Lines(ReadText(older));
    const auto newer = test::Lines(ReadText(current));
    lines.insert(lines.end(), newer.begin(), newer.end());
    ASSERT_FALSE(lines.empty());
    uint64_t seq = json::parse(lines.front())["seq"];
    for (const std::string& line : lines) EXPECT_EQ(json::parse(line)["seq"], seq++);
    EXPECT_EQ(seq, written + 1) << "the newest event is the last line";
}

// A disk that stops taking writes: nothing is thrown, one line is logged,
// no write is tried again (no spin), and play goes on logging events.
struct FailingDisk final : FileSystem {
    FileSystem& real = RealFileSystem::Instance();
    bool failWrites = false;
    bool tearWrites = false;  // a write takes half its bytes, then fails (a full disk)
    bool failOpens = false;
    int writes = 0, opens = 0;
    ReadStatus ReadFile(const std::string& p, std::size_t m,
                        std::vector<std::uint8_t>& o) override {
        return real.ReadFile(p, m, o);
    }
    std::optional<FileHandle> CreateForWrite(const std::string& p) override {
        return real.CreateForWrite(p);
    }
    std::optional<FileHandle> OpenForAppend(const std::string& p, std::uint64_t& size) override {
        ++opens;
        return failOpens ? std::nullopt : real.OpenForAppend(p, size);
    }
    bool Write(FileHandle f, std::span<const std::uint8_t> b) override {
        ++writes;
        if (tearWrites) {
            real.Write(f, b.first(b.size() / 2));
            return false;
        }
        return !failWrites && real.Write(f, b);
    }
    bool Truncate(FileHandle f, std::uint64_t size) override { return real.Truncate(f, size); }
    bool Flush(FileHandle f) override { return real.Flush(f); }
    bool Close(FileHandle f) override { return real.Close(f); }
    bool Rename(const std::string& a, const std::string& b) override { return real.Rename(a, b); }
    bool Remove(const std::string& p) override { return real.Remove(p); }
    bool FlushDirectory(const std::string& p) override { return real.FlushDirectory(p); }
    bool Exists(const std::string& p) override { return real.Exists(p); }
    EntryKind KindOf(const std::string& p) override { return real.KindOf(p); }
    bool MakeFolder(const std::string& p) override { return real.MakeFolder(p); }
};

TEST(AnalyticsBackEnd, AFailingDiskIsLoggedOnceAndPlayGoesOn) {
    for (const bool atOpen : {false, true}) {
        SCOPED_TRACE(atOpen ? "the file cannot be opened" : "a write fails");
        ScratchFolder folder;
        LogLines log;
        Engine engine;
        FailingDisk disk;
        AnalyticsService& service = engine.Get<AnalyticsService>();
        service.UseSink(std::make_unique<AnalyticsFile>(folder.path.string(), disk));
        service.LogEvent("BeforeTheFault");
        RunFrame(engine, 1.0 / 60);
        disk.failOpens = atOpen;
        disk.failWrites = !atOpen;
        if (atOpen) {
            // A fresh back end, so the open happens under the fault.
            service.UseSink(std::make_unique<AnalyticsFile>(folder.path.string(), disk));
        }
        const int writesBefore = disk.writes, opensBefore = disk.opens;
        for (int frame = 0; frame < 300; ++frame) {
            service.LogEvent("DuringTheFault");
            RunFrame(engine, 1.0 / 60);
        }
        EXPECT_EQ(log.Count("analytics: could not"), 1) << log.Text();
        EXPECT_LE(disk.writes + disk.opens, writesBefore + opensBefore + 1)
            << "nothing is tried again after the fault";
        EXPECT_EQ(service.EventCount(), 301u) << "the game's events go on being taken";
        const auto lines = test::Lines(ReadText(folder / AnalyticsFile::kFileName));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(json::parse(lines[0])["event"], "BeforeTheFault");
    }
}

// A full disk that takes part of a write, and a file an earlier run left
// ending mid-line: what the file holds is whole lines, and a later run
// appends whole lines after them, never onto a torn one.
TEST(AnalyticsBackEnd, NoEventIsAppendedOntoATornLine) {
    ScratchFolder folder;
    const std::string file = folder / AnalyticsFile::kFileName;
    LogLines log;
    {
        Engine engine;
        FailingDisk disk;
        AnalyticsService& service = engine.Get<AnalyticsService>();
        service.UseSink(std::make_unique<AnalyticsFile>(folder.path.string(), disk));
        service.LogEvent("BeforeTheFault");
        RunFrame(engine, 1.0 / 60);
        disk.tearWrites = true;
        service.LogEvent("Torn", Params{{"sign_up_method", "Google"}});
        RunFrame(engine, 1.0 / 60);
    }
    EXPECT_EQ(log.Count("analytics: could not write to"), 1) << log.Text();
    const std::string afterFault = ReadText(file);
    ASSERT_TRUE(afterFault.ends_with("\n")) << afterFault;
    EXPECT_EQ(test::Lines(afterFault).size(), 1u) << "the torn part is rolled back";

    // A crash mid-line in an earlier run, then a new launch.
    test::WriteText(file, afterFault + R"({"seq":2,"event":"Sign)");
    for (const char* event : {"AfterTheCut", "AndAnother"}) {
        Engine engine;
        engine.Get<Prefs>().Open(folder.path.string());
        engine.Get<AnalyticsService>().LogEvent(event);
        RunFrame(engine, 1.0 / 60);
        RunFrame(engine, 1.0 / 60);
    }
    EXPECT_EQ(log.Count("ended in a torn line of 22 bytes; it is cut off"), 1) << log.Text();
    std::vector<std::string> events;
    for (const std::string& line : test::Lines(ReadText(file)))
        events.push_back(json::parse(line)["event"]);  // every line is whole JSON
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeTheFault", "AfterTheCut", "AndAnother"}));
}

// A link or a pipe planted under the file's name is neither written
// through nor waited on; that is one logged fault and play goes on.
TEST(AnalyticsBackEnd, APlantedLinkOrPipeIsNotWrittenThrough) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link");
        ScratchFolder folder;
        const std::string file = folder / AnalyticsFile::kFileName;
        const std::string victim = folder / "victim";
        test::WriteText(victim, "precious\n");
        if (pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(victim, file);
        }
        LogLines log;
        Engine engine;
        engine.Get<Prefs>().Open(folder.path.string());
        engine.Get<AnalyticsService>().LogEvent("Planted");
        RunFrame(engine, 1.0 / 60);
        RunFrame(engine, 1.0 / 60);
        EXPECT_EQ(ReadText(victim), "precious\n");
        EXPECT_EQ(log.Count("analytics: could not open"), 1) << log.Text();
    }
}

}  // namespace
}  // namespace pg
