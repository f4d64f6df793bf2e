#pragma once
// The coin store: one button operation per gold pack, the purchase request
// and the in-app store's listener, whose purchase callback credits the gold.
//
// A purchase is granted exactly once. The credit and the record that its
// transaction was granted (SaveKeys::GrantedPurchases) land in one save of
// the saved store before the store hears "complete"; a transaction the store
// delivers again (after a crash between the two, or at the next launch) is
// found in the record and answered complete without paying. The record keeps
// only the ids the store still holds pending, so it stays small.
// A product the game does not sell is logged and left pending, not
// consumed; a second buy while one is under way is refused. Purchases the
// store delivers together (every one still pending at start) are granted
// in one batch: the credits and their record reach the disk in one save.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "gamebase/Notice.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/services/InAppStore.h"
#include "platform/ui/Text.h"

namespace pg {

class Purchaser : public Behaviour, public IStoreListener {
  public:
    Ref<Text> GoldText;  // shows the balance

    // The first Purchaser that started.
    static Ref<Purchaser>& Instance();
    // Set when the store reports it is initialised; empty before.
    static IStoreController*& m_StoreController();
    static IExtensionProvider*& m_StoreExtensionProvider();
    // A purchase was started and the store has not yet answered it (paid,
    // failed or delivered); a buy meanwhile is refused.
    static bool& purchaseInProgress();

    // The product identifiers; the final full stop is part of each.
    static constexpr const char* PRODUCT_5000_COINS = "plumeguard_5000coins.";
    static constexpr const char* PRODUCT_12000_COINS = "plumeguard_12000coins.";
    static constexpr const char* PRODUCT_30000_COINS = "plumeguard_30000coins.";
    static constexpr const char* PRODUCT_60000_COINS = "plumeguard_60000coins.";
    static constexpr const char* PRODUCT_130000_COINS = "plumeguard_130000coins.";
    static constexpr const char* PRODUCT_350000_COINS = "plumeguard_350000coins.";

    // Where a credited pack is confirmed, when the screen has one; "{}" is
    // the gold it added.
    Ref<Notice> boughtNotice;
    std::string boughtWords = "+{} GOLD\nTHANK YOU!";

    void Fields(FieldVisitor& v) override {
        v("GoldText", GoldText);
        v("boughtNotice", boughtNotice);
        v("boughtWords", boughtWords);
    }
    void Methods(MethodTable& m) override {
        m.Add("Buy5000Coins", &Purchaser::Buy5000Coins);
        m.Add("Buy12000Coins", &Purchaser::Buy12000Coins);
        m.Add("Buy30000Coins", &Purchaser::Buy30000Coins);
        m.Add("Buy60000Coins", &Purchaser::Buy60000Coins);
        m.Add("Buy130000Coins", &Purchaser::Buy130000Coins);
        m.Add("Buy350000Coins", &Purchaser::Buy350000Coins);
        m.Add("RestorePurchases", &Purchaser::RestorePurchases);
    }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Buy5000Coins();
    void Buy12000Coins();
    void Buy30000Coins();
    void Buy60000Coins();
    void Buy130000Coins();
    void Buy350000Coins();
    void RestorePurchases();

    // Starts the in-app store with the six products, unless it is initialised.
    void InitializePurchasing();

    // IStoreListener
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) override;
    void BeginPurchases() override;
    bool EndPurchases() override;

  private:
    bool IsInitialized() const;
    // The balance GoldText shows, so the label is rebuilt only when it changes.
    ResetOnCopy<std::optional<int>> shownGold;
    void BuyProductID(const std::string& productId);
    // Grants one purchase into the batch under way, without saving.
    PurchaseProcessingResult Grant(const Product& product);

    // The batch of grants under way: the granted record as it will be saved
    // (only what the store still held pending at its start, and what it
    // grants), a set to look ids up in, and whether anything was credited.
    struct Batch {
        bool open = false;
        bool credited = false;
        std::vector<std::string> granted;
        std::unordered_set<std::string> grantedIds;
    };
    ResetOnCopy<Batch> batch;
};

}  // namespace pg
