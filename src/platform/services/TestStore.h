#pragma once
// The desktop's in-app store: a local test store. It sells what its
// catalogue (assets/store/catalogue.json) lists, shows a checkout for each
// purchase and keeps a ledger of its transactions in the save folder
// (kLedgerName; in memory when there is no folder). A bought transaction is
// written to the ledger as pending before the game hears of it, and stays
// pending until the game answers complete; every pending one is delivered
// again when the store starts (the next launch) and kRedeliverSeconds after
// an answer Pending. A ledger that cannot be read is moved aside under the
// first free numbered name (BrokenName: store_ledger.broken-1.json, -2 ...,
// so an earlier one kept aside stays), logged, and the store starts with an
// empty one.
//
// Transaction ids are drawn at random, so an id the game remembers never
// comes back for another purchase, even after a ledger was lost; a run
// that must repeat itself (a recorded simulator run and its replay) keeps
// its ledger in memory and draws its ids from a seed instead.
//
// Headless runs have nobody at the checkout: with an answer delay given,
// the store answers it by itself that many real seconds after it came up,
// as the mode says.
//
// A tester picks how the store behaves (the --store option):
//   normal         a checkout answered Buy pays;
//   decline        every checkout fails with PaymentDeclined;
//   cancel         the checkout is answered Cancel (UserCancelled);
//   uninitialised  the store never starts (PurchasingUnavailable).
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/InAppStore.h"
#include "platform/store/FileSystem.h"

namespace pg {

class TestStore final : public StoreBackend {
  public:
    enum class Mode : int32_t { Normal, Decline, Cancel, Uninitialised };
    static constexpr const char* kModeNames = "normal, decline, cancel, uninitialised";
    static constexpr const char* kLedgerName = "store_ledger.json";
    // Damaged ledgers kept aside, numbered from 1; at most kMaxKeptAside.
    static std::string BrokenName(int n);
    static constexpr int kMaxKeptAside = 1000;
    static constexpr const char* kCatalogue = "store/catalogue.json";
    static constexpr double kRedeliverSeconds = 1;
    static constexpr double kAutoAnswerSeconds = 0.5;
    // Completed transactions kept in the ledger; the oldest go first.
    static constexpr size_t kKeptComplete = 1000;
    static constexpr std::string_view kNotice = "TEST STORE - no money is taken";

    static bool ParseMode(std::string_view name, Mode& out);
    static const char* ModeName(Mode mode);

    // autoAnswerSeconds < 0: a person answers the checkout.
    explicit TestStore(Mode mode = Mode::Normal, double autoAnswerSeconds = kAutoAnswerSeconds,
                       FileSystem& fs = RealFileSystem::Instance());
    Mode mode() const { return mode_; }
    // For runs that must repeat exactly: the ledger starts empty and stays
    // in memory, and transaction ids follow `seed`. Before Initialize.
    void RepeatFrom(uint64_t seed);

    void Initialize(const std::vector<ProductDefinition>& wanted) override;
    void Purchase(const std::string& storeSpecificId) override;
    void Finish(const std::string& transactionId) override;
    // Marks them all complete in one write of the ledger.
    void FinishAll(const std::vector<std::string>& transactionIds) override;
    void Defer(const std::string& transactionId) override;
    std::vector<std::string> PendingTransactions() const override;
    void Tick(double seconds) override;
    const CheckoutView* View() const override { return up_ ? &view_ : nullptr; }
    void ViewBuy() override;
    void ViewCancel() override;

    struct Transaction {
        std::string id;
        std::string product;
        bool complete = false;
    };
    const std::vector<Transaction>& Ledger() const { return ledger_; }
    // Where the ledger is kept; empty in memory.
    const std::string& LedgerPath() const { return path_; }

  private:
    enum class Delivery : uint8_t { None, Awaiting, Deferred };
    struct Outstanding {
        std::string id;
        Delivery state = Delivery::None;
        double at = 0;  // a deferred one is delivered again then
    };
    void LoadLedger();
    bool WriteLedger();
    void Deliver(const std::string& transactionId);
    void Deliver(const Transaction& t);
    void CloseCheckout(bool buy);
    std::string NewTransactionId();
    const StoreItem* Item(std::string_view storeSpecificId) const;
    Outstanding* FindOutstanding(const std::string& id);

    Mode mode_;
    double autoAnswer_;
    FileSystem& fs_;
    std::string path_;
    std::vector<StoreItem> catalogue_;
    std::vector<Transaction> ledger_;
    std::vector<Outstanding> outstanding_;
    double clock_ = 0;
    bool started_ = false;
    bool repeatable_ = false;
    std::mt19937_64 ids_;
    CheckoutView view_;
    bool up_ = false;
    double upAt_ = 0;
};

}  // namespace pg
