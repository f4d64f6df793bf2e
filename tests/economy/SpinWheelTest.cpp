// The game's prize wheel on its panel (assets/templates/prize_wheel_panel):
// what each slice pays, when a paid spin is charged, the panel's two faces,
// the free spin through a scripted advert network, and that a spin once
// begun is paid however the panel goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "gamebase/FXSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Screen.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "screens/SpinWheel.h"
#include "screens/SpinWheelController.h"

namespace pg::test {
namespace {

using Answer = ScriptedAdNetwork::Answer;

struct WheelPanel : AdsFixture {
    void SetUp() override {
        AdsFixture::SetUp();
        // The bench's stand-in wheel gives way to the game's.
        SpinWheel::TakeRewardSlot();
        SpinWheel::checkFreeSpinInt() = 0;
        for (const char* clip : {"SpinningSound", "PlayerGetItem", "SpinningLose", "DisActiveBtn"})
            WriteWav(root / "assets" / "audio" / (std::string(clip) + ".wav"), 5.0);
    }

    // The panel open over a balance, through its first frame.
    void Open(int gold) {
        Saved::SetGold(gold);
        Load("WheelBench");
        Step();
        ClearCapturedLog();
    }
    SpinWheel* Wheel() const {
        GameObject* g = Obj("/SpinWheelPanel/Frame/Wheel");
        return g ? g->GetComponent<SpinWheel>() : nullptr;
    }
    GameObject* Panel() const { return Obj("/SpinWheelPanel"); }
    Button* PaidButton() const {
        return Obj("/SpinWheelPanel/Frame/btn_SpinNormal")->GetComponent<Button>();
    }
    Button* AdsButton() const {
        return Obj("/SpinWheelPanel/Frame/btn_SpinAds")->GetComponent<Button>();
    }
    // The effects source's current clip.
    std::string Selected() const { return FXSound::THIS()->fxSound->clip; }
    // Only slice `slice` can win, so a random spin is known in advance.
    void OnlySlice(int slice) {
        for (size_t i = 0; i < Wheel()->slices.size(); ++i)
            Wheel()->slices[i].weight = static_cast<int>(i) == slice ? 1.0f : 0.0f;
    }
    // Frames (of real time, which the wheel turns on) past a whole spin.
    void ThroughSpin() { Run(Wheel()->duration + 0.5, 0.05); }

    // A finger press and release on the centre of a button.
    void Tap(const Button* button) {
        // A failed ASSERT returns from Tap only; the calling test goes on, with its failure
        // recorded.
        ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());
        const auto* rect = button->GetComponent<RectTransform>();
        const ScreenState& s = CurrentScreen();
        const Viewport vp = s.GameViewport();
        // From canvas units to screen pixels: scaled, then moved by the viewport's corner. A
        // centre at (100, 50) with scale 2 and a viewport at (10, 0) is touched at (210, 100).
        const glm::vec2 at = rect->CanvasRect().centre() * s.CanvasScale() + glm::vec2(vp.x, vp.y);
        // Press and release take a frame each, so two frames have passed when Tap returns. Tests
        // that check the state before any frame call StartSpinning directly.
        RunFrame(engine, 1.0 / 60, {InputEvent::PointerDown(at)});
        RunFrame(engine, 1.0 / 60, {InputEvent::PointerUp(at)});
    }

    // The result lines ("1" to "10") written since the log was cleared.
    static std::vector<std::string> Results() {
        // Lines are matched whole, so "10" does not count as "1", and the results come out in the
        // order they were logged.
        std::vector<std::string> out;
        for (const std::string& line : CapturedLog())
            for (int n = 1; n <= 10; ++n)
                if (line == std::to_string(n)) out.push_back(line);
        return out;
    }
    // The text of the disc's label nearest the pointer at the top.
    std::string LabelAtPointer() const {
        // Compares the labels' centres on the canvas, where a larger y is higher, so the answer
        // follows the disc's rotation. Each child of the disc must have both a RectTransform and a
        // Text, as neither is checked for null.
        GameObject* disc = Obj("/SpinWheelPanel/Frame/Wheel/Disc");
        std::string best;
        float top = -1e9f;
        for (GameObject* label : disc->Children()) {
            const float y = label->GetComponent<RectTransform>()->CanvasRect().centre().y;
            if (y > top) {
                top = y;
                best = label->GetComponent<Text>()->text;
            }
        }
        return best;
    }
};

struct Result {
    int slice;  // 0-based, in the template's order
    int gold;   // added
    const char* clip;
    const char* label;  // what the slice shows
};

TEST_F(WheelPanel, EachSlicePaysItsResultSelectsItsClipAndLogsItsNumber) {
    const Result results[] = {
        {0, 100, "PlayerGetItem", "100"},     {1, 0, "SpinningLose", "LOSE"},
        {2, 500, "PlayerGetItem", "500"},     {3, 0, "SpinningLose", "LOSE"},
        {4, 1000, "PlayerGetItem", "1000"},   {5, 0, "SpinningLose", "LOSE"},
        {6, 50000, "PlayerGetItem", "50000"}, {7, 0, "SpinningLose", "LOSE"},
        {8, 2000, "PlayerGetItem", "2000"},   {9, 0, "SpinningLose", "LOSE"},
    };
    for (const Result& r : results) {
        SCOPED_TRACE("slice " + std::to_string(r.slice));
        Open(1000);
        OnlySlice(r.slice);
        Tap(PaidButton());
        ASSERT_TRUE(Wheel()->IsSpinning());
        EXPECT_EQ(Saved::Gold(), 900);
        ThroughSpin();
        ASSERT_FALSE(Wheel()->IsSpinning());
        EXPECT_EQ(Saved::Gold(), 900 + r.gold);
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), 900 + r.gold) << "saved at once";
        EXPECT_EQ(Selected(), r.clip);
        EXPECT_EQ(Sounding(r.clip), 1) << "the wheel plays the result's clip";
        EXPECT_EQ(Sounding("SpinningSound"), 0);
        EXPECT_EQ(Results(), std::vector<std::string>{std::to_string(r.slice + 1)});
        EXPECT_EQ(LabelAtPointer(), r.label) << "the pointer shows what was paid";
        EXPECT_EQ(SpinWheelController::Prize(r.slice + 1), r.gold);
        // The stopped wheel says what it gave, and the card goes by itself.
        const GameObject* card = Obj("/SpinWheelPanel/Result/Card");
        ASSERT_TRUE(card->activeInHierarchy());
        const std::string said =
            Obj("/SpinWheelPanel/Result/Card/Label")->GetComponent<Text>()->text;
        if (r.gold > 0) {
            EXPECT_EQ(said, "YOU WON " + std::to_string(r.gold) + " GOLD!");
        } else {
            EXPECT_NE(said.find("TRY AGAIN"), std::string::npos) << said;
        }
        Run(3, 0.1);
        EXPECT_FALSE(card->activeInHierarchy());
    }
}

TEST_F(WheelPanel, APaidSpinIsChargedOnceWhenItStartsAndTheButtonComesBackAfter) {
    Open(1000);
    OnlySlice(1);  // a losing slice: the balance shows the charge alone
    ASSERT_TRUE(PaidButton()->interactable);
    Tap(PaidButton());
    EXPECT_TRUE(Wheel()->IsSpinning());
    EXPECT_EQ(Saved::Gold(), 900);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 900);
    EXPECT_FALSE(PaidButton()->interactable);
    EXPECT_EQ(Selected(), "SpinningSound");
    EXPECT_EQ(Sounding("SpinningSound"), 1) << "heard while it turns";
    // A second press while it turns (through data: the button is off) is refused.
    Wheel()->StartSpinning();
    // The direct call and the call by name both go past the button's interactable flag, so the
    // wheel itself has to refuse while it turns.
    Wheel()->CallMethod("StartSpinning");
    Step();
    EXPECT_EQ(Saved::Gold(), 900);
    EXPECT_FALSE(PaidButton()->interactable);
    EXPECT_EQ(Sounding("SpinningSound"), 1) << "the refusal does not cut the sound";
    ThroughSpin();
    EXPECT_TRUE(PaidButton()->interactable);
    EXPECT_EQ(Saved::Gold(), 900);
    EXPECT_EQ(Results(), std::vector<std::string>{"2"});
    // And the button spins again.
    Tap(PaidButton());
    // 900 less one more price: the two refused calls have cost nothing.
    EXPECT_EQ(Saved::Gold(), 800);
    ThroughSpin();
    // The log is not cleared between the spins, so both results are listed.
    EXPECT_EQ(Results(), (std::vector<std::string>{"2", "2"}));
}

TEST_F(WheelPanel, AWheelOutOfPlayChargesNothingAndLeavesTheButton) {
    struct Case {
        const char* what;
        void (*takeAway)(WheelPanel&);
    };
    const Case cases[] = {
        {"panel closed", [](WheelPanel& f) { f.Panel()->SetActive(false); }},
        {"wheel switched off", [](WheelPanel& f) { f.Wheel()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(1000);
        c.takeAway(*this);
        // Called directly, since a closed panel has no button to tap. The lookup must also find
        // objects that are switched off.
        Wheel()->StartSpinning();
        Step();
        EXPECT_FALSE(Wheel()->IsSpinning());
        EXPECT_EQ(Saved::Gold(), 1000);
        // A refused start must leave the button on: no spin follows whose end would bring it back.
        EXPECT_TRUE(PaidButton()->interactable);
        EXPECT_TRUE(Results().empty());
    }
}

TEST_F(WheelPanel, BelowThePriceThePaidSpinOnlySelectsTheRefusal) {
    // One coin below the price. No frame runs before the checks, so the refusal must take effect
    // within the call.
    Open(99);
    Wheel()->StartSpinning();
    EXPECT_FALSE(Wheel()->IsSpinning());
    EXPECT_EQ(Saved::Gold(), 99);
    EXPECT_EQ(Selected(), "DisActiveBtn");
    EXPECT_TRUE(PaidButton()->interactable);
}

TEST_F(WheelPanel, ExactlyAHundredSpinsOnceAndTheAdvertFaceFollowsNextFrame) {
    // A balance equal to the price is enough, and it leaves 0, which brings up the advert face.
    Open(100);
    EXPECT_TRUE(Shown("/SpinWheelPanel/Frame/btn_SpinNormal"));
    EXPECT_FALSE(Shown("/SpinWheelPanel/Frame/btn_SpinAds"));
    OnlySlice(3);
    // Not a Tap, whose two frames would hide that the faces change only on a later frame.
    Wheel()->StartSpinning();
    EXPECT_EQ(Saved::Gold(), 0);
    EXPECT_TRUE(Shown("/SpinWheelPanel/Frame/btn_SpinNormal")) << "the faces change on a frame";
    Step();
    EXPECT_FALSE(Shown("/SpinWheelPanel/Frame/btn_SpinNormal"));
    EXPECT_TRUE(Shown("/SpinWheelPanel/Frame/btn_SpinAds"));
    EXPECT_TRUE(AdsButton()->interactable);
    // Pressed again through data: the balance is 0 now, and it stays so.
    Wheel()->StartSpinning();
    ThroughSpin();
    // The repeated call must not take the balance below zero.
    EXPECT_EQ(Saved::Gold(), 0);
    EXPECT_EQ(Results(), std::vector<std::string>{"4"});
}

TEST_F(WheelPanel, ThePanelShowsTheBalanceAsItChanges) {
    Open(250);
    Text* gold = Label("/SpinWheelPanel/Frame/Gold/text_Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->text, "250");
    OnlySlice(8);
    Wheel()->StartSpinning();
    Step();
    EXPECT_EQ(gold->text, "150");
    ThroughSpin();
    // 250 less the price is 150, and slice 8 adds 2000.
    EXPECT_EQ(gold->text, "2150");
    Saved::SetGold(7);  // changed elsewhere
    Step();
    EXPECT_EQ(gold->text, "7");
}

TEST_F(WheelPanel, AFreeSpinTurnsOnceItsAdvertIsShownAndPaysOnce) {
    Open(0);
    Loaded();
    OnlySlice(4);
    ASSERT_TRUE(Shown("/SpinWheelPanel/Frame/btn_SpinAds"));
    Tap(AdsButton());
    EXPECT_EQ(SpinWheel::checkFreeSpinInt(), 1);
    EXPECT_EQ(net->Count("show"), 1);
    EXPECT_FALSE(Wheel()->IsSpinning()) << "nothing before the advert";
    Report(AdEvent::Shown);  // heard this frame, paid on the next
    Step();
    EXPECT_TRUE(Wheel()->IsSpinning());
    EXPECT_EQ(SpinWheel::checkFreeSpinInt(), 0);
    EXPECT_EQ(Selected(), "SpinningSound");
    Report(AdEvent::Closed);
    ThroughSpin();
    EXPECT_EQ(Saved::Gold(), 1000);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 1000);
    EXPECT_EQ(Results(), std::vector<std::string>{"5"});
    // The next advert, for another screen, spins nothing.
    Loaded();
    TestDefeat::isTakeHeath = true;
    ShowAndClose();
    ThroughSpin();
    EXPECT_FALSE(Wheel()->IsSpinning());
    EXPECT_EQ(Saved::Gold(), 1000);
    EXPECT_EQ(Results().size(), 1u);
}

TEST_F(WheelPanel, AFreeSpinWhoseAdvertIsNotShownIsLoweredAndNeverPaid) {
    struct Case {
        const char* what;
        void (*fail)(WheelPanel&);
    };
    const Case cases[] = {
        {"no advert loaded", [](WheelPanel& f) { f.Tap(f.AdsButton()); }},
        {"the show fails",
         [](WheelPanel& f) {
             f.Loaded();
             f.net->onShow = Answer::Fail;
             f.Tap(f.AdsButton());
             f.Step();
         }},
        {"it closes unseen",
         [](WheelPanel& f) {
             f.Loaded();
             f.Tap(f.AdsButton());
             f.Report(AdEvent::Closed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net->onShow = Answer::Nothing;
        Open(0);
        OnlySlice(6);
        c.fail(*this);
        EXPECT_EQ(SpinWheel::checkFreeSpinInt(), 0);
        EXPECT_EQ(LogLines("SpinWheel::checkFreeSpinInt lowered"), 1);
        // A later advert for another screen does not pay the stale request.
        net->onShow = Answer::Nothing;
        if (!Ads()->adLoaded) Loaded();
        TestDefeat::isTakeHeath = true;
        ShowAndClose();
        ThroughSpin();
        EXPECT_EQ(Saved::Gold(), 0);
        EXPECT_TRUE(Results().empty());
    }
}

TEST_F(WheelPanel, AFreeSpinIsNotAskedForWhileTheWheelTurns) {
    Open(100);
    OnlySlice(1);
    Wheel()->StartSpinning();
    Step();
    ASSERT_TRUE(Shown("/SpinWheelPanel/Frame/btn_SpinAds"));
    Loaded();
    Tap(AdsButton());
    EXPECT_EQ(SpinWheel::checkFreeSpinInt(), 0);
    EXPECT_EQ(net->Count("show"), 0);
    EXPECT_EQ(Sounding("SpinningSound"), 1);
    EXPECT_EQ(Sounding("DisActiveBtn"), 1) << "the refusal heard over it";
}

TEST_F(WheelPanel, ASpinUnderWayIsPaidWhenThePanelGoes) {
    struct Case {
        const char* what;
        void (*leave)(WheelPanel&);
    };
    const Case cases[] = {
        {"the panel is closed", [](WheelPanel& f) { f.Panel()->SetActive(false); }},
        {"the scene is left", [](WheelPanel& f) { f.Load("Empty"); }},
        {"the panel is destroyed",
         [](WheelPanel& f) {
             Engine::Current().Destroy(f.Panel());
             f.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(1000);
        OnlySlice(2);
        Wheel()->StartSpinning();
        // One second is within the spin, so the wheel is still turning when the panel goes; the
        // ASSERT below confirms it.
        Run(1.0, 0.05);
        ASSERT_TRUE(Wheel()->IsSpinning());
        ASSERT_EQ(Saved::Gold(), 900);
        // Closing the panel runs no frame before the checks, so the prize must be paid as the
        // panel is switched off rather than on a later update.
        c.leave(*this);
        // 900 left after the charge plus the 500 of slice 2.
        EXPECT_EQ(Saved::Gold(), 1400);
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), 1400);
        EXPECT_EQ(Results(), std::vector<std::string>{"3"});
        // Holds only where the panel was merely switched off; after the other two ways out there
        // is no panel to open again.
        if (Panel()) {
            // Opened again, the paid button is back and nothing pays twice.
            EXPECT_TRUE(PaidButton()->interactable);
            Panel()->SetActive(true);
            // A whole spin's time on the reopened panel, in which an unfinished turn would carry
            // on and pay a second 500.
            ThroughSpin();
            EXPECT_EQ(Saved::Gold(), 1400);
            EXPECT_EQ(Results().size(), 1u);
        }
        Load("Empty");
    }
}

// The slice is chosen as a spin starts: the result it pays is saved then,
// with a paid spin's charge or a free spin's start, and cleared with its
// gold. A game that ends mid-spin (nothing of it runs any more: the save
// folder as it is then) has its spin paid once at the next start.
TEST_F(WheelPanel, ASpinCutShortIsPaidOnceAtTheNextStart) {
    struct Case {
        const char* how;
        int slice;  // 0-based; slice n pays result n + 1
        int goldAfterStart, goldAfterNextStart;
    };
    for (const Case& c : {Case{"paid, winning", 2, 900, 1400}, Case{"paid, losing", 3, 900, 900},
                          Case{"free, winning", 6, 40, 50040}}) {
        SCOPED_TRACE(c.how);
        const bool free = c.goldAfterStart < SpinWheel::kSpinPrice;
        Open(free ? 40 : 1000);
        Saved::Save();
        OnlySlice(c.slice);
        const std::uint64_t saves = engine.Get<Prefs>().Store().Generation();
        if (free) {
            Wheel()->StartSpinningFreeAds();
            Wheel()->SpinningCallBackAfterWatchVideoAds();
        } else {
            Tap(PaidButton());
        }
        ASSERT_TRUE(Wheel()->IsSpinning());
        EXPECT_EQ(engine.Get<Prefs>().Store().Generation(), saves + 1) << "one save";
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), c.goldAfterStart);
        EXPECT_EQ(DiskInt(SaveKeys::SpinUnderWay), c.slice + 1);

        // The game ends here: the next one starts on the folder as it is.
        const std::filesystem::path next = root / "next";
        std::filesystem::remove_all(next);
        std::filesystem::copy(SaveFolder(), next);
        Load("Empty");
        ASSERT_EQ(DiskInt(SaveKeys::SpinUnderWay), -999) << "a spin that lands clears it";
        engine.Get<Prefs>().Open(next.string());
        SpinWheel::cutShortSettled() = false;  // a new game
        ClearCapturedLog();
        Load("WheelBench");
        Step();
        EXPECT_EQ(Saved::Gold(), c.goldAfterNextStart);
        EXPECT_FALSE(Saved::HasKey(SaveKeys::SpinUnderWay));
        EXPECT_EQ(Results(), std::vector<std::string>{std::to_string(c.slice + 1)});
        SavedStore disk(next.string());
        disk.Load();
        EXPECT_EQ(disk.GetInt(SaveKeys::GOLD), c.goldAfterNextStart);
        EXPECT_FALSE(disk.HasKey(SaveKeys::SpinUnderWay));
        // Once only, in this game or the next.
        Load("Empty");
        Load("WheelBench");
        SpinWheel::cutShortSettled() = false;
        Load("Empty");
        Load("WheelBench");
        Step();
        EXPECT_EQ(Saved::Gold(), c.goldAfterNextStart);
        EXPECT_EQ(Results().size(), 1u);
        Load("Empty");
        engine.Get<Prefs>().Open(SaveFolder().string());
    }
}

// As the home screen's CloseSpinWheel: switches the panel off.
struct TestPanelCloser : Behaviour {
    // Filled from the scene's "panel" entry through Fields; Methods lets the click relay call
    // Close by name.
    Ref<GameObject> panel;
    int closes = 0;
    void Fields(FieldVisitor& v) override { v("panel", panel); }
    void Methods(MethodTable& m) override { m.Add("Close", &TestPanelCloser::Close); }
    void Close() {
        ++closes;
        if (panel) panel->SetActive(false);
    }
};

TEST_F(WheelPanel, TheSceneSaysWhatTheCloseButtonDoesAndAClosePaysTheSpin) {
    // Registered before the load, because the scene below names this type.
    Types::Register<TestPanelCloser>("TestPanelCloser");
    Saved::SetGold(1000);
    // The scene gives the panel's ClickRelay its target, so the closing is done by the scene's own
    // object. The two refer to each other by path: Home to the panel, and the panel's relay to
    // Home.
    LoadObjectsFromString(engine, R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"template": "fx_player"},
      {"name": "Home", "components": [{"type": "TestPanelCloser", "panel": "/SpinWheelPanel"}]},
      {"template": "prize_wheel_panel", "active": true, "components": [
        {"type": "ClickRelay", "onClick": [{"target": "/Home:TestPanelCloser", "method": "Close"}]}]}]})",
                          "home.json");
    Step();
    ClearCapturedLog();
    auto* closer = Obj("/Home")->GetComponent<TestPanelCloser>();
    OnlySlice(4);
    Tap(PaidButton());
    Run(1.0, 0.05);
    ASSERT_TRUE(Wheel()->IsSpinning());
    // The tap goes from the close button through the relay to Close(), which switches the panel
    // off in the middle of a spin.
    Tap(Obj("/SpinWheelPanel/Frame/btn_CloseWheel")->GetComponent<Button>());
    EXPECT_EQ(closer->closes, 1);
    EXPECT_FALSE(Panel()->activeSelf());
    // 1000 less the price of 100 plus the 1000 of slice 4, paid although the wheel never finished
    // its turn.
    EXPECT_EQ(Saved::Gold(), 1900);
    EXPECT_EQ(Results(), std::vector<std::string>{"5"});
    EXPECT_TRUE(PaidButton()->interactable);
}

}  // namespace
}  // namespace pg::test
