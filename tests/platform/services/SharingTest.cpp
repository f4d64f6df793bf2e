// The desktop share sheet: the note beside the picture in the save folder,
// the text on the clipboard and the folder handed to the file manager, and
// the file manager's opener, which opens nothing outside its folder and
// starts its program without a shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/backend/desktop/DesktopShareDesk.h"
#include "platform/backend/desktop/FolderOpener.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/Sharing.h"

namespace pg {
namespace {

namespace fs = std::filesystem;
using test::LogLines;
using test::ReadText;
using test::ScratchFolder;
using test::WriteText;

// Two layers are tested with recorders in place of the desktop: Sharing with a recording desk, and
// the folder opener with its program launch replaced. The fixture gives an engine a save folder
// and a desk, then each test calls the static Sharing::Share and checks its result, the note, the
// clipboard, the opened folders and the log. The later tests build an opener or a desk directly,
// and two of them use the real launch.
struct ShareSheet : ::testing::Test {
    ScratchFolder root;
    std::string save = root / "save";
    Engine engine;
    Sharing& sharing = engine.Get<Sharing>();
    // Borrowed: sharing owns the desk after SetUp, so this is valid only while that desk stays in
    // use.
    RecordingShareDesk* desk = nullptr;
    LogLines log;

    void SetUp() override {
        fs::create_directories(save);
        engine.Get<Application>().filesFolder = save;
        auto d = std::make_unique<RecordingShareDesk>();
        // Taken before the move, which leaves d empty.
        desk = d.get();
        sharing.UseDesk(std::move(d));
    }
    ShareRequest Request(const std::string& picture) const {
        return {picture, "image/png", "Come and play | download ", "Plumeguard",
                "YO! I Love This Game!"};
    }
    std::string Note() const { return ReadText(fs::path(save) / Sharing::kNoteFileName); }
};

TEST_F(ShareSheet, WritesTheNoteBesideThePictureCopiesTheTextAndOpensTheFolder) {
    ShareRequest request = Request(save + "/screenshot.png");
    // Values from scene data could hold line breaks; each stays on its line.
    request.subject = "two\nlines";
    // Covers all three escapes: the backslash is doubled, and the carriage return and line feed
    // become \r and \n. Doubling keeps a typed backslash and n distinct from an escaped line
    // break.
    request.text = "back\\slash\r\nend";
    EXPECT_TRUE(Sharing::Share(request));

    EXPECT_EQ(Note(), "picture: " + save +
                          "/screenshot.png\n"
                          "type: image/png\n"
                          "subject: two\\nlines\n"
                          "title: YO! I Love This Game!\n"
                          "text: back\\\\slash\\r\\nend\n");
    // Only the note needs one line per field, so the clipboard gets the text as it was given.
    EXPECT_EQ(desk->clipboard, std::vector<std::string>{request.text}) << "unescaped";
    EXPECT_EQ(desk->foldersOpened, std::vector<std::string>{save});
    EXPECT_EQ(sharing.sheetsShown, 1);
    EXPECT_EQ(sharing.lastShared.subject, "two\nlines");
    EXPECT_EQ(log.Count("share: screenshot.png and share.txt are in " + save), 1);

    // The next share replaces the note whole.
    EXPECT_TRUE(Sharing::Share(Request(save + "/other.png")));
    // Compared whole, so a leftover tail of the longer first note would fail here.
    EXPECT_EQ(Note(), Sharing::NoteText(Request(save + "/other.png")));
    EXPECT_EQ(sharing.sheetsShown, 2);
}

// A desk with a sheet of its own (the browser's) gets the whole request and
// nothing is written beside the picture; a picture outside the folder still
// never reaches it.
TEST_F(ShareSheet, ADeskWithASheetOfItsOwnGetsTheRequestInstead) {
    struct SheetDesk final : ShareDesk {
        std::vector<ShareRequest> sheets;
        bool answer = true;
        bool SetClipboardText(const std::string&) override { return true; }
        bool OpenFolder(const std::string&) override { return false; }
        bool HasSheet() const override { return true; }
        bool ShowSheet(const ShareRequest& r) override {
            sheets.push_back(r);
            return answer;
        }
    };
    auto owned = std::make_unique<SheetDesk>();
    SheetDesk& sheet = *owned;
    sharing.UseDesk(std::move(owned));
    EXPECT_TRUE(Sharing::Share(Request(save + "/screenshot.png")));
    ASSERT_EQ(sheet.sheets.size(), 1u);
    EXPECT_EQ(sheet.sheets[0].text, Request("").text);
    EXPECT_FALSE(fs::exists(fs::path(save) / Sharing::kNoteFileName));
    EXPECT_FALSE(Sharing::Share(Request(root / "screenshot.png")));
    EXPECT_EQ(sheet.sheets.size(), 1u);
    sheet.answer = false;
    EXPECT_FALSE(Sharing::Share(Request(save + "/screenshot.png")));
    EXPECT_EQ(log.Count("share: the share sheet could not be shown"), 1);
}

TEST_F(ShareSheet, APictureOutsideTheSaveFolderWritesAndOpensNothing) {
    // Only a file directly in the save folder passes. The cases are its parent, a way out through
    // "..", a subfolder, a sibling that shares the folder's name as a prefix, a path with no file
    // name, and a bare relative name.
    const std::string cases[] = {root / "screenshot.png",
                                 save + "/../screenshot.png",
                                 save + "/inner/screenshot.png",
                                 save + "-other/screenshot.png",
                                 save + "/",
                                 "screenshot.png"};
    for (const std::string& picture : cases) {
        SCOPED_TRACE(picture);
        desk->clipboard.clear();
        // The log runs on across the cases, so each is measured against the count before it.
        const int refusals = log.Count("share refused, the picture is not in the save folder");
        EXPECT_FALSE(Sharing::Share(Request(picture)));
        EXPECT_EQ(log.Count("share refused, the picture is not in the save folder"), refusals + 1);
        EXPECT_FALSE(fs::exists(fs::path(save) / Sharing::kNoteFileName));
        EXPECT_FALSE(fs::exists(root.path / Sharing::kNoteFileName));
        // Never cleared in the loop, so it covers the earlier cases too.
        EXPECT_TRUE(desk->foldersOpened.empty());
        EXPECT_EQ(desk->clipboard.size(), 1u) << "the text is still there to paste";
    }
}

TEST_F(ShareSheet, ALinkPlantedAsTheNoteIsReplacedNotFollowed) {
    const fs::path outside = root.path / "outside.txt";
    WriteText(outside, "keep");
    // The link's target exists and can be written, so a write that followed the link would
    // overwrite "keep".
    fs::create_symlink(outside, fs::path(save) / Sharing::kNoteFileName);

    EXPECT_TRUE(Sharing::Share(Request(save + "/screenshot.png")));
    EXPECT_EQ(ReadText(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(fs::path(save) / Sharing::kNoteFileName));
    EXPECT_EQ(Note(), Sharing::NoteText(Request(save + "/screenshot.png")));
}

TEST_F(ShareSheet, ANoteThatCannotBeWrittenIsLoggedAndTheRestIsShownAllTheSame) {
    fs::create_directory(fs::path(save) / Sharing::kNoteFileName);  // a folder in its place
    // The result is false though the text was copied and the folder opened: it reports on the
    // note, not on the sheet.
    EXPECT_FALSE(Sharing::Share(Request(save + "/screenshot.png")));
    EXPECT_EQ(log.Count("share: could not write " + save + "/share.txt"), 1);
    // These words belong to the success line, which must not appear beside the failure.
    EXPECT_EQ(log.Count("are in"), 0);
    EXPECT_EQ(desk->clipboard.size(), 1u);
    EXPECT_EQ(desk->foldersOpened, std::vector<std::string>{save});
}

TEST_F(ShareSheet, WithoutASaveFolderOnlyTheClipboardIsUsed) {
    engine.Get<Application>().filesFolder.clear();  // and no saved store is open
    // A relative path, which must not pass as a picture in the current folder when the save folder
    // is empty.
    EXPECT_FALSE(Sharing::Share(Request("./screenshot.png")));
    EXPECT_EQ(desk->clipboard.size(), 1u);
    EXPECT_TRUE(desk->foldersOpened.empty());
    EXPECT_EQ(log.Count("share: no save folder"), 1);
}

// Records what it would start instead of starting it.
struct RecordingOpener final : FolderOpener {
    using FolderOpener::FolderOpener;
    std::vector<std::string> launched;
    // Replaces only the start of the program; Open() still does its checks first, so launched
    // holds the paths that passed, as resolved.
    bool Launch(const std::string& folder) override {
        launched.push_back(folder);
        return true;
    }
};

TEST(FolderOpenerTest, OpensOnlyFoldersInsideItsRootWithTheirLinksResolved) {
    ScratchFolder root;
    const fs::path save = root.path / "save";
    fs::create_directories(save / "inner");
    fs::create_directories(root.path / "save-other");
    WriteText(save / "screenshot.png", "png");
    fs::create_directory_symlink(root.path, save / "out");            // leads out
    fs::create_directory_symlink(save / "inner", save / "to_inner");  // stays in
    fs::create_directory_symlink(save, root.path / "link_to_save");   // a way in from outside

    struct Case {
        fs::path path;
        fs::path opened;  // empty: refused
    };
    // The root itself counts as inside, and what matters is where a path ends up: inner/.. comes
    // back to save and opens, while out/save-other leaves through a link in its middle and is
    // refused.
    const Case cases[] = {
        {save, save},
        {save / "inner", save / "inner"},
        {save / "inner" / "..", save},
        {save / "to_inner", save / "inner"},
        {root.path / "link_to_save", save},
        {save / "out", {}},
        {save / "out" / "save-other", {}},
        {save / "..", {}},
        {root.path / "save-other", {}},
        {save / "screenshot.png", {}},  // a file would start its program
        {save / "missing", {}},
        {"/", {}},
        {"", {}},
    };
    LogLines log;
    RecordingOpener opener(save.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        opener.launched.clear();
        const int refusals = log.Count("file opener refused");
        const bool opened = opener.Open(c.path.string());
        EXPECT_EQ(opened, !c.opened.empty());
        if (c.opened.empty()) {
            EXPECT_TRUE(opener.launched.empty());
            EXPECT_EQ(log.Count("file opener refused"), refusals + 1);
        } else {
            // The expected path is resolved too, since the temporary folder may itself lie behind
            // a link.
            EXPECT_EQ(opener.launched, std::vector<std::string>{fs::canonical(c.opened).string()});
        }
    }
}

// An empty root must mean no folder at all, not no limit: the folder asked for here does exist.
TEST(FolderOpenerTest, WithoutARootNothingOpens) {
    ScratchFolder root;
    RecordingOpener opener("");
    EXPECT_FALSE(opener.Open(root.path.string()));
    EXPECT_TRUE(opener.launched.empty());
}

// The folder reaches the program as one argument, never through a shell:
// `rmdir` given a name full of shell syntax removes exactly that folder.
TEST(FolderOpenerTest, StartsItsProgramWithTheFolderAsOneArgumentAndNoShell) {
    ScratchFolder root;
    const fs::path save = root.path / "save";
    // A shell would split this name at the spaces and the semicolon and run both touch commands.
    const fs::path odd = save / "a b;touch pwned $(touch pwned2)";
    fs::create_directories(odd);
    const std::string cwd = fs::current_path().string();
    // Files touched by a shell would land in the current folder, so it is moved to where the
    // checks below look.
    fs::current_path(save);
    FolderOpener opener(save.string(), "rmdir");
    const bool opened = opener.Open(odd.string());
    // Waits for the child to end; Running() collects it without blocking.
    for (int i = 0; i < 1000 && opener.Running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Put back before the checks, as the current folder is shared by the whole process and this
    // one is about to be deleted.
    fs::current_path(cwd);
    EXPECT_TRUE(opened);
    // Zero means the child has ended and been collected, so the state of the disk below is final.
    EXPECT_EQ(opener.Running(), 0);
    EXPECT_FALSE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(save / "pwned"));
    EXPECT_FALSE(fs::exists(save / "pwned2"));
}

// The opener is collected the moment it ends, with no later call into the
// opener: none stays behind as a zombie while the game plays on.
TEST(FolderOpenerTest, AnOpenerThatEndsIsCollectedWithoutALaterCall) {
    ScratchFolder root;
    FolderOpener opener(root.path.string(), "true");
    ASSERT_TRUE(opener.Open(root.path.string()));
    const int pid = opener.LastChild();
    ASSERT_GT(pid, 0);
    // A zombie still answers kill(pid, 0); a collected process does not.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = ::kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(opener.Running(), 0);
}

TEST(FolderOpenerTest, AProgramThatCannotStartIsLogged) {
    ScratchFolder root;
    LogLines log;
    // The root is valid and is the folder asked for, so the failure can only come from starting
    // the program.
    FolderOpener opener(root.path.string(), "plumeguard-no-such-opener");
    EXPECT_FALSE(opener.Open(root.path.string()));
    EXPECT_EQ(log.Count("file opener: could not start plumeguard-no-such-opener"), 1);
}

TEST(DesktopShareDeskTest, HandsTheTextToItsClipboardAndTheFolderToItsOpener) {
    ScratchFolder root;
    auto opener = std::make_unique<RecordingOpener>(root.path.string());
    // The desk takes ownership in the move below; this pointer is good for as long as the desk
    // lives.
    RecordingOpener* seen = opener.get();
    std::vector<std::string> clipboard;
    DesktopShareDesk desk(std::move(opener), [&clipboard](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    EXPECT_TRUE(desk.SetClipboardText("hello"));
    EXPECT_TRUE(desk.OpenFolder(root.path.string()));
    // The opener's refusal must come back through the desk as false; the single launch recorded
    // below shows that nothing was started for it.
    EXPECT_FALSE(desk.OpenFolder((root.path / "..").string()));
    EXPECT_EQ(clipboard, std::vector<std::string>{"hello"});
    EXPECT_EQ(seen->launched, std::vector<std::string>{fs::canonical(root.path).string()});
}

}  // namespace
}  // namespace pg
