// The share button (assets/templates/share_button.json) over the desktop
// share sheet: a press captures the screen into the save folder and, one
// second of game time later, shares the picture with the invitation and the
// last final score; presses in between only refresh the score and the
// selected clip; a share cut off clears its flag so the button works again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ServicesFixture.h"
#include "economy/ShareScreenShot.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Sharing.h"
#include "platform/ui/Button.h"

namespace pg::test {
namespace {

// Drives one share button through presses and timed frames, then reads the outcome from the
// Sharing service, the recording desk, the captured log and the save folder. The fixture installs
// the desk before a test opens the scene; Open boots the players and places the button, and Press
// and Run move the share along. Sharing's count runs on through a test, so cases that reuse a
// button compare it with the count before the press. Files are read in binary, so comparisons see
// the exact bytes written.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The score, " | download " and the URL follow this text, so a score of 340 with no URL ends in
// "340 | download ".
constexpr const char* kInvitation =
    "Join this exciting battle with me right now,my friends|Plumeguard- |My Best Score| ";

struct ShareButton : ServicesFixture {
    RecordingShareDesk* desk = nullptr;
    ShareScreenShot* share = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        auto d = std::make_unique<RecordingShareDesk>();
        // The raw pointer is taken before the move hands ownership to Sharing; the tests only read
        // through it.
        desk = d.get();
        engine.Get<Sharing>().UseDesk(std::move(d));
    }
    // The players, then a screen holding the share button.
    void Open() {
        Boot();
        Place();
    }
    // Separate from Open so that a test can place a second button without booting again; it also
    // points share at the new component.
    void Place() {
        LoadObjectsFromString(engine, R"({"objects": [{"template": "share_button"}]})", "share");
        share = Obj("/ShareButton")->GetComponent<ShareScreenShot>();
        Step();
    }
    void Press() { Obj("/ShareButton/btn_Share")->GetComponent<Button>()->Click(); }
    int Shared() { return engine.Get<Sharing>().sheetsShown; }
    const ShareRequest& Last() { return engine.Get<Sharing>().lastShared; }
    std::string SelectedClip() const { return FXSound::THIS()->fxSound->clip; }
};

// The second press comes at 0.5 s and the check at 1.2 s, only 0.7 s after it. A press that
// restarted the wait would still show no sheet there.
TEST_F(ShareButton, TwoPressesWithinTheSecondShareOnceWithTheLaterScore) {
    Saved::SetInt(SaveKeys::BestScoreAll, 120);
    Open();
    Press();
    EXPECT_EQ(SelectedClip(), "Camera");
    EXPECT_TRUE(share->isProcessing);
    Run(0.5);
    EXPECT_EQ(Shared(), 0) << "the sheet waits a second";

    // Another clip is put in so that finding "Camera" again proves the second press selected it.
    FXSound::THIS()->fxSound->clip = "ButtonClick";
    Saved::SetInt(SaveKeys::BestScoreAll, 340);
    Press();
    EXPECT_EQ(share->shareScore, "340");
    EXPECT_EQ(SelectedClip(), "Camera");
    Run(0.7);
    ASSERT_EQ(Shared(), 1);
    EXPECT_EQ(Last().text, std::string(kInvitation) + "340 | download ");
    EXPECT_FALSE(share->isProcessing);
    // Long enough for a share started by the second press to have shown itself.
    Run(3);
    EXPECT_EQ(Shared(), 1) << "the second press started nothing of its own";

    Press();
    Run(1.2);
    EXPECT_EQ(Shared(), 2) << "idle again, a press shares";
}

TEST_F(ShareButton, TheSheetAndTheNoteBesideTheCaptureHoldTheTextSubjectAndTitle) {
    struct Case {
        int score;  // -1: no level won or endless run ended yet
        const char* url;
        const char* subject;  // null: the template's
        std::string text;
    };
    const Case cases[] = {
        {-1, "", nullptr, std::string(kInvitation) + "0 | download "},
        {0, "https://example.org/get", nullptr,
         std::string(kInvitation) + "0 | download https://example.org/get"},
        {98765, "", "My score", std::string(kInvitation) + "98765 | download "},
    };
    Open();
    const std::string folder = SaveFolder().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the score left by the case before, so that -1 really runs with no stored score
        // and yields "0", like a stored 0.
        engine.Get<Prefs>().Store().DeleteAll();
        if (c.score >= 0) Saved::SetInt(SaveKeys::BestScoreAll, c.score);
        share->AndroidUrl = c.url;
        share->subject = c.subject ? c.subject : "Plumeguard";
        const int before = Shared();
        Press();
        Run(1.2);
        ASSERT_EQ(Shared(), before + 1);
        EXPECT_EQ(Last().picturePath, folder + "/screenshot.png");
        EXPECT_EQ(Last().mimeType, "image/png");
        EXPECT_EQ(Last().text, c.text);
        EXPECT_EQ(Last().subject, share->subject);
        EXPECT_EQ(Last().chooserTitle, "YO! I Love This Game!");
        EXPECT_EQ(desk->clipboard.back(), c.text);
        EXPECT_EQ(desk->foldersOpened.back(), folder);
        // The whole file is compared, so a note appended to the previous case's text would fail
        // from the second case on.
        EXPECT_EQ(ReadText(SaveFolder() / "share.txt"),
                  "picture: " + folder + "/screenshot.png\ntype: image/png\nsubject: " +
                      share->subject + "\ntitle: YO! I Love This Game!\ntext: " + c.text + "\n");
    }
}

TEST_F(ShareButton, TheCaptureIsAskedForInTheSaveFolderAtTheEndOfThePressFrame) {
    Open();
    Press();
    // The click itself asks for nothing yet; the request appears only once the frame has run.
    EXPECT_EQ(engine.Get<ScreenCapture>().PendingCount(), 0u);
    Step();
    EXPECT_EQ(engine.Get<ScreenCapture>().PendingCount(), 1u);
    // No device draws in these tests, so the next frame drops it and says where.
    Step();
    EXPECT_EQ(LogCount("screen capture skipped, nothing is drawn: " +
                       (SaveFolder() / "screenshot.png").string()),
              1);
}

TEST_F(ShareButton, ATimeScaleOfZeroHoldsTheShareUntilTimeRunsAgain) {
    Open();
    Press();
    // Lets the press frame finish, so that time stops during the one-second wait and not before
    // the capture is asked for.
    Step();
    Time::SetTimeScale(0);
    Run(5);
    EXPECT_EQ(Shared(), 0);
    EXPECT_TRUE(share->isProcessing);
    Time::SetTimeScale(1);
    Run(1.2);
    EXPECT_EQ(Shared(), 1);
    EXPECT_FALSE(share->isProcessing);
}

TEST_F(ShareButton, AShareCutOffClearsItsFlagAndTheButtonWorksAgain) {
    struct Case {
        const char* name;
        bool paused;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // fixture as its argument.
        void (*cut)(ShareButton&);
    };
    const Case cases[] = {
        {"switched off", false, [](ShareButton& t) { t.Obj("/ShareButton")->SetActive(false); }},
        {"paused, then switched off", true,
         [](ShareButton& t) { t.Obj("/ShareButton")->SetActive(false); }},
        {"its routines stopped", false, [](ShareButton& t) { t.share->StopAllCoroutines(); }},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Shared();
        Press();
        Run(0.3);
        if (c.paused) Time::SetTimeScale(0);
        c.cut(*this);
        // Checked before the button is switched on again, so the cut itself must have cleared the
        // flag.
        EXPECT_FALSE(share->isProcessing);
        // Undoes whichever cut was made; for a case that did not pause or switch off, these two
        // lines change nothing.
        Time::SetTimeScale(1);
        Obj("/ShareButton")->SetActive(true);
        // With the 0.3 s already run this passes the one-second mark, so a share that had survived
        // would be counted.
        Run(2);
        EXPECT_EQ(Shared(), before) << "the cut-off share never shows";
        Press();
        Run(1.2);
        EXPECT_EQ(Shared(), before + 1);
    }
}

TEST_F(ShareButton, AButtonDestroyedMidShareSharesNothingAndANewOneWorks) {
    Open();
    Press();
    Run(0.3);
    // From here until Place runs again, share points at the destroyed component and must not be
    // used.
    engine.Destroy(Obj("/ShareButton"));
    Run(2);
    EXPECT_EQ(Shared(), 0);
    EXPECT_FALSE(ShareScreenShot::instance()) << "the first button is gone";

    Place();
    EXPECT_FALSE(share->isProcessing);
    Press();
    Run(1.2);
    EXPECT_EQ(Shared(), 1);
}

}  // namespace
}  // namespace pg::test
