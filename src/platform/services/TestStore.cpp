/*
 * Takes a purchase from checkout to completion against a ledger kept as JSON. Initialize reads the
 * catalogue, reports what can be sold and delivers what is still pending; a purchase then opens a
 * checkout, and closing it with Buy stores a pending transaction and delivers it. The game's
 * answer either completes the transaction or defers it to a later Tick. The ledger is the lasting
 * record, while the outstanding list holds only this run's state of each delivery. The clock that
 * Tick advances times both the automatic answer and the redelivery. RepeatFrom has to come before
 * Initialize, and Initialize before Purchase.
 */
#include "platform/services/TestStore.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <random>
#include <unordered_set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/services/Application.h"

namespace pg {
namespace {

struct ModeEntry {
    std::string_view name;
    TestStore::Mode mode;
};
constexpr std::array<ModeEntry, 4> kModes{{
    {"normal", TestStore::Mode::Normal},
    {"decline", TestStore::Mode::Decline},
    {"cancel", TestStore::Mode::Cancel},
    {"uninitialised", TestStore::Mode::Uninitialised},
}};

// Far more than a ledger of kKeptComplete transactions takes.
constexpr size_t kMaxLedgerBytes = 4 << 20;

}  // namespace

// `out` is written only on a match, so the caller's value survives an unknown name. The comparison
// is exact, case included.
bool TestStore::ParseMode(std::string_view name, Mode& out) {
    for (const ModeEntry& e : kModes) {
        if (e.name == name) {
            out = e.mode;
            return true;
        }
    }
    return false;
}

std::string TestStore::BrokenName(int n) {
    return "store_ledger.broken-" + std::to_string(n) + ".json";
}

// Handing out data() as a C string works because each name in kModes is a whole string literal and
// so ends in a NUL; a view cut from a longer string would not.
const char* TestStore::ModeName(Mode mode) {
    for (const ModeEntry& e : kModes)
        if (e.mode == mode) return e.name.data();
    return "normal";
}

TestStore::TestStore(Mode mode, double autoAnswerSeconds, FileSystem& fs)
    : mode_(mode), autoAnswer_(autoAnswerSeconds), fs_(fs) {}

// The flag has two effects: LoadLedger takes no folder, and ids come from `ids_` instead of the
// random device.
void TestStore::RepeatFrom(uint64_t seed) {
    repeatable_ = true;
    ids_.seed(seed);
}

// Unique across launches and across a ledger that was lost, so an id the
// game remembers as granted never comes back for another purchase.
std::string TestStore::NewTransactionId() {
    thread_local std::random_device device;  // not safe to share between threads
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "TS-";
    for (int i = 0; i < 4; ++i) {
        // The seeded generator yields 64 bits and the cast keeps the low 32, as many as the device
        // gives. Four words of eight digits make 32 hex digits after the prefix.
        const auto word = static_cast<uint32_t>(repeatable_ ? ids_() : device());
        // Highest four bits first, leading zeros kept, so 0x00ab12cd adds `00ab12cd` and the
        // length of an id is fixed.
        for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(word >> shift) & 0xf];
    }
    return id;
}

// The pointer leads into `catalogue_` and is good only until Initialize fills that again. Of two
// items with the same id the first is found.
const StoreItem* TestStore::Item(std::string_view storeSpecificId) const {
    for (const StoreItem& i : catalogue_)
        if (i.storeSpecificId == storeSpecificId) return &i;
    return nullptr;
}

// The pointer leads into `outstanding_`, so adding or erasing an entry there can leave it
// dangling.
TestStore::Outstanding* TestStore::FindOutstanding(const std::string& id) {
    for (Outstanding& o : outstanding_)
        if (o.id == id) return &o;
    return nullptr;
}

// Loads all or nothing: a fault in a late entry also discards the good ones before it, since a
// later write would otherwise store the partial list as the whole ledger.
void TestStore::LoadLedger() {
    ledger_.clear();
    const std::string folder = repeatable_ ? std::string() : Application::SaveFolder();
    path_ = folder.empty() ? std::string() : folder + "/" + kLedgerName;
    if (path_.empty()) return;
    std::vector<uint8_t> bytes;
    const ReadStatus status = fs_.ReadFile(path_, kMaxLedgerBytes, bytes);
    // No file is the normal state before the first purchase, not a fault, and the ledger stays
    // empty.
    if (status == ReadStatus::NotFound) return;
    std::string fault;
    if (status == ReadStatus::Ok) {
        // Through the checked reader, so a fault names its place
        // ("store_ledger.json: /transactions/2/state: expected one of ...").
        const std::string file = kLedgerName;
        TryRead(
            [&] {
                const nlohmann::json doc = ParseDataFile(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    file);
                JsonObject root(JsonValue(doc, file));
                const JsonValue list = root.Required("transactions");
                for (size_t i = 0; i < list.Size(); ++i) {
                    JsonObject t(list.Item(i));
                    const JsonValue id = t.Required("id");
                    if (id.String().empty()) id.Fail("expected a transaction id, not an empty one");
                    std::string product = t.Required("product").String();
                    const bool complete =
                        t.Required("state").OneOf<bool>({{"pending", false}, {"complete", true}});
                    ledger_.push_back({id.String(), std::move(product), complete});
                }
            },
            fault);
    } else {
        fault = status == ReadStatus::TooLarge     ? "too large"
                : status == ReadStatus::NotRegular ? "not a plain file"
                                                   : "unreadable";
    }
    if (fault.empty()) return;
    ledger_.clear();
    // An earlier damaged ledger kept aside may hold a purchase still owed:
    // this one takes the next free number.
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const std::string aside = folder + "/" + BrokenName(n);
        // A rename replaces whatever already has the target name, so taken numbers must be passed
        // over first.
        if (fs_.Exists(aside)) continue;
        if (!fs_.Rename(path_, aside)) break;
        fs_.FlushDirectory(folder);
        DeviceLog().error(
            "store: the ledger {} is damaged ({}); kept aside as {}, the store "
            "starts with an empty one",
            EscapeForLog(path_), EscapeForLog(fault), EscapeForLog(aside));
        return;
    }
    {
        DeviceLog().error(
            "store: the ledger {} is damaged ({}) and could not be moved aside; "
            "the store starts with an empty one",
            EscapeForLog(path_), fault);
    }
}

// Writes the whole ledger anew each time. Without a path it reports success, so callers treat a
// ledger in memory as stored. Callers change `ledger_` before the call and have to undo that
// change when it returns false.
bool TestStore::WriteLedger() {
    if (path_.empty()) return true;
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& t : ledger_)
        list.push_back(
            {{"id", t.id}, {"product", t.product}, {"state", t.complete ? "complete" : "pending"}});
    const std::string text = nlohmann::json{{"transactions", std::move(list)}}.dump(1) + "\n";
    return WriteWholeFile(fs_, path_, BytesOf(text));
}

// Can be called again: the catalogue is read afresh, but the ledger is loaded only the first time,
// because from then on the copy in memory is the current one.
void TestStore::Initialize(const std::vector<ProductDefinition>& wanted) {
    if (mode_ == Mode::Uninitialised) {
        DeviceLog().info("store: the test store is set not to start");
        ReportInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        return;
    }
    catalogue_.clear();
    std::string text;
    if (Assets::Read(kCatalogue, text)) {
        const std::string file = kCatalogue;
        try {
            const nlohmann::json doc = ParseDataFile(text, file);
            JsonObject root(JsonValue(doc, file), {"products"});
            const JsonValue list = root.Required("products");
            for (size_t i = 0; i < list.Size(); ++i) {
                JsonObject p(list.Item(i), {"id", "title", "price"});
                catalogue_.push_back({p.Required("id").String(), p.Required("title").String(),
                                      p.Required("price").String()});
            }
        } catch (const DataError& e) {
            DeviceLog().error("store: {}", e.what());
            // Items read before the fault go too. `sold` then stays empty and the start ends in
            // NoProductsAvailable.
            catalogue_.clear();
        }
    } else {
        DeviceLog().error("store: no catalogue {} among the assets", kCatalogue);
    }
    std::vector<StoreItem> sold;
    // Only what is both wanted and in the catalogue is sold, in the order of `wanted`.
    for (const ProductDefinition& d : wanted)
        if (const StoreItem* item = Item(d.storeSpecificId)) sold.push_back(*item);
    if (sold.empty()) {
        ReportInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    // Set only once there is something to sell; until then Purchase answers PurchasingUnavailable.
    if (!started_) {
        started_ = true;
        LoadLedger();
    }
    // Comes before the pending deliveries, so the game has its products when the first old
    // purchase arrives.
    ReportInitialized(std::move(sold));
    for (const Transaction& t : ledger_)
        if (!t.complete) Deliver(t);
}

// Does nothing for an id that is unknown or already complete, so a late redelivery cannot grant a
// finished purchase again.
void TestStore::Deliver(const std::string& transactionId) {
    for (const Transaction& t : ledger_) {
        if (t.id != transactionId || t.complete) continue;
        Deliver(t);
        return;
    }
}

void TestStore::Deliver(const Transaction& t) {
    Outstanding* o = FindOutstanding(t.id);
    if (!o) o = &outstanding_.emplace_back(Outstanding{t.id});
    // One delivery at a time: an unanswered one is not sent twice.
    if (o->state == Delivery::Awaiting) return;
    // Set before the report, so that an answer given from inside it finds the entry in place. Such
    // an answer may erase the entry, so `o` must not be used after the report.
    o->state = Delivery::Awaiting;
    ReportPurchased(t.id, t.product);
}

void TestStore::Purchase(const std::string& storeSpecificId) {
    if (!started_) {
        ReportPurchaseFailed(storeSpecificId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // One checkout at a time: `view_` and `upAt_` have room for a single one.
    if (up_) {
        ReportPurchaseFailed(storeSpecificId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    const StoreItem* item = Item(storeSpecificId);
    if (!item) {
        ReportPurchaseFailed(storeSpecificId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    view_ = {item->storeSpecificId, item->title, item->price, std::string(kNotice)};
    up_ = true;
    upAt_ = clock_;
    DeviceLog().info("store: checkout of {} ({})", EscapeForLog(item->title),
                     EscapeForLog(item->price));
}

void TestStore::CloseCheckout(bool buy) {
    if (!up_) return;
    // Cleared before anything is reported, so a purchase started from inside the failure report is
    // not refused as already pending.
    up_ = false;
    // Copied out first, as the next line empties the view that holds it.
    const std::string product = view_.productId;
    view_ = {};
    // Cancel is tested before the decline mode, so pressing Cancel there gives UserCancelled;
    // PaymentDeclined needs a Buy.
    if (!buy || mode_ == Mode::Cancel) {
        DeviceLog().info("store: checkout of {} cancelled", EscapeForLog(product));
        ReportPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
        return;
    }
    if (mode_ == Mode::Decline) {
        DeviceLog().info("store: payment for {} declined", EscapeForLog(product));
        ReportPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
        return;
    }
    // On disk before the game hears of it: a purchase paid for is never
    // lost, whenever the process ends.
    ledger_.push_back({NewTransactionId(), product, false});
    if (!WriteLedger()) {
        // Taken back out, or the next write that works would store a purchase the game was told
        // had failed.
        ledger_.pop_back();
        DeviceLog().error("store: the ledger could not be written; the purchase of {} is not made",
                          EscapeForLog(product));
        ReportPurchaseFailed(product, PurchaseFailureReason::Unknown);
        return;
    }
    DeviceLog().info("store: {} bought, transaction {}", EscapeForLog(product), ledger_.back().id);
    Deliver(ledger_.back().id);
}

void TestStore::Finish(const std::string& transactionId) {
    FinishAll({transactionId});
}

void TestStore::FinishAll(const std::vector<std::string>& transactionIds) {
    const std::unordered_set<std::string> ids(transactionIds.begin(), transactionIds.end());
    // Erased before the ledger is looked at, so the failure path below can add a new entry without
    // leaving two for one transaction.
    std::erase_if(outstanding_, [&](const Outstanding& o) { return ids.contains(o.id); });
    // Pointers into `ledger_` hold here because nothing is added to or removed from it until their
    // last use.
    std::vector<Transaction*> finished;
    for (Transaction& t : ledger_)
        if (!t.complete && ids.contains(t.id)) finished.push_back(&t);
    // Answering a second time for a completed transaction ends here, without a write.
    if (finished.empty()) return;
    for (Transaction* t : finished) t->complete = true;
    if (!WriteLedger()) {
        // Still pending on disk, so they are delivered again at the next
        // launch; they stay pending here too (the game keeps its record of
        // the grants while the store holds them pending) and come back until
        // a write works.
        for (Transaction* t : finished) {
            t->complete = false;
            // With the clock at 12.0 the transaction is due again at 13.0.
            outstanding_.push_back({t->id, Delivery::Deferred, clock_ + kRedeliverSeconds});
            DeviceLog().error(
                "store: the ledger could not be written; transaction {} stays pending", t->id);
        }
        return;
    }
    const auto complete = static_cast<size_t>(std::count_if(
        ledger_.begin(), ledger_.end(), [](const Transaction& t) { return t.complete; }));
    if (complete <= kKeptComplete) return;
    // The oldest complete ones go; the next write drops them from the file too.
    size_t drop = complete - kKeptComplete;
    // Walks from the oldest entry. With 1003 complete ones `drop` starts at 3, so the first three
    // complete entries go, and pending ones are passed over whatever their age.
    std::erase_if(ledger_, [&](const Transaction& t) {
        if (drop == 0 || !t.complete) return false;
        --drop;
        return true;
    });
}

void TestStore::Defer(const std::string& transactionId) {
    if (Outstanding* o = FindOutstanding(transactionId)) {
        o->state = Delivery::Deferred;
        o->at = clock_ + kRedeliverSeconds;
    }
}

// Follows the ledger, not the deliveries, so transactions awaiting an answer and deferred ones are
// both included, oldest first.
std::vector<std::string> TestStore::PendingTransactions() const {
    std::vector<std::string> out;
    for (const Transaction& t : ledger_)
        if (!t.complete) out.push_back(t.id);
    return out;
}

void TestStore::Tick(double seconds) {
    // Written as a negation so that NaN is turned away too; once added, it would leave the clock
    // NaN and no timed step would come due again.
    if (!(seconds > 0)) return;
    clock_ += seconds;
    // With a delay of 0.5, a checkout that came up at 10.0 is answered by the first tick that
    // brings the clock to 10.5 or later.
    if (up_ && autoAnswer_ >= 0 && clock_ - upAt_ >= autoAnswer_)
        CloseCheckout(mode_ != Mode::Cancel);
    // Goes by index and reads the size each round, because an answer given during Deliver can add
    // or erase entries.
    for (size_t i = 0; i < outstanding_.size(); ++i) {
        Outstanding& o = outstanding_[i];
        if (o.state != Delivery::Deferred || o.at > clock_) continue;
        // No longer deferred, so an entry whose transaction has nothing left to deliver is not
        // tried again on every tick.
        o.state = Delivery::None;
        // Passes a copy of the id: an answer during the delivery can erase the entry that `o`
        // refers to.
        Deliver(std::string(o.id));
    }
}

void TestStore::ViewBuy() {
    CloseCheckout(true);
}

void TestStore::ViewCancel() {
    CloseCheckout(false);
}

}  // namespace pg
