// A buyer killed at random moments: after each kill the game starts again on
// the same save folder, the test store delivers what it still holds pending,
// and the gold is exactly one pack for every purchase the ledger took, never
// two and never none, whether the kill fell before the game's save, between
// it and the store's completion, or after both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "RegisterGame.h"
#include "economy/Purchaser.h"
#include "gamebase/SaveKeys.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/core/Assets.h"
#include "platform/core/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/InAppStore.h"
#include "platform/services/TestStore.h"
#include "platform/store/Prefs.h"
#include "support/KilledChild.h"

namespace pg {
namespace {

constexpr double kFrame = 0.05;
// Below the ledger's cap of completed transactions, so every one stays
// countable.
constexpr size_t kMostPurchases = 900;

const std::map<std::string, int> kGold{{Purchaser::PRODUCT_5000_COINS, 5000},
                                       {Purchaser::PRODUCT_12000_COINS, 12000}};

// The game on `folder` with the coin store open on the test store, which
// answers its checkout at the next frame.
struct Game {
    Engine engine;
    TestStore* store = nullptr;

    explicit Game(const std::string& folder) {
        engine.Get<Prefs>().Open(folder);
        InstallSceneLoader(engine);
        auto backend = std::make_unique<TestStore>(TestStore::Mode::Normal, 0.0);
        store = backend.get();
        engine.Get<InAppStore>().SetBackend(std::move(backend));
        LoadObjectsFromString(
            engine, R"({"objects": [{"name": "Shop", "components": [{"type": "Purchaser"}]}]})",
            "shop");
    }
    Purchaser* Shop() { return GameObject::Find("Shop")->GetComponent<Purchaser>(); }
    void Frame() {
        engine.Get<InAppStore>().Tick(kFrame);
        test::StepFrame(engine, kFrame);
    }
};

// Runs in the forked child until killed: buys pack after pack and reports
// on `reportFd` how many transactions the ledger holds each time it grows.
[[noreturn]] void RunBuyer(const std::string& folder, int reportFd) {
    DeviceLog().set_level(spdlog::level::off);
    Game game(folder);
    game.Frame();  // the shop starts the store, which reads its ledger
    uint64_t reported = game.store->Ledger().size();
    for (long frame = 0;; ++frame) {
        InAppStore& store = game.engine.Get<InAppStore>();
        if (store.Initialized() && !Purchaser::purchaseInProgress() && !store.Covering() &&
            game.store->Ledger().size() < kMostPurchases) {
            if (frame % 2)
                game.Shop()->Buy5000Coins();
            else
                game.Shop()->Buy12000Coins();
        }
        game.Frame();
        for (; reported < game.store->Ledger().size(); ++reported) {
            const uint64_t count = reported + 1;
            if (::write(reportFd, &count, sizeof count) != sizeof count) ::_exit(6);
        }
    }
}

TEST(PurchaseKill, AKilledBuyerNeverPaysAPackTwiceOrLosesOne) {
    constexpr int kKills = 60;
    RegisterPlatformTypes();
    RegisterGameTypes();
    Assets::SetRoots({PG_ASSETS_DIR});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pg_purchase_kill_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto level = DeviceLog().level();
    DeviceLog().set_level(spdlog::level::off);
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<long> delayMicros(0, 15'000);

    uint64_t taken = 0;  // transactions in the ledger after the last restart
    int reports = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        test::KilledChild buyer([&](int fd) { RunBuyer(folder.string(), fd); });
        ASSERT_TRUE(buyer.Started());
        uint64_t lastReported = taken;
        const auto takeReport = [&]() -> bool {
            uint64_t count = 0;
            if (!buyer.Next(count)) return false;
            EXPECT_EQ(count, lastReported + 1);
            lastReported = count;
            ++reports;
            return true;
        };
        // Each run first takes one purchase, so every kill lands in a buyer
        // that is busy buying, never in its start.
        const bool started = lastReported >= kMostPurchases || takeReport();
        ASSERT_TRUE(buyer.KillAfter(delayMicros(rng)) && started)
            << "the buyer stopped by itself, status " << buyer.Status();
        while (takeReport()) {
        }
        ASSERT_FALSE(HasFailure()) << "kill " << kill << ": reports out of order";

        // The next launch: whatever the store still holds is delivered.
        Game game(folder.string());
        for (int i = 0; i < 10; ++i) game.Frame();
        const auto& ledger = game.store->Ledger();
        ASSERT_TRUE(ledger.size() == lastReported || ledger.size() == lastReported + 1)
            << "kill " << kill << ": reported " << lastReported << ", the ledger holds "
            << ledger.size();
        int64_t owed = 0;
        for (const TestStore::Transaction& t : ledger) {
            ASSERT_TRUE(t.complete) << "kill " << kill << ": " << t.id << " still pending";
            owed += kGold.at(t.product);
        }
        ASSERT_EQ(Saved::Gold(), owed) << "kill " << kill << ": " << ledger.size() << " packs";
        taken = ledger.size();
    }
    DeviceLog().set_level(level);
    std::filesystem::remove_all(folder);
    std::printf("[          ] %d kills, %d purchases reported, %llu in the ledger\n", kKills,
                reports, static_cast<unsigned long long>(taken));
}

}  // namespace
}  // namespace pg
