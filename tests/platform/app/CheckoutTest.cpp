// The test store's checkout in a running game: it holds the game while it
// is up, answers to its own buttons and the back key, keeps every input
// from the game, and its outcome reaches the listener at the service-event
// step of the frame it closed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CheckoutOverlay.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/InAppStore.h"
#include "platform/services/TestStore.h"

namespace pg {
namespace {

// The trailing dot is part of the id. It comes back in each line the listener writes about the
// pack, so the expected strings carry it too.
constexpr const char* kPack = "plumeguard_5000coins.";

// Turns each store callback into one line of text, so a test can compare the outcomes and their
// order in a single check. Purchases are answered Complete unless a test sets `answer` first;
// Pending leaves the transaction open.
struct Heard final : IStoreListener {
    std::vector<std::string> lines;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Not owned. It is null until the first delivery, so a test reads it only after asserting that
    // a "purchased" line arrived.
    Product* last = nullptr;
    void OnInitialized(IStoreController*, IExtensionProvider*) override {
        lines.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        lines.push_back(std::string("initialize failed ") + ReasonName(r));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        lines.push_back("purchased " + e.purchasedProduct->definition.id);
        last = e.purchasedProduct;
        return answer;
    }
    void OnPurchaseFailed(Product* p, PurchaseFailureReason r) override {
        lines.push_back("failed " + p->definition.id + " " + ReasonName(r));
    }
};

// The members depend on their order: the runtime is built on the back end, and `store` refers into
// the runtime's engine, so moving either one up would bind to something not yet constructed.
struct CheckoutRuntime : ::testing::Test {
    HeadlessBackend backend{720, 1280};
    Runtime runtime{backend};
    InAppStore& store = runtime.engine().Get<InAppStore>();
    Heard heard;
    // An eighth of a second is exact in binary, so adding frames up or dividing seconds by this
    // gives no rounding drift.
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        Assets::SetRoots({std::string(PG_TEST_DIR) + "/platform/app/fixtures", PG_ASSETS_DIR});
        runtime.Boot("Adverts");
    }
    // Installs a fresh test store and runs one frame, because the listener hears the result of
    // Initialize only when a frame delivers it. With the default negative `autoAnswer` the
    // checkout waits for a tap or the back key for as long as it takes.
    void Start(TestStore::Mode mode, double autoAnswer = -1) {
        store.SetBackend(std::make_unique<TestStore>(mode, autoAnswer));
        store.Initialize(&heard, {{kPack, kPack}});
        Frame();
    }
    void Frame() { runtime.Frame(kFrame); }
    // Rectangles are measured from the top of the output and pointer positions from the bottom,
    // hence the flip: a rectangle with y 600 and h 80 has its middle 640 down, which is pointer y
    // 1280 - 640 = 640.
    glm::vec2 Centre(const ClipRect& r) const {
        return {r.x + r.w / 2.0f, 1280 - (r.y + r.h / 2.0f)};
    }
};

// Each case buys the same pack in the same runtime with a new store, so a checkout that failed to
// close or to release the game would also spoil the case after it.
TEST_F(CheckoutRuntime, TheCheckoutHoldsTheGameAndIsAnsweredByItsButtonsOrTheBackKey) {
    struct Case {
        const char* what;
        int answer;  // 0 tap Buy, 1 tap Cancel, 2 the back key
        TestStore::Mode mode;
        const char* outcome;
    };
    const Case cases[] = {
        {"buy", 0, TestStore::Mode::Normal, "purchased plumeguard_5000coins."},
        {"cancel", 1, TestStore::Mode::Normal, "failed plumeguard_5000coins. UserCancelled"},
        {"back key", 2, TestStore::Mode::Normal, "failed plumeguard_5000coins. UserCancelled"},
        {"buy, declined", 0, TestStore::Mode::Decline,
         "failed plumeguard_5000coins. PaymentDeclined"},
        {"buy, cancel mode", 0, TestStore::Mode::Cancel,
         "failed plumeguard_5000coins. UserCancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.lines.clear();
        Start(c.mode);
        ASSERT_EQ(heard.lines, (std::vector<std::string>{"initialized"}));
        heard.lines.clear();
        store.InitiatePurchase(kPack);
        ASSERT_TRUE(store.Covering());
        EXPECT_EQ(store.View()->notice, TestStore::kNotice);
        // Read once the checkout is up: from here the count must stand still until the answer.
        const uint64_t frames = runtime.engine().time.frameCount;
        // A tap beside the buttons does nothing, and nothing reaches the game.
        backend.PointerDown({360, 1000});
        backend.PointerUp({360, 1000});
        // Ten frames are 1.25 s, longer than the six frames within which an automatic answer
        // arrives in the tests below.
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_TRUE(store.Covering()) << "nobody answered; no answer comes by itself";
        EXPECT_TRUE(runtime.Held());
        EXPECT_EQ(runtime.engine().time.frameCount, frames) << "no frame of the game ran";
        EXPECT_TRUE(heard.lines.empty());
        const ScreenState& screen = CurrentScreen();
        if (c.answer == 2) {
            backend.Back();
        } else {
            const glm::vec2 at = Centre(c.answer == 0 ? CheckoutOverlay::BuyRect(screen)
                                                      : CheckoutOverlay::CancelRect(screen));
            backend.PointerDown(at);
            backend.PointerUp(at);
        }
        // One frame has to do it all: take the answer, close the checkout, release the game and
        // deliver the outcome to the listener.
        Frame();
        EXPECT_FALSE(store.Covering());
        EXPECT_FALSE(runtime.Held());
        EXPECT_EQ(heard.lines, (std::vector<std::string>{c.outcome}));
        EXPECT_FALSE(runtime.engine().Get<Input>().GetKeyUp(KeyCode::Escape))
            << "the back key that answered the checkout is not the game's";
        // The tap's release was spent on the button, so the game must not see it in the frame it
        // resumes.
        EXPECT_FALSE(runtime.engine().Get<Input>().PointerReleased());
    }
}

// The automatic answer has to fall after the first frame (0.125 s) and within six (0.75 s), or the
// checks on either side of the loop below fail.
TEST_F(CheckoutRuntime, AHeadlessCheckoutIsAnsweredByItselfAsTheModeSays) {
    for (auto [mode, outcome] :
         {std::pair{TestStore::Mode::Normal, "purchased plumeguard_5000coins."},
          std::pair{TestStore::Mode::Cancel, "failed plumeguard_5000coins. UserCancelled"},
          std::pair{TestStore::Mode::Decline, "failed plumeguard_5000coins. PaymentDeclined"}}) {
        SCOPED_TRACE(TestStore::ModeName(mode));
        Start(mode, TestStore::kAutoAnswerSeconds);
        heard.lines.clear();
        store.InitiatePurchase(kPack);
        store.InitiatePurchase(kPack);  // one checkout at a time
        Frame();
        EXPECT_TRUE(store.Covering());
        EXPECT_TRUE(heard.lines.empty()) << "the game is held, so it hears nothing yet";
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_FALSE(store.Covering());
        // The refusal of the second purchase was queued while the first was still open, so it is
        // heard first. Both lines wait for the game to be released and then arrive in order.
        EXPECT_EQ(heard.lines,
                  (std::vector<std::string>{"failed plumeguard_5000coins. ExistingPurchasePending",
                                            outcome}));
    }
}

// The failed start is reported once, and a later purchase is still answered, with a failure,
// instead of being dropped in silence. No checkout opens, so the game is not held and one frame is
// enough to hear it.
TEST_F(CheckoutRuntime, AnUninitialisedStoreSaysSoAndSellsNothing) {
    Start(TestStore::Mode::Uninitialised);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"initialize failed PurchasingUnavailable"}));
    heard.lines.clear();
    store.InitiatePurchase(kPack);
    Frame();
    EXPECT_FALSE(store.Covering());
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"failed plumeguard_5000coins. ProductUnavailable"}));
}

// Pending means the game has not yet granted the goods. The store keeps the transaction and
// delivers it again until ConfirmPendingPurchase is called with the product.
TEST_F(CheckoutRuntime, APurchaseAnsweredPendingComesBackUntilItIsConfirmed) {
    Start(TestStore::Mode::Normal, TestStore::kAutoAnswerSeconds);
    heard.lines.clear();
    heard.answer = PurchaseProcessingResult::Pending;
    store.InitiatePurchase(kPack);
    // Six frames, 0.75 s, cover the automatic answer and the first delivery but end before a
    // second one, so exactly one line is expected.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_EQ(heard.lines, (std::vector<std::string>{"purchased plumeguard_5000coins."}));
    const std::vector<std::string> pending = store.PendingTransactions();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(heard.last->transactionID, pending[0]);
    // Redelivery after one second at 0.125 s a frame makes this eight frames.
    for (int i = 0; i < static_cast<int>(TestStore::kRedeliverSeconds / kFrame); ++i) Frame();
    EXPECT_EQ(heard.lines.size(), 2u) << "delivered again a second later";
    store.ConfirmPendingPurchase(heard.last);
    EXPECT_TRUE(store.PendingTransactions().empty());
    // Another 2.5 s, more than two redelivery periods, so a transaction that was still held would
    // show up as a third line.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(heard.lines.size(), 2u) << "a confirmed purchase is done with";
}

TEST(TestStoreModes, EveryModeIsParsedByItsNameAndNothingElseIs) {
    for (auto mode : {TestStore::Mode::Normal, TestStore::Mode::Decline, TestStore::Mode::Cancel,
                      TestStore::Mode::Uninitialised}) {
        TestStore::Mode parsed = TestStore::Mode::Normal;
        ASSERT_TRUE(TestStore::ParseMode(TestStore::ModeName(mode), parsed));
        EXPECT_EQ(parsed, mode);
    }
    TestStore::Mode parsed;
    // Names must match exactly: a capital letter, another spelling or a longer form of the word is
    // refused, not mapped to the nearest mode.
    for (const char* bad : {"", "Normal", "uninitialized", "declined"})
        EXPECT_FALSE(TestStore::ParseMode(bad, parsed)) << bad;
}

}  // namespace
}  // namespace pg
