#pragma once
// The game with a coin-store screen (a Purchaser and its balance label) over
// the in-app store: the desktop's test store with its ledger in the save
// folder, or a scripted back end a test delivers purchases through. The
// store is told real time as the runtime tells it, frame by frame.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ServicesFixture.h"
#include "economy/Purchaser.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/InAppStore.h"
#include "platform/services/TestStore.h"

namespace pg::test {

// A store that sells whatever the game asks for and delivers what the test
// says, recording the game's answers.
class ScriptedStore final : public StoreBackend {
  public:
    void Initialize(const std::vector<ProductDefinition>& wanted) override {
        std::vector<StoreItem> items;
        for (const ProductDefinition& d : wanted)
            items.push_back({d.storeSpecificId, d.storeSpecificId, "$1"});
        ReportInitialized(std::move(items));
    }
    void Purchase(const std::string& id) override { started.push_back(id); }
    void Finish(const std::string& t) override {
        answers.push_back(t + " complete");
        pending.erase(t);
    }
    void Defer(const std::string& t) override { answers.push_back(t + " pending"); }
    std::vector<std::string> PendingTransactions() const override {
        return {pending.begin(), pending.end()};
    }
    // The store's word that `transaction` of `product` is paid for.
    void Deliver(const std::string& transaction, const std::string& product) {
        pending.insert(transaction);
        ReportPurchased(transaction, product);
    }
    void Fail(const std::string& product, PurchaseFailureReason reason) {
        ReportPurchaseFailed(product, reason);
    }

    std::vector<std::string> started;
    std::vector<std::string> answers;
    std::set<std::string> pending;
};

// The real disk, but a write of a ledger that marks anything complete
// fails while `failCompletes` is set (a full disk at the wrong moment).
// Counts the whole-file writes (each makes a new file).
class FlakyLedgerFiles final : public FileSystem {
  public:
    bool failCompletes = false;
    int created = 0;
    FileSystem& real = RealFileSystem::Instance();

    ReadStatus ReadFile(const std::string& p, std::size_t max,
                        std::vector<std::uint8_t>& out) override {
        return real.ReadFile(p, max, out);
    }
    std::optional<FileHandle> CreateForWrite(const std::string& p) override {
        ++created;
        return real.CreateForWrite(p);
    }
    std::optional<FileHandle> OpenForAppend(const std::string& p, std::uint64_t& size) override {
        return real.OpenForAppend(p, size);
    }
    bool Write(FileHandle f, std::span<const std::uint8_t> bytes) override {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (failCompletes && text.find("\"complete\"") != std::string_view::npos) return false;
        return real.Write(f, bytes);
    }
    bool Truncate(FileHandle f, std::uint64_t size) override { return real.Truncate(f, size); }
    bool Flush(FileHandle f) override { return real.Flush(f); }
    bool Close(FileHandle f) override { return real.Close(f); }
    bool Rename(const std::string& a, const std::string& b) override { return real.Rename(a, b); }
    bool Remove(const std::string& p) override { return real.Remove(p); }
    bool FlushDirectory(const std::string& p) override { return real.FlushDirectory(p); }
    bool Exists(const std::string& p) override { return real.Exists(p); }
    EntryKind KindOf(const std::string& p) override { return real.KindOf(p); }
    bool MakeFolder(const std::string& p) override { return real.MakeFolder(p); }
};

struct StoreFixture : ServicesFixture {
    static constexpr double kFrame = 0.1;

    InAppStore& Store() { return engine.Get<InAppStore>(); }
    TestStore& UseTestStore(TestStore::Mode mode = TestStore::Mode::Normal,
                            FileSystem& files = RealFileSystem::Instance()) {
        auto store = std::make_unique<TestStore>(mode, TestStore::kAutoAnswerSeconds, files);
        TestStore& out = *store;
        Store().SetBackend(std::move(store));
        return out;
    }
    ScriptedStore& UseScriptedStore() {
        auto store = std::make_unique<ScriptedStore>();
        ScriptedStore& out = *store;
        Store().SetBackend(std::move(store));
        return out;
    }

    // The coin-store screen, as a scene holds it.
    void OpenShop() {
        LoadObjectsFromString(engine, R"({"objects": [
            { "name": "Shop", "components": [
                { "type": "Canvas" },
                { "type": "Purchaser", "GoldText": "/Shop/Gold:Text" } ],
              "children": [
                { "name": "Gold", "components": [
                    { "type": "RectTransform" }, { "type": "Text", "text": "" } ] } ] } ]})",
                              "shop");
    }
    Purchaser* Shop() const {
        GameObject* g = Obj("/Shop");
        return g ? g->GetComponent<Purchaser>() : nullptr;
    }

    // Frames of the game, with the store told the real time they take.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            Store().Tick(kFrame);
            Step(kFrame);
        }
    }

    std::filesystem::path LedgerPath() const { return SaveFolder() / TestStore::kLedgerName; }
    void WriteLedger(const std::string& text) const { std::ofstream(LedgerPath()) << text; }
    // Transaction id -> "product state", as the ledger on disk holds them.
    std::map<std::string, std::string> DiskLedger() const {
        std::map<std::string, std::string> out;
        std::ifstream in(LedgerPath());
        if (!in) return out;
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& t : doc.at("transactions"))
            out[t.at("id").get<std::string>()] =
                t.at("product").get<std::string>() + " " + t.at("state").get<std::string>();
        return out;
    }

    static int LogCount(const std::string& line) {
        const auto& all = CapturedLog();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    static bool Logged(const std::string& line) { return LogCount(line) > 0; }
};

}  // namespace pg::test
