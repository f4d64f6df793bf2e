#pragma once
// The in-app store as the game sees it: initialised once with a listener and
// the products the game sells, then a controller with the product
// collection that starts purchases. A back end does the work (the desktop's
// TestStore, or a script in tests). What it reports is queued and reaches
// the listener at the frame's service-event step, never inside the call
// that caused it; while no listener is attached the reports wait.
//
// A purchase stays the store's until the listener answers it complete:
// ProcessPurchase answering Pending, or a listener that never hears it (the
// game ended), leaves it pending, and the back end delivers it again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

enum class ProductType : uint8_t { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason : int32_t {
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
};
enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// The reasons by their own names ("PaymentDeclined").
const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult : uint8_t { Complete, Pending };

struct ProductDefinition {
    std::string id;               // the game's name for it
    std::string storeSpecificId;  // the store's; the same unless a store renames it
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedPriceString;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // The purchase being delivered; empty outside one.
    std::string transactionID;
};

class ProductCollection {
  public:
    // By the game's identifier, exact; null when the store has no such product.
    Product* WithID(std::string_view id);
    Product* WithStoreSpecificID(std::string_view id);
    const std::vector<std::unique_ptr<Product>>& all() const { return products_; }
    Product& Add(Product product);
    void Clear() { products_.clear(); }

  private:
    // Stable addresses: the game keeps pointers across frames.
    std::vector<std::unique_ptr<Product>> products_;
};

struct PurchaseEventArgs {
    Product* purchasedProduct = nullptr;
};

class IStoreController {
  public:
    virtual ~IStoreController() = default;
    virtual ProductCollection& products() = 0;
    virtual void InitiatePurchase(Product* product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Completes a purchase the listener answered Pending.
    virtual void ConfirmPendingPurchase(Product* product) = 0;
    // The transactions the store holds pending now, delivered or not.
    virtual std::vector<std::string> PendingTransactions() const = 0;
};

// Store-specific extras; the test store has none.
class IExtensionProvider {
  public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) = 0;

    // Purchases delivered together (all those still pending when the store
    // starts, say) come between these two calls, so the listener can make
    // what it grants durable once for them all. EndPurchases answers whether
    // it is: false, and every answer Complete of the run is taken as Pending.
    virtual void BeginPurchases() {}
    virtual bool EndPurchases() { return true; }
};

// The checkout on screen, as the runtime draws it.
struct CheckoutView {
    std::string productId;
    std::string title;
    std::string price;
    std::string notice;  // says what kind of store this is
};

// A product as the back end knows it.
struct StoreItem {
    std::string storeSpecificId;
    std::string title;
    std::string price;
};

struct StoreCore;

// The back end of the store. It reports through the Report calls, from
// any of its calls; the service queues the reports for the next
// service-event step and turns the listener's answers into Finish or Defer.
class StoreBackend {
  public:
    virtual ~StoreBackend() = default;

    // Reports Initialized with what it sells of `wanted`, or InitializeFailed.
    virtual void Initialize(const std::vector<ProductDefinition>& wanted) = 0;
    // Reports Purchased once paid for, or PurchaseFailed.
    virtual void Purchase(const std::string& storeSpecificId) = 0;
    // The listener answered the transaction complete: it is done with.
    virtual void Finish(const std::string& transactionId) = 0;
    // Several answered complete at once; a back end may record them together.
    virtual void FinishAll(const std::vector<std::string>& transactionIds) {
        for (const std::string& id : transactionIds) Finish(id);
    }
    // The listener answered Pending: the transaction is delivered again later.
    virtual void Defer(const std::string& transactionId) = 0;
    virtual std::vector<std::string> PendingTransactions() const = 0;
    // Real seconds passed, told each frame the runtime runs, held or not.
    virtual void Tick(double /*seconds*/) {}

    virtual const CheckoutView* View() const { return nullptr; }
    virtual void ViewBuy() {}
    virtual void ViewCancel() {}

  protected:
    void ReportInitialized(std::vector<StoreItem> items);
    void ReportInitializeFailed(InitializationFailureReason reason);
    void ReportPurchased(const std::string& transactionId, const std::string& storeSpecificId);
    void ReportPurchaseFailed(const std::string& storeSpecificId, PurchaseFailureReason reason);

  private:
    friend class InAppStore;
    StoreCore* core_ = nullptr;
};

class InAppStore : public EngineService, public IStoreController, public IExtensionProvider {
  public:
    // With the test store in its normal mode.
    InAppStore();
    ~InAppStore() override;

    void SetBackend(std::unique_ptr<StoreBackend> backend);
    StoreBackend& Backend();

    // Starts the store for `listener` with the game's products. A second call
    // while one is under way, or once initialised, only changes the listener.
    void Initialize(IStoreListener* listener, std::vector<ProductDefinition> products);
    // Reports wait while none is attached.
    void SetListener(IStoreListener* listener) { listener_ = listener; }
    // Detaches the listener if it is this one (it is going away).
    void Forget(IStoreListener* listener);
    IStoreListener* Listener() const { return listener_; }
    bool Initialized() const { return initialized_; }

    // IStoreController
    ProductCollection& products() override { return products_; }
    void InitiatePurchase(Product* product) override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(Product* product) override;
    std::vector<std::string> PendingTransactions() const override;

    // The runtime's share.
    void Tick(double seconds) { Backend().Tick(seconds); }
    const CheckoutView* View() const;
    bool Covering() const { return View() != nullptr; }
    void ViewBuy() { Backend().ViewBuy(); }
    void ViewCancel() { Backend().ViewCancel(); }

    void DeliverEvents() override;
    size_t Queued() const;

  private:
    // Delivers the run of purchase reports from `first` between one Begin
    // and EndPurchases; the index after the last one delivered.
    size_t DeliverPurchases(size_t first);

    std::unique_ptr<StoreCore> core_;
    ProductCollection products_;
    std::vector<ProductDefinition> definitions_;
    IStoreListener* listener_ = nullptr;
    bool initializing_ = false;
    bool initialized_ = false;
};

}  // namespace pg
