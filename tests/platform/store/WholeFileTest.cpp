// Whole-file writes: what they may put their file in place of.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "platform/store/FileSystem.h"

namespace pg {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};
const std::vector<std::uint8_t> kPrecious = {'k', 'e', 'e', 'p'};

enum class Planted { Nothing, PlainFile, Link, Folder, Pipe };

void Plant(Planted what, const std::string& path, const std::string& victim) {
    switch (what) {
        case Planted::Nothing:
            break;
        case Planted::PlainFile:
            test::WriteBytes(path, kPrecious);
            break;
        case Planted::Link:
            fs::create_symlink(victim, path);
            break;
        case Planted::Folder:
            fs::create_directory(path);
            break;
        case Planted::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
    }
}

fs::file_type TypeOf(const std::string& path) {
    return fs::symlink_status(path).type();
}

// A name someone gave (an output on the command line) is written where
// nothing or a plain file has it; a link, a folder or a pipe there stays as
// it was, with what it leads to, and nothing is left beside it.
TEST(WholeFile, ANamedOutputReplacesOnlyAPlainFile) {
    struct Case {
        const char* name;
        Planted planted;
        bool written;
        fs::file_type after;
    };
    for (const Case& c : {Case{"nothing", Planted::Nothing, true, fs::file_type::regular},
                          Case{"a plain file", Planted::PlainFile, true, fs::file_type::regular},
                          Case{"a link", Planted::Link, false, fs::file_type::symlink},
                          Case{"a folder", Planted::Folder, false, fs::file_type::directory},
                          Case{"a pipe", Planted::Pipe, false, fs::file_type::fifo}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string victim = folder.File("victim");
        test::WriteBytes(victim, kPrecious);
        const std::string path = folder.File("out.replay");
        Plant(c.planted, path, victim);
        test::LogCapture log;

        EXPECT_EQ(WriteWholeFile(path, kNew, Replace::OnlyPlainFile), c.written);
        EXPECT_EQ(TypeOf(path), c.after);
        if (c.written) {
            EXPECT_EQ(test::ReadBytes(path), kNew);
        } else {
            EXPECT_EQ(test::CountLogLines({"out.replay", "is not a plain file"}), 1) << log.All();
        }
        EXPECT_EQ(RefusedOutputPath(path).empty(), c.written);
        EXPECT_EQ(test::ReadBytes(victim), kPrecious);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.replay", "victim"}))
            << "no temporary is left behind";
    }
}

// Whatever has the temporary's name is not the named write's to remove: it
// takes the next free one.
TEST(WholeFile, ANamedOutputLeavesWhatHasItsTemporaryName) {
    for (const Planted planted : {Planted::PlainFile, Planted::Link, Planted::Pipe}) {
        TempFolder folder;
        const std::string victim = folder.File("victim");
        test::WriteBytes(victim, kPrecious);
        const std::string path = folder.File("shot.png");
        Plant(planted, path + ".tmp", victim);
        const fs::file_type before = TypeOf(path + ".tmp");

        ASSERT_TRUE(WriteWholeFile(path, kNew, Replace::OnlyPlainFile));
        EXPECT_EQ(test::ReadBytes(path), kNew);
        EXPECT_EQ(TypeOf(path + ".tmp"), before);
        if (planted == Planted::PlainFile) {
            EXPECT_EQ(test::ReadBytes(path + ".tmp"), kPrecious);
        }
        EXPECT_EQ(test::ReadBytes(victim), kPrecious);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".1.tmp")));
    }
}

// The game's own files in its save folder take the place of a link planted
// under their names (never written through), but a pipe or a folder in the
// way of the temporary is not removed.
TEST(WholeFile, TheGamesOwnFileReplacesALinkButNotAPipeInTheWay) {
    TempFolder folder;
    const std::string victim = folder.File("victim");
    test::WriteBytes(victim, kPrecious);
    const std::string path = folder.File("note.txt");
    fs::create_symlink(victim, path);
    fs::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(WriteWholeFile(path, kNew));
    EXPECT_EQ(TypeOf(path), fs::file_type::regular);
    EXPECT_EQ(test::ReadBytes(victim), kPrecious);

    fs::remove(path);
    ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0600), 0);
    EXPECT_FALSE(WriteWholeFile(path, kNew));
    EXPECT_EQ(TypeOf(path + ".tmp"), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace pg
