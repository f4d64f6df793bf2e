/*
 * Turns what a store back end reports into calls on the game's listener. Reports collect in a
 * queue in StoreCore until DeliverEvents swaps it out and works through it in order, passing runs
 * of purchases to DeliverPurchases. A purchase is finished with the back end once the listener has
 * both answered Complete and confirmed its grants durable; otherwise it is deferred, and
 * ConfirmPendingPurchase can finish it later. Purchases go to the back end only after an
 * Initialized report has been delivered, and changing the back end starts all of this over.
 */
#include "platform/services/InAppStore.h"

#include <algorithm>

#include "platform/services/TestStore.h"

namespace pg {

// The state InAppStore shares with its back end: the store owns it, and the back end gets a
// pointer to it in SetBackend.
struct StoreCore {
    enum class Kind : uint8_t { Initialized, InitializeFailed, Purchased, PurchaseFailed };
    struct Report {
        Kind kind;
        std::string transactionId;
        std::string storeSpecificId;
        // Holds a value of either failure enum; kind tells which one to cast it back to.
        int32_t reason = 0;
        std::vector<StoreItem> items;
    };
    std::unique_ptr<StoreBackend> backend;
    std::vector<Report> queue;
    // The batch being worked through. It is apart from queue so that a report made inside a
    // handler cannot move the entries being read.
    std::vector<Report> delivering;
};

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

Product* ProductCollection::WithID(std::string_view id) {
    for (const auto& p : products_)
        if (p->definition.id == id) return p.get();
    return nullptr;
}

Product* ProductCollection::WithStoreSpecificID(std::string_view id) {
    for (const auto& p : products_)
        if (p->definition.storeSpecificId == id) return p.get();
    return nullptr;
}

// Each product has its own allocation, so adding more never moves it. DeliverPurchases relies on
// this: it holds Product pointers while it may still add unknown products.
Product& ProductCollection::Add(Product product) {
    products_.push_back(std::make_unique<Product>(std::move(product)));
    return *products_.back();
}

void StoreBackend::ReportInitialized(std::vector<StoreItem> items) {
    // A back end not yet given to a store has no core_, and its reports are dropped.
    if (core_) core_->queue.push_back({StoreCore::Kind::Initialized, {}, {}, 0, std::move(items)});
}

void StoreBackend::ReportInitializeFailed(InitializationFailureReason reason) {
    if (core_)
        core_->queue.push_back(
            {StoreCore::Kind::InitializeFailed, {}, {}, static_cast<int32_t>(reason), {}});
}

void StoreBackend::ReportPurchased(const std::string& transactionId,
                                   const std::string& storeSpecificId) {
    if (core_)
        core_->queue.push_back({StoreCore::Kind::Purchased, transactionId, storeSpecificId, 0, {}});
}

void StoreBackend::ReportPurchaseFailed(const std::string& storeSpecificId,
                                        PurchaseFailureReason reason) {
    if (core_)
        core_->queue.push_back({StoreCore::Kind::PurchaseFailed,
                                {},
                                storeSpecificId,
                                static_cast<int32_t>(reason),
                                {}});
}

InAppStore::InAppStore() : core_(std::make_unique<StoreCore>()) {
    SetBackend(std::make_unique<TestStore>());
}

InAppStore::~InAppStore() = default;

void InAppStore::SetBackend(std::unique_ptr<StoreBackend> backend) {
    // What the old back end reported and sold means nothing to the new one.
    core_->queue.clear();
    products_.Clear();
    // With both flags down, Initialize can run again for the new back end.
    initializing_ = initialized_ = false;
    // The new back end must not be null, as the next line writes to it. It can report only once
    // that line has linked it to the queue.
    core_->backend = std::move(backend);
    core_->backend->core_ = core_.get();
}

StoreBackend& InAppStore::Backend() {
    return *core_->backend;
}

const CheckoutView* InAppStore::View() const {
    return core_->backend->View();
}

// A repeated call while starting or started only changes the listener: its products are ignored
// and it brings no new OnInitialized. After a failure both flags are down, so a call tries again.
void InAppStore::Initialize(IStoreListener* listener, std::vector<ProductDefinition> products) {
    listener_ = listener;
    if (initializing_ || initialized_) return;
    initializing_ = true;
    for (ProductDefinition& d : products)
        if (d.storeSpecificId.empty()) d.storeSpecificId = d.id;
    definitions_ = std::move(products);
    Backend().Initialize(definitions_);
}

void InAppStore::Forget(IStoreListener* listener) {
    // Only the current listener is cleared, so an old one signing off late does not unhook its
    // successor.
    if (listener_ == listener) listener_ = nullptr;
}

void InAppStore::InitiatePurchase(Product* product) {
    if (!product) return;
    if (!initialized_) {
        // The refusal goes through the queue like a back end's own, so the listener hears of it
        // from DeliverEvents, not inside this call.
        core_->backend->ReportPurchaseFailed(product->definition.storeSpecificId,
                                             PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    Backend().Purchase(product->definition.storeSpecificId);
}

void InAppStore::InitiatePurchase(const std::string& productId) {
    if (Product* p = products_.WithID(productId)) return InitiatePurchase(p);
    // The game's id travels in the place of the store's id; if no product has that store id,
    // DeliverEvents adds one under it to report the failure.
    core_->backend->ReportPurchaseFailed(productId, PurchaseFailureReason::ProductUnavailable);
}

void InAppStore::ConfirmPendingPurchase(Product* product) {
    // An empty id means nothing is pending. It is cleared after Finish, so confirming twice
    // finishes once.
    if (!product || product->transactionID.empty()) return;
    Backend().Finish(product->transactionID);
    product->transactionID.clear();
}

std::vector<std::string> InAppStore::PendingTransactions() const {
    return core_->backend->PendingTransactions();
}

// Handles the unbroken run of Purchased reports from first as one batch and returns the index
// after the last one handled: for Purchased, Purchased, PurchaseFailed from 0 it returns 2. The
// listener is kept in a local so that BeginPurchases and EndPurchases reach the same one even if a
// handler changes listener_.
size_t InAppStore::DeliverPurchases(size_t first) {
    StoreCore& core = *core_;
    IStoreListener* listener = listener_;
    // Keeps each transaction's id, because two purchases of one product in a batch overwrite each
    // other's id on the product.
    struct Answered {
        Product* product;
        std::string transactionId;
        PurchaseProcessingResult result;
    };
    std::vector<Answered> answers;
    listener->BeginPurchases();
    size_t i = first;
    for (; i < core.delivering.size() && listener_ == listener &&
           core.delivering[i].kind == StoreCore::Kind::Purchased;
         ++i) {
        StoreCore::Report& r = core.delivering[i];
        Product* p = products_.WithStoreSpecificID(r.storeSpecificId);
        if (!p) {
            // Something the game did not ask for: it still hears of it.
            Product unknown;
            unknown.definition = {r.storeSpecificId, r.storeSpecificId, ProductType::Consumable};
            p = &products_.Add(std::move(unknown));
        }
        // Set before the call, so the listener can read the id from the product.
        p->transactionID = r.transactionId;
        answers.push_back({p, r.transactionId, listener->ProcessPurchase({p})});
    }
    // Complete only once the listener has made its grants durable.
    const bool durable = listener->EndPurchases();
    std::vector<std::string> finished;
    for (Answered& a : answers) {
        // When the grants are not durable the whole batch is deferred, even purchases answered
        // Complete.
        if (durable && a.result == PurchaseProcessingResult::Complete) {
            finished.push_back(std::move(a.transactionId));
            // Cleared only if it is still this purchase's id. With T1 deferred and T2 complete on
            // one product, the product holds T1 by now and keeps it.
            if (a.product->transactionID == finished.back()) a.product->transactionID.clear();
        } else {
            // Kept on the product, so a later ConfirmPendingPurchase names it.
            a.product->transactionID = a.transactionId;
            Backend().Defer(a.transactionId);
        }
    }
    if (!finished.empty()) Backend().FinishAll(finished);
    return i;
}

void InAppStore::DeliverEvents() {
    StoreCore& core = *core_;
    // Without a listener the reports stay queued until there is one.
    if (core.queue.empty() || !listener_) return;
    // Reports a handler causes wait for the next step: no handler runs
    // inside another.
    core.delivering.swap(core.queue);
    size_t i = 0;
    // Each case moves i on itself, since DeliverPurchases may take several reports at once. The
    // listener is tested again every time because a handler may call Forget.
    while (i < core.delivering.size() && listener_) {
        StoreCore::Report& r = core.delivering[i];
        auto productFor = [&](const std::string& storeId) -> Product* {
            if (Product* p = products_.WithStoreSpecificID(storeId)) return p;
            // Something the game did not ask for: it still hears of it.
            Product unknown;
            unknown.definition = {storeId, storeId, ProductType::Consumable};
            return &products_.Add(std::move(unknown));
        };
        switch (r.kind) {
            case StoreCore::Kind::Initialized:
                initializing_ = false;
                initialized_ = true;
                // The catalogue is built anew, so Product pointers from before this are no longer
                // valid.
                products_.Clear();
                for (const ProductDefinition& d : definitions_) {
                    Product& p = products_.Add({d, {}, false, {}});
                    // A product the store did not list stays in the catalogue but unavailable:
                    // with a and b defined and only a reported, b keeps availableToPurchase false.
                    for (const StoreItem& item : r.items) {
                        if (item.storeSpecificId != d.storeSpecificId) continue;
                        p.metadata = {item.title, item.price};
                        p.availableToPurchase = true;
                    }
                }
                // Called after the flags and the catalogue are set, so a purchase started in the
                // handler goes to the back end.
                listener_->OnInitialized(this, this);
                ++i;
                break;
            case StoreCore::Kind::InitializeFailed:
                // Lowered before the handler runs, so it may call Initialize again at once.
                initializing_ = false;
                listener_->OnInitializeFailed(static_cast<InitializationFailureReason>(r.reason));
                ++i;
                break;
            case StoreCore::Kind::Purchased:
                i = DeliverPurchases(i);
                break;
            case StoreCore::Kind::PurchaseFailed:
                listener_->OnPurchaseFailed(productFor(r.storeSpecificId),
                                            static_cast<PurchaseFailureReason>(r.reason));
                ++i;
                break;
        }
    }
    // A handler that let go of the listener leaves the rest for the next one,
    // ahead of what came meanwhile.
    core.queue.insert(core.queue.begin(), std::make_move_iterator(core.delivering.begin() + i),
                      std::make_move_iterator(core.delivering.end()));
    // Must be empty before the next swap, or these entries would land in the queue and be
    // delivered again.
    core.delivering.clear();
}

size_t InAppStore::Queued() const {
    return core_->queue.size();
}

}  // namespace pg
