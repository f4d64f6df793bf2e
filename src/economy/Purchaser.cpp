/*
 * Sells gold packs through the in-app store and credits each paid transaction once. Start connects
 * to the store or takes over as its listener; a Buy method then checks and starts a purchase, and
 * the store answers through ProcessPurchase or OnPurchaseFailed. Credits run in a batch:
 * BeginPurchases loads the ids already granted, Grant adds gold and ids, and EndPurchases saves
 * both together. The controller, the extensions and the purchase flag live in EconomyCarry, so all
 * Purchasers of one engine share them.
 */
#include "economy/Purchaser.h"

#include <algorithm>
#include <array>
#include <vector>

#include "economy/EconomyCarry.h"
#include "economy/EconomyServices.h"
#include "gamebase/FXSound.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {

Ref<Purchaser>& Purchaser::Instance() {
    return Engine::Current().Get<EconomyServices>().purchaser;
}
IStoreController*& Purchaser::m_StoreController() {
    return Engine::Current().Get<EconomyCarry>().m_StoreController;
}
IExtensionProvider*& Purchaser::m_StoreExtensionProvider() {
    return Engine::Current().Get<EconomyCarry>().m_StoreExtensionProvider;
}
bool& Purchaser::purchaseInProgress() {
    return Engine::Current().Get<EconomyCarry>().purchaseInProgress;
}

namespace {

// Ties a product id to the gold it pays. The same table registers the products and credits them,
// so a pack added here is covered in both places.
struct Pack {
    const char* id;
    int gold;
};
// In the order the purchase callback compares them.
constexpr std::array<Pack, 6> kPacks{{
    {Purchaser::PRODUCT_5000_COINS, 5000},
    {Purchaser::PRODUCT_12000_COINS, 12000},
    {Purchaser::PRODUCT_30000_COINS, 30000},
    {Purchaser::PRODUCT_60000_COINS, 60000},
    {Purchaser::PRODUCT_130000_COINS, 130000},
    {Purchaser::PRODUCT_350000_COINS, 350000},
}};

// The granted record: transaction ids, one a line.
std::vector<std::string> ReadGranted() {
    const std::string text = Saved::GetString(SaveKeys::GrantedPurchases, "");
    std::vector<std::string> out;
    size_t from = 0;
    // Text "a\nb" gives "a" from 0 to 1, then "b" from 2 to 3, and stops at 4. A last line without
    // a newline ends at the text's size, and empty lines are skipped.
    while (from < text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        if (end > from) out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

// The inverse of ReadGranted: newlines go between ids only, and no ids give an empty text.
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) {
        if (!out.empty()) out += '\n';
        out += id;
    }
    return out;
}

// Null when no engine runs or it has no store, so OnDestroy can use it during shutdown.
InAppStore* Store() {
    return Engine::HasCurrent() ? Engine::Current().TryGet<InAppStore>() : nullptr;
}

}  // namespace

void Purchaser::Start() {
    // The controller outlasts scenes, so a null one means that no set-up has succeeded yet in this
    // engine.
    if (!m_StoreController()) {
        InitializePurchasing();
    } else if (InAppStore* store = Store(); store && !store->Listener()) {
        // The Purchaser that started the store is gone with its screen: this
        // one hears what the store has kept for it meanwhile.
        store->SetListener(this);
    }
    // The first Purchaser keeps the slot; later ones work beside it and are not removed.
    if (!Instance()) Instance() = this;
}

void Purchaser::Update() {
    if (!GoldText) return;
    const int gold = Saved::Gold();
    // The text is rebuilt only when the balance differs from the one last shown.
    if (shownGold.value == gold) return;
    shownGold.value = gold;
    GoldText->text = std::to_string(gold);
}

void Purchaser::OnDestroy() {
    // Leaves the store without a pointer to this object, so a later Purchaser's Start can take the
    // listener's place.
    if (InAppStore* store = Store()) store->Forget(this);
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    std::vector<ProductDefinition> products;
    // One id serves as both the game's and the store's. Consumable lets the same pack be bought
    // again.
    for (const Pack& p : kPacks) products.push_back({p.id, p.id, ProductType::Consumable});
    // The outcome comes back through OnInitialized or OnInitializeFailed.
    Engine::Current().Get<InAppStore>().Initialize(this, std::move(products));
}

bool Purchaser::IsInitialized() const {
    // Both pointers are needed; OnInitialized sets them together.
    return m_StoreController() != nullptr && m_StoreExtensionProvider() != nullptr;
}

// The six Buy methods differ only in their product. The click sounds before the checks, so it is
// heard even when the purchase is refused.
void Purchaser::Buy5000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_5000_COINS);
}
void Purchaser::Buy12000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_12000_COINS);
}
void Purchaser::Buy30000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_30000_COINS);
}
void Purchaser::Buy60000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_60000_COINS);
}
void Purchaser::Buy130000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_130000_COINS);
}
void Purchaser::Buy350000Coins() {
    FXSound::PlayClick();
    BuyProductID(PRODUCT_350000_COINS);
}

void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        DeviceLog().info("BuyProductID FAIL. Not initialized.");
        return;
    }
    // Looked up in the store's own list, since a pack in the table may be unknown or not on sale
    // there.
    Product* product = m_StoreController()->products().WithID(productId);
    if (!product || !product->availableToPurchase) {
        DeviceLog().info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
            "for purchase");
        return;
    }
    // The flag is shared, so a purchase begun from another Purchaser blocks this one too.
    if (purchaseInProgress()) {
        DeviceLog().info("BuyProductID: FAIL. A purchase is already in progress");
        return;
    }
    DeviceLog().info("Purchasing product asychronously: '{}'",
                     EscapeForLog(product->definition.id));
    // Raised before the call: if the store answered from within it, raising the flag afterwards
    // would leave it up and block later purchases.
    purchaseInProgress() = true;
    m_StoreController()->InitiatePurchase(product);
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) DeviceLog().info("RestorePurchases FAIL. Not initialized.");
}

void Purchaser::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    DeviceLog().info("OnInitialized: PASS");
    m_StoreController() = controller;
    m_StoreExtensionProvider() = extensions;
}

// The controller stays unset, so purchases are refused until a Purchaser that starts later tries
// again.
void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
    DeviceLog().info("OnInitializeFailed InitializationFailureReason:{}", ReasonName(reason));
}

void Purchaser::BeginPurchases() {
    Batch& b = batch.value;
    // Starts from an empty batch, so nothing from an earlier one is credited or recorded twice.
    b = {};
    b.open = true;
    // Only what the store still holds pending can come back.
    const std::vector<std::string> pending = m_StoreController()
                                                 ? m_StoreController()->PendingTransactions()
                                                 : std::vector<std::string>{};
    const std::unordered_set<std::string> stillPending(pending.begin(), pending.end());
    // Keeps an id only if it is still pending and not yet seen, so the record doesn't grow without
    // end. With "a", "b", "a" recorded and only "a" pending, one "a" remains.
    for (std::string& id : ReadGranted())
        if (stillPending.contains(id) && b.grantedIds.insert(id).second)
            b.granted.push_back(std::move(id));
}

bool Purchaser::EndPurchases() {
    Batch& b = batch.value;
    // With no batch open there is nothing to save, which counts as success.
    if (!b.open) return true;
    b.open = false;
    // The credits and their record in one save. A record that failed to
    // save before is saved now too, or the store keeps the purchases.
    Saved::SetString(SaveKeys::GrantedPurchases, Joined(b.granted));
    // The result is the caller's answer to the store: false must keep the purchases pending.
    const bool saved = Saved::Save();
    if (b.credited)
        FXSound::PlayOnce(FXSound::THIS() ? FXSound::THIS()->PlayerGetItem : "PlayerGetItem");
    b = {};
    return saved;
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const PurchaseEventArgs& args) {
    // Lowered before the product is looked at, so even a null or unrecognized one frees the way
    // for the next purchase.
    purchaseInProgress() = false;
    const Product* product = args.purchasedProduct;
    if (!product) return PurchaseProcessingResult::Complete;
    // Called on its own, it is a batch of one.
    if (batch.value.open) return Grant(*product);
    BeginPurchases();
    const PurchaseProcessingResult result = Grant(*product);
    // A failed save turns Complete into Pending, so the store doesn't close a purchase whose
    // credit may be lost.
    return EndPurchases() ? result : PurchaseProcessingResult::Pending;
}

// Needs an open batch, since it checks and extends that batch's ids; ProcessPurchase sees to that.
PurchaseProcessingResult Purchaser::Grant(const Product& product) {
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    int gold = 0;
    for (const Pack& p : kPacks)
        if (id == p.id) gold = p.gold;
    // Zero stands for no match, so each pack in the table must pay more than zero.
    if (gold == 0) {
        // Left with the store, which delivers it again: a later game that
        // sells it pays it then.
        DeviceLog().info("ProcessPurchase: FAIL. Unrecognized product: '{}'; left pending",
                         EscapeForLog(id));
        return PurchaseProcessingResult::Pending;
    }
    Batch& b = batch.value;
    // An id granted before, or earlier in this batch, is reported complete without gold, which
    // lets the store finish it. An empty id can't be matched, so it is neither looked up nor
    // recorded.
    if (!transaction.empty() && b.grantedIds.contains(transaction)) {
        DeviceLog().info("ProcessPurchase: transaction '{}' was granted before; nothing is added",
                         EscapeForLog(transaction));
        return PurchaseProcessingResult::Complete;
    }
    if (!transaction.empty()) {
        b.grantedIds.insert(transaction);
        b.granted.push_back(transaction);
    }
    // EndPurchases saves this gold together with the id noted above, so neither reaches the disk
    // alone.
    Saved::AddGold(gold, false);
    b.credited = true;
    FXSound::PlayOnce(FXSound::THIS() ? FXSound::THIS()->PlayerGetItem : "PlayerGetItem");
    // The store hears through the first Purchaser that started (on the home
    // screen, one that only starts the store); the coin store that is up
    // says so, or this one if it has a word of its own.
    const Purchaser* saying = boughtNotice ? this : nullptr;
    for (const auto& o : Engine::Current().Objects()) {
        if (saying) break;
        // Passes over objects that are hidden, destroyed or templates, as their notice would not
        // be seen.
        if (!o->activeInHierarchy() || o->IsDestroyed() || o->IsTemplate()) continue;
        if (const auto* p = o->GetComponent<Purchaser>(); p && p->boughtNotice) saying = p;
    }
    // With no notice found the purchase still counts; only the message is left out.
    if (saying) saying->boughtNotice->Show(saying->boughtWords, gold);
    DeviceLog().info("ProcessPurchase: PASS. Product: '{}'", EscapeForLog(id));
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(Product* product, PurchaseFailureReason reason) {
    // Without this a cancelled or failed purchase would block all later ones. The product may be
    // null, so the log line falls back to an empty id.
    purchaseInProgress() = false;
    DeviceLog().info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}",
                     EscapeForLog(product ? product->definition.storeSpecificId : ""),
                     ReasonName(reason));
}

}  // namespace pg
