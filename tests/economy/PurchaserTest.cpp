// The coin store over the in-app store: each pack pays its gold once, a
// purchase delivered again pays nothing more, failures only log their
// lines, a product the game does not sell is left with the store, and the
// test store's ledger carries what was not answered into the next launch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "economy/ShopCoinRewardUI.h"
#include "platform/ui/Button.h"

namespace pg::test {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// The final dot is part of the identifier; the same text without it is treated as an unknown
// product.
constexpr const char* kPack5000 = "plumeguard_5000coins.";

// The shop opened on a scripted store that has reported itself initialised.
struct ScriptedShop : StoreFixture {
    ScriptedStore* store = nullptr;
    void SetUp() override {
        StoreFixture::SetUp();
        // The scripted store goes in before the shop opens, because the shop starts whichever
        // store is installed. Two frames then cover the start and the report that it succeeded,
        // which the assertion makes sure of for every test.
        store = &UseScriptedStore();
        OpenShop();
        Frames(kFrame * 2);
        ASSERT_TRUE(Logged("OnInitialized: PASS"));
    }
};

TEST_F(ScriptedShop, APurchaseDeliveredTwicePaysOnceAndIsAnsweredCompleteBothTimes) {
    struct Case {
        const char* what;
        bool sameFrame;  // the second delivery arrives before the first is answered
    };
    for (const Case c : {Case{"the next frame", false}, Case{"the same frame", true}}) {
        SCOPED_TRACE(c.what);
        // Starting from 100 shows that the pack is added to the balance and does not replace it.
        Saved::SetGold(100);
        store->answers.clear();
        // The case's name is part of the transaction id, so the second round is a new purchase and
        // is not taken for the one already granted in the first.
        const std::string t = std::string("T-") + c.what;
        store->Deliver(t, kPack5000);
        // Without this frame both deliveries wait together, so the repeat has to be recognised
        // within a single batch, before the first has been answered.
        if (!c.sameFrame) Frames(kFrame);
        store->Deliver(t, kPack5000);
        Frames(kFrame);
        EXPECT_EQ(Saved::Gold(), 5100);
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), 5100) << "the credit was saved";
        // The repeat is answered complete although it pays nothing; an answer of pending would
        // leave the store holding it and delivering it again.
        EXPECT_EQ(store->answers, (Names{t + " complete", t + " complete"}));
    }
}

// The record holds ids that were granted and that the store still lists as pending. That is enough
// to stop a second payment, and it keeps the record from growing with every purchase.
TEST_F(ScriptedShop, TheGrantedRecordKeepsOnlyWhatTheStoreStillHoldsPending) {
    store->Deliver("T1", kPack5000);
    Frames(kFrame);
    store->Deliver("T2", Purchaser::PRODUCT_12000_COINS);
    // The store has not taken T2's answer yet when the game looks, and an
    // older one it never completed is still with it.
    store->pending.insert("T0");
    Frames(kFrame);
    EXPECT_EQ(Saved::GetString(SaveKeys::GrantedPurchases), "T2")
        << "T1 was completed, so it cannot come back; T0 was never granted";
    // Both packs were paid, 5000 + 12000, although only T2 is left in the record.
    EXPECT_EQ(Saved::Gold(), 17000);
}

TEST_F(ScriptedShop, AnIdentifierThatIsNotExactlyAPacksPaysNothingAndIsLeftPending) {
    // The variants lack the dot, change the case, start with a space or carry a second dot. Each
    // must fail, so the match is exact, with no trimming or folding.
    for (const char* id : {"plumeguard_5000coins", "PLUMEGUARD_5000COINS.", "plumeguard_5000Coins.",
                           " plumeguard_5000coins.", "plumeguard_5000coins.."}) {
        SCOPED_TRACE(id);
        ClearCapturedLog();
        store->answers.clear();
        store->Deliver(std::string("T") + id, id);
        Frames(kFrame);
        EXPECT_EQ(Saved::Gold(), 0);
        // Answering pending keeps the transaction with the store, so a purchase the game cannot
        // place is not used up.
        EXPECT_EQ(store->answers, (Names{std::string("T") + id + " pending"}));
        EXPECT_TRUE(Logged("ProcessPurchase: FAIL. Unrecognized product: '" + std::string(id) +
                           "'; left pending"));
    }
    // An unknown product must not enter the record, or a later delivery of the same transaction
    // would count as already paid.
    EXPECT_EQ(Saved::GetString(SaveKeys::GrantedPurchases), "");
}

TEST_F(ScriptedShop, ABuyWhileOneIsUnderWayIsRefusedUntilTheStoreAnswers) {
    Shop()->Buy5000Coins();
    Shop()->Buy12000Coins();
    // The second request is stopped in the shop and never reaches the store, so just one purchase
    // has been started.
    EXPECT_EQ(store->started, (Names{kPack5000}));
    EXPECT_TRUE(Logged("BuyProductID: FAIL. A purchase is already in progress"));
    store->Fail(kPack5000, PurchaseFailureReason::UserCancelled);
    Frames(kFrame);
    Shop()->Buy12000Coins();
    EXPECT_EQ(store->started, (Names{kPack5000, Purchaser::PRODUCT_12000_COINS}))
        << "a failure ends the purchase under way";
    // The 12000 pack is still under way from the call above. Its delivery is what frees the shop
    // for the next purchase, the third to be started.
    store->Deliver("T1", Purchaser::PRODUCT_12000_COINS);
    Frames(kFrame);
    Shop()->Buy5000Coins();
    EXPECT_EQ(store->started.size(), 3u) << "so does the delivery";
}

// The shop on the desktop's test store, its ledger in the save folder.
struct TestStoreShop : StoreFixture {};

TEST_F(TestStoreShop, EachPackPaysItsGoldOnceItsCheckoutIsBought) {
    struct Case {
        void (Purchaser::*buy)();
        const char* id;
        int gold;
    };
    // The identifiers are written out here and not taken from the Purchaser's constants, so a
    // changed constant fails the test.
    const Case cases[] = {
        {&Purchaser::Buy5000Coins, "plumeguard_5000coins.", 5000},
        {&Purchaser::Buy12000Coins, "plumeguard_12000coins.", 12000},
        {&Purchaser::Buy30000Coins, "plumeguard_30000coins.", 30000},
        {&Purchaser::Buy60000Coins, "plumeguard_60000coins.", 60000},
        {&Purchaser::Buy130000Coins, "plumeguard_130000coins.", 130000},
        {&Purchaser::Buy350000Coins, "plumeguard_350000coins.", 350000},
    };
    TestStore& test = UseTestStore();
    OpenShop();
    Frames(kFrame * 2);  // started, then told the store is up
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each pack must log its own purchase line, so the lines of the previous one are cleared
        // first.
        ClearCapturedLog();
        (Shop()->*c.buy)();
        EXPECT_TRUE(Logged(std::string("Purchasing product asychronously: '") + c.id + "'"));
        ASSERT_TRUE(Store().Covering());
        EXPECT_EQ(Store().View()->productId, c.id);
        // A single frame is shorter than the test store's automatic answer, so the checkout is
        // still open and the balance must not have moved.
        Frames(kFrame);
        EXPECT_EQ(Saved::Gold(), expected) << "nothing is paid at the button";
        // The argument is a length of time: the wait for the automatic answer plus one frame for
        // the delivery. The balance then runs 5000, 17000, 47000, 107000, 237000, 587000.
        Frames(TestStore::kAutoAnswerSeconds + kFrame);
        expected += c.gold;
        EXPECT_FALSE(Store().Covering());
        EXPECT_EQ(Saved::Gold(), expected);
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), expected);
        EXPECT_EQ(Shop()->GoldText->text, std::to_string(expected));
        ASSERT_FALSE(test.Ledger().empty());
        EXPECT_EQ(test.Ledger().back().product, c.id);
        EXPECT_TRUE(test.Ledger().back().complete);
    }
    // Read back from the disk, so completion has to have been written and not just noted in
    // memory.
    for (const auto& [id, entry] : DiskLedger()) EXPECT_TRUE(entry.ends_with(" complete")) << id;
    EXPECT_EQ(DiskLedger().size(), 6u);
}

TEST_F(TestStoreShop, ACancelledOrDeclinedCheckoutPaysNothingAndLogsItsReason) {
    struct Case {
        TestStore::Mode mode;
        const char* line;
    };
    for (const Case& c : {Case{TestStore::Mode::Cancel,
                               "OnPurchaseFailed: FAIL. Product: 'plumeguard_5000coins.', "
                               "PurchaseFailureReason: UserCancelled"},
                          Case{TestStore::Mode::Decline,
                               "OnPurchaseFailed: FAIL. Product: "
                               "'plumeguard_5000coins.', PurchaseFailureReason: "
                               "PaymentDeclined"}}) {
        SCOPED_TRACE(TestStore::ModeName(c.mode));
        ClearCapturedLog();
        UseTestStore(c.mode);
        // Both are reached through the class and outlive a shop, so without clearing them the
        // second round would still refer to the first round's store.
        Purchaser::m_StoreController() = nullptr;  // the new store starts afresh
        Purchaser::m_StoreExtensionProvider() = nullptr;
        OpenShop();
        Frames(kFrame * 2);
        Shop()->Buy5000Coins();
        Frames(TestStore::kAutoAnswerSeconds + kFrame * 2);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(Saved::Gold(), 0);
        EXPECT_TRUE(DiskLedger().empty()) << "no transaction was made";
        // The shop is removed, and a frame run, so the next round's Obj("/Shop") cannot find the
        // old one.
        engine.Destroy(Obj("/Shop"));
        Step();
    }
}

TEST_F(TestStoreShop, AStoreThatDoesNotStartLeavesEveryButtonToItsFailureLine) {
    UseTestStore(TestStore::Mode::Uninitialised);
    OpenShop();
    Shop()->Buy5000Coins();  // before the shop has started
    // The whole log is compared, so the refused button may write this line and nothing else.
    EXPECT_EQ(CapturedLog(), (Names{"BuyProductID FAIL. Not initialized."}));
    Frames(kFrame * 2);
    EXPECT_TRUE(Logged("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    ClearCapturedLog();
    Shop()->Buy350000Coins();
    Shop()->RestorePurchases();
    // Long enough for a checkout to have been answered, had one been opened by mistake.
    Frames(TestStore::kAutoAnswerSeconds + kFrame);
    EXPECT_EQ(CapturedLog(), (Names{"BuyProductID FAIL. Not initialized.",
                                    "RestorePurchases FAIL. Not initialized."}));
    EXPECT_FALSE(Store().Covering());
    EXPECT_EQ(Saved::Gold(), 0);
}

TEST_F(TestStoreShop, PendingTransactionsOfTheLedgerArePaidAtTheNextLaunch) {
    // The ledger is written before the store is installed, because the store reads it when it
    // starts.
    WriteLedger(R"({"transactions": [
        {"id": "TS-old", "product": "plumeguard_5000coins.", "state": "complete"},
        {"id": "TS-a", "product": "plumeguard_12000coins.", "state": "pending"},
        {"id": "TS-b", "product": "plumeguard_30000coins.", "state": "pending"}]})");
    UseTestStore();
    OpenShop();
    Frames(kFrame * 2);
    // Only the two pending entries are paid, 12000 + 30000; the one already complete is not
    // delivered again.
    EXPECT_EQ(Saved::Gold(), 42000);
    EXPECT_EQ(DiskLedger(),
              (std::map<std::string, std::string>{{"TS-old", "plumeguard_5000coins. complete"},
                                                  {"TS-a", "plumeguard_12000coins. complete"},
                                                  {"TS-b", "plumeguard_30000coins. complete"}}));
}

// Thousands left pending (a store that could not mark them complete for a
// long while): granted in one batch, the credits and their record in one
// save of the saved store, and the ledger marks them all complete in one
// write, not one of each per purchase.
TEST_F(TestStoreShop, ManyPendingPurchasesAreGrantedInOneBatch) {
    // Odd numbers are the 5000 pack and even ones the 12000 pack, 1500 of each, which comes to
    // 25,500,000 in all.
    constexpr int kPending = 3000;
    std::string ledger = R"({"transactions": [)";
    for (int i = 0; i < kPending; ++i) {
        ledger += i ? "," : "";
        ledger += R"({"id": "TS-)" + std::to_string(i) + R"(", "product": ")" +
                  (i % 2 ? "plumeguard_5000coins." : "plumeguard_12000coins.") +
                  R"(", "state": "pending"})";
    }
    WriteLedger(ledger + "]}");
    // One was granted before the last game ended: it is not paid again.
    Saved::SetString(SaveKeys::GrantedPurchases, "TS-1");
    // TS-1 is an odd number and so a 5000 pack. Starting with its gold already in the balance
    // makes the final sum the same as paying all 3000 exactly once.
    Saved::SetGold(5000);
    Saved::Save();
    // Taken after the setup's own save, so the difference checked below counts only the saves made
    // while granting.
    const std::uint64_t saves = engine.Get<Prefs>().Store().Generation();
    FlakyLedgerFiles files;
    TestStore& store = UseTestStore(TestStore::Mode::Normal, files);
    OpenShop();
    Frames(kFrame * 2);

    EXPECT_EQ(Saved::Gold(), kPending / 2 * (5000 + 12000));
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), kPending / 2 * (5000 + 12000));
    EXPECT_EQ(engine.Get<Prefs>().Store().Generation(), saves + 1) << "one save";
    EXPECT_EQ(files.created, 1) << "one write of the ledger";
    EXPECT_TRUE(store.PendingTransactions().empty());
    for (const auto& [id, entry] : DiskLedger()) ASSERT_TRUE(entry.ends_with(" complete")) << id;
    // And a purchase after them is its own batch of one.
    Shop()->Buy5000Coins();
    Frames(TestStore::kAutoAnswerSeconds + kFrame);
    // The batch must leave the shop ready for ordinary purchases, and this one adds its 5000 on
    // top.
    EXPECT_EQ(Saved::Gold(), kPending / 2 * (5000 + 12000) + 5000);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), kPending / 2 * (5000 + 12000) + 5000);
}

TEST_F(TestStoreShop, ACreditSavedBeforeTheStoreHeardCompleteIsNotPaidAgain) {
    // As a process ended between the game's save and the ledger's write left it.
    WriteLedger(R"({"transactions": [
        {"id": "TS-a", "product": "plumeguard_12000coins.", "state": "pending"}]})");
    // The record names TS-a as paid while the ledger still calls it pending. The shop has to trust
    // its own record: it adds no gold but still answers complete, which brings the ledger into
    // line.
    Saved::SetString(SaveKeys::GrantedPurchases, "TS-a");
    Saved::SetGold(12000);
    UseTestStore();
    OpenShop();
    Frames(kFrame * 2);
    EXPECT_EQ(Saved::Gold(), 12000);
    EXPECT_EQ(DiskLedger().at("TS-a"), "plumeguard_12000coins. complete");
}

TEST_F(TestStoreShop, AProductTheGameDoesNotSellStaysPendingAndIsDeliveredAgain) {
    // The product here lacks the final dot, so it matches no pack.
    WriteLedger(R"({"transactions": [
        {"id": "TS-x", "product": "plumeguard_5000coins", "state": "pending"}]})");
    UseTestStore();
    OpenShop();
    Frames(kFrame * 2);
    const std::string line =
        "ProcessPurchase: FAIL. Unrecognized product: "
        "'plumeguard_5000coins'; left pending";
    EXPECT_EQ(LogCount(line), 1);
    // An answer of pending does not end the matter: after this interval the store delivers the
    // transaction once more, and the shop logs its line again.
    Frames(TestStore::kRedeliverSeconds);
    EXPECT_EQ(LogCount(line), 2) << "delivered again after its answer pending";
    EXPECT_EQ(Saved::Gold(), 0);
    EXPECT_EQ(DiskLedger().at("TS-x"), "plumeguard_5000coins pending");
}

TEST_F(TestStoreShop, ALedgerThatCannotMarkAPurchaseCompleteNeverLetsItBePaidTwice) {
    FlakyLedgerFiles files;
    UseTestStore(TestStore::Mode::Normal, files);
    OpenShop();
    Frames(kFrame * 2);
    // Switched on only after the start, so what fails is the step that marks the purchase
    // complete, not the opening of the ledger.
    files.failCompletes = true;
    Shop()->Buy5000Coins();
    Frames(TestStore::kAutoAnswerSeconds + kFrame);
    ASSERT_EQ(Saved::Gold(), 5000);
    ASSERT_EQ(DiskLedger().size(), 1u);
    // The test store makes up the transaction id, so it is read back from the ledger.
    const std::string first = DiskLedger().begin()->first;
    EXPECT_EQ(DiskLedger().at(first), "plumeguard_5000coins. pending");
    // The store's own list has to agree with the disk. If it called the transaction complete, the
    // shop would drop its id from the granted record at the next grant, and a redelivery would be
    // paid again.
    EXPECT_EQ(Store().PendingTransactions(), (Names{first})) << "pending here too";
    files.failCompletes = false;
    // The next grant keeps the first one's record, and the first one, coming
    // back, pays nothing and is marked complete at last.
    Shop()->Buy12000Coins();
    // Covers the second checkout's answer, the delay before the first purchase is delivered again,
    // and two frames to deal with both.
    Frames(TestStore::kAutoAnswerSeconds + TestStore::kRedeliverSeconds + kFrame * 2);
    // 5000 + 12000; a total of 22000 would mean that the first pack was paid twice.
    EXPECT_EQ(Saved::Gold(), 17000);
    for (const auto& [id, entry] : DiskLedger()) EXPECT_TRUE(entry.ends_with(" complete")) << id;
}

TEST_F(TestStoreShop, ABrokenLedgerIsKeptAsideAndTheStoreStartsEmpty) {
    // Each with the place its fault is logged at.
    const std::pair<std::string, std::string> damaged[] = {
        {"{ not json", "store_ledger.json: line 1"},
        {R"({"transactions": [{"id": "TS-a", "product": "plumeguard_5000coins.", "state": "paid"}]})",
         "store_ledger.json: /transactions/0/state: expected one of pending, complete"},
        {R"({"transactions": {"id": "TS-a"}})",
         "store_ledger.json: /transactions: expected an array"},
        {R"([])", "store_ledger.json: expected an object"},
        {R"({"transactions": [{"id": "", "product": "plumeguard_5000coins.", "state": "pending"}]})",
         "store_ledger.json: /transactions/0/id: expected a transaction id"},
        {R"({"transactions": [{"id": "TS-b", "state": "pending"}]})",
         "store_ledger.json: /transactions/0: missing key 'product'"},
    };
    std::vector<std::string> broken;
    // Only the texts are copied; the expected log fragments stay in the pairs and are looked up by
    // the same index below.
    for (const auto& d : damaged) broken.push_back(d.first);
    // Each damaged ledger is kept aside under a number of its own: an
    // earlier one, which may hold a purchase still owed, is never replaced.
    for (size_t i = 0; i < std::size(broken); ++i) {
        const std::string& text = broken[i];
        SCOPED_TRACE(text);
        WriteLedger(text);
        ClearCapturedLog();
        Saved::SetGold(0);
        TestStore& test = UseTestStore();
        // Cleared because they outlive the shop destroyed at the end of each round, and the new
        // store has to be started from nothing.
        Purchaser::m_StoreController() = nullptr;
        Purchaser::m_StoreExtensionProvider() = nullptr;
        OpenShop();
        Frames(kFrame * 2);
        // All files put aside so far are read again in each round, numbered from 1: the third
        // round checks numbers 1 to 3. A later fault that overwrote an earlier file would show at
        // once.
        for (size_t k = 0; k <= i; ++k) {
            std::ifstream aside(SaveFolder() / TestStore::BrokenName(static_cast<int>(k) + 1));
            std::stringstream kept;
            kept << aside.rdbuf();
            EXPECT_EQ(kept.str(), broken[k]) << "kept aside as number " << k + 1;
        }
        const std::string& fault = damaged[i].second;
        // One single line has to name the ledger, say that it was kept aside and give the place of
        // the fault, so fragments spread over several lines do not count.
        EXPECT_TRUE(std::any_of(CapturedLog().begin(), CapturedLog().end(),
                                [&](const auto& l) {
                                    return l.find("the ledger") != std::string::npos &&
                                           l.find("kept aside") != std::string::npos &&
                                           l.find(fault) != std::string::npos;
                                }))
            << "the log names " << fault;
        EXPECT_TRUE(test.Ledger().empty());
        Shop()->Buy5000Coins();
        Frames(TestStore::kAutoAnswerSeconds + kFrame);
        EXPECT_EQ(Saved::Gold(), 5000) << "the store works on";
        // The new ledger holds just this purchase, with nothing carried over from the damaged
        // text.
        EXPECT_EQ(DiskLedger().size(), 1u);
        engine.Destroy(Obj("/Shop"));
        Step();
    }
}

TEST_F(TestStoreShop, ALinkInPlaceOfTheLedgerIsMovedAsideNotFollowed) {
    const fs::path target = root / "elsewhere.json";
    // The target is a valid, empty ledger, so its content gives no cause for rejection; being a
    // link is the only reason to move it aside.
    std::ofstream(target) << R"({"transactions": []})";
    fs::create_symlink(target, LedgerPath());
    UseTestStore();
    OpenShop();
    Frames(kFrame * 2);  // started, then told the store is up
    Shop()->Buy5000Coins();
    Frames(TestStore::kAutoAnswerSeconds + kFrame);
    EXPECT_TRUE(fs::is_symlink(SaveFolder() / TestStore::BrokenName(1)));
    // The purchase has been recorded in a new file under the ledger's name, while the link itself
    // now has the put-aside name.
    EXPECT_FALSE(fs::is_symlink(LedgerPath()));
    std::ifstream in(target);
    std::stringstream left;
    left << in.rdbuf();
    EXPECT_EQ(left.str(), R"({"transactions": []})") << "the link's target is untouched";
    EXPECT_EQ(Saved::Gold(), 5000);
}

TEST_F(TestStoreShop, APurchaseFinishedWhileTheShopIsGoneIsPaidWhenAShopStartsAgain) {
    UseTestStore();
    OpenShop();
    Frames(kFrame * 2);  // started, then told the store is up
    Shop()->Buy5000Coins();
    // The shop goes while the checkout is still open, so the store finishes the purchase with
    // nobody listening.
    engine.Destroy(Obj("/Shop"));
    Frames(TestStore::kAutoAnswerSeconds + kFrame);
    EXPECT_EQ(Saved::Gold(), 0);
    EXPECT_EQ(Store().Queued(), 1u) << "the report waits for a listener";
    // The new shop becomes the listener, receives the waiting report and pays it, although the
    // purchase was begun by the destroyed one.
    OpenShop();
    Frames(kFrame * 2);
    EXPECT_EQ(Saved::Gold(), 5000);
}

// On the home screen the store hears through a Purchaser that only starts
// it; the coin store that is up still confirms the pack it paid.
TEST_F(TestStoreShop, TheOpenCoinStoreConfirmsAPackThoughAnotherPurchaserHeardIt) {
    UseTestStore();
    LoadObjectsFromString(
        engine,
        R"({"objects": [{"name": "StoreStart", "components": [{"type": "Purchaser"}]},
                                          {"template": "coin_store_panel"}]})",
        "home");
    Frames(kFrame * 2);
    // Makes sure that the plain Purchaser is the active instance; if the panel's own had taken
    // that place, the test would not cover a purchase heard by another.
    ASSERT_EQ(Purchaser::Instance().Get(), Obj("/StoreStart")->GetComponent<Purchaser>());
    Obj("/CoinStorePanel")->SetActive(true);
    Frames(kFrame * 2);
    Obj("/CoinStorePanel/Frame/btn_Buy12000")->GetComponent<Button>()->Click();
    Frames(TestStore::kAutoAnswerSeconds + kFrame * 2);
    EXPECT_EQ(Saved::Gold(), 12000);
    EXPECT_TRUE(Shown("/CoinStorePanel/Bought/Card"));
    EXPECT_EQ(Label("/CoinStorePanel/Bought/Card/Label")->text, "+12000 GOLD\nTHANK YOU!");
}

}  // namespace
}  // namespace pg::test

namespace pg::test {
namespace {

// The coin store's template as a scene places it, opened by a shop button.
TEST_F(TestStoreShop, TheCoinStorePanelSellsEachPackFromItsButtonAndClosesByItsOwn) {
    UseTestStore();
    LoadObjectsFromString(engine, R"({"objects": [{"template": "coin_store_panel"}]})", "home");
    ASSERT_FALSE(Shown("/CoinStorePanel")) << "it opens inactive";
    ASSERT_TRUE(Obj("/CoinStorePanel/Frame/ShopFreeCoinsSlot"));
    ASSERT_TRUE(Obj("/CoinStorePanel/Frame/ShopFreeCoinsSlot/ShopFreeCoins"));
    EXPECT_EQ(Obj("/CoinStorePanel/Frame/ShopFreeCoinsSlot/ShopFreeCoins")
                  ->GetComponent<ShopCoinRewardUI>()
                  ->rewardUI.Get(),
              Obj("/CoinStorePanel/RewardPopup"))
        << "the store's free coins show their reward on the store's own pop-up";
    // An uneven start of 7 shows that the label reads the saved balance when the panel opens and
    // that packs add to it: the first gives 5007.
    Saved::SetGold(7);
    Obj("/CoinStorePanel")->SetActive(true);
    Frames(kFrame * 2);
    EXPECT_EQ(Label("/CoinStorePanel/Frame/Balance/GoldText")->text, "7");
    const std::pair<const char*, int> packs[] = {
        {"btn_Buy5000", 5000},   {"btn_Buy12000", 12000},   {"btn_Buy30000", 30000},
        {"btn_Buy60000", 60000}, {"btn_Buy130000", 130000}, {"btn_Buy350000", 350000}};
    int gold = 7;
    for (const auto& [button, pack] : packs) {
        SCOPED_TRACE(button);
        Obj(std::string("/CoinStorePanel/Frame/") + button)->GetComponent<Button>()->Click();
        ASSERT_TRUE(Store().Covering());
        // The frames beyond the automatic answer let the balance label and the card catch up with
        // the credit.
        Frames(TestStore::kAutoAnswerSeconds + kFrame * 2);
        gold += pack;
        EXPECT_EQ(Saved::Gold(), gold);
        EXPECT_EQ(Label("/CoinStorePanel/Frame/Balance/GoldText")->text, std::to_string(gold));
        EXPECT_TRUE(Shown("/CoinStorePanel/Bought/Card")) << "the purchase is confirmed";
        EXPECT_EQ(Label("/CoinStorePanel/Bought/Card/Label")->text,
                  "+" + std::to_string(pack) + " GOLD\nTHANK YOU!");
    }
    // The argument is seconds, not a number of frames, so this waits out the time for which the
    // card stays up.
    Frames(3);
    EXPECT_FALSE(Shown("/CoinStorePanel/Bought/Card")) << "and the card goes by itself";
    Obj("/CoinStorePanel/Frame/btn_Close")->GetComponent<Button>()->Click();
    EXPECT_FALSE(Shown("/CoinStorePanel"));
}

// The store screen's restore button: before the store is up it logs its
// failure line; once it is up the test store has nothing to restore, and
// nothing changes.
TEST_F(TestStoreShop, TheCoinStorePanelsRestoreButtonLogsAsTheStoreStands) {
    for (const auto mode : {TestStore::Mode::Uninitialised, TestStore::Mode::Normal}) {
        SCOPED_TRACE(TestStore::ModeName(mode));
        UseTestStore(mode);
        // Without this the second round would start with whatever the first round's store had left
        // behind.
        Purchaser::m_StoreController() = nullptr;
        Purchaser::m_StoreExtensionProvider() = nullptr;
        // The template is inactive by itself, so it is switched on here for its Purchaser to start
        // without a shop button.
        LoadObjectsFromString(
            engine, R"({"objects": [{"template": "coin_store_panel", "active": true}]})", "shop");
        Frames(kFrame * 2);
        Saved::SetGold(40);
        // Cleared after the start, so only lines written by the restore button are counted.
        ClearCapturedLog();
        Obj("/CoinStorePanel/Frame/btn_Restore")->GetComponent<Button>()->Click();
        Frames(kFrame * 2);
        EXPECT_EQ(LogCount("RestorePurchases FAIL. Not initialized."),
                  mode == TestStore::Mode::Uninitialised ? 1 : 0);
        EXPECT_EQ(Saved::Gold(), 40);
        EXPECT_FALSE(Store().Covering());
        // Removed before the next round so that the paths above lead to the new panel and not to
        // this one.
        engine.Destroy(Obj("/CoinStorePanel"));
        Step();
    }
}

}  // namespace
}  // namespace pg::test
