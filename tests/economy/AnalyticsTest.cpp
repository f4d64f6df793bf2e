// Analytics: one instance for the whole run, set up on creation with its
// fixed log lines, the sign-up property and the device as the user; events
// before the set-up are dropped; parameters go out as pairs in their order.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/services/SystemInfo.h"

namespace pg::test {
namespace {

using nlohmann::json;
using AnalyticsGame = ServicesFixture;

int LiveCount(Engine& engine, const std::string& name) {
    int n = 0;
    for (const auto& o : engine.Objects())
        n += !o->IsDestroyed() && !o->IsTemplate() && !o->Parent() && o->name == name;
    return n;
}

TEST_F(AnalyticsGame, IsSetUpOnCreationAndNamesTheDevice) {
    StartGame();
    ASSERT_TRUE(Analytics::Instance());
    EXPECT_TRUE(Analytics::Instance()->serviceInitialized);
    EXPECT_EQ(LogFrom("Enabling data collection."),
              (std::vector<std::string>{"Enabling data collection.", "Set user properties."}));
    Analytics::Instance()->LogAnalytics("StartGame", {{"Type", "Level"}});
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "StartGame");
    EXPECT_EQ(events[0]["params"], json::parse(R"([["Type", "Level"]])"));
    EXPECT_EQ(events[0]["user"], SystemInfo::DeviceUniqueIdentifier());
    EXPECT_EQ(events[0]["props"], json::parse(R"({"sign_up_method": "Google"})"));
}

TEST_F(AnalyticsGame, EventsBeforeTheSetUpAreDroppedWithoutATrace) {
    // Built and not yet woken: it exists, but has not been set up.
    GameObject* holder = engine.CreateDormant("Analytics", nullptr, false);
    Analytics* analytics = holder->AddComponent<Analytics>();
    ASSERT_FALSE(analytics->serviceInitialized);
    analytics->LogAnalytics("AdSplash");
    analytics->LogAnalytics("StartGame", {{"Type", "Level"}});
    Step();
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / AnalyticsFile::kFileName));
    EXPECT_EQ(LogCount("Enabling data collection."), 0);

    engine.Activate(holder);
    ASSERT_TRUE(analytics->serviceInitialized);
    analytics->LogAnalytics("AdBanner");
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "AdBanner");
    EXPECT_EQ(events[0]["seq"], 1) << "the dropped events left no gap";
}

// The Part's edge cases of a parameter table.
TEST_F(AnalyticsGame, ParametersGoOutAsPairsInTheirOrder) {
    StartGame();
    struct Case {
        const char* event;
        AnalyticsParams parameters;
        const char* sent;
    };
    const std::vector<Case> cases = {
        {"AdShowCalled", {}, "[]"},
        {"Selectlevel", {{"Level", "1"}}, R"([["Level", "1"]])"},
        {"Empty", {{"key", ""}}, R"([["key", ""]])"},
        {"Ordered", {{"b", "2"}, {"a", "1"}, {"c", "3"}}, R"([["b","2"],["a","1"],["c","3"]])"},
    };
    for (const Case& c : cases) Analytics::Instance()->LogAnalytics(c.event, c.parameters);
    const auto events = Events();
    ASSERT_EQ(events.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].event);
        EXPECT_EQ(events[i]["event"], cases[i].event);
        EXPECT_EQ(events[i]["params"], json::parse(cases[i].sent));
    }
}

// The first scene's instance lives on; a later scene's copy removes its own
// object before anything of it runs, so the set-up happens once.
TEST_F(AnalyticsGame, OneInstanceLivesAcrossSceneLoads) {
    StartGame();
    Analytics* first = Analytics::Instance();
    for (const char* scene : {"Level1", "Level2", "Level1"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Step();
        EXPECT_EQ(Analytics::Instance().Get(), first);
        EXPECT_EQ(LiveCount(engine, "Analytics"), 1);
    }
    EXPECT_EQ(LogCount("Enabling data collection."), 1);
    EXPECT_EQ(LogCount("Messaging initialized."), 1) << "the copy's push handler went with it";
}

// A level opened on its own makes the instance itself.
TEST_F(AnalyticsGame, ALevelOpenedDirectlyHasOne) {
    Load("Level1");
    ASSERT_TRUE(Analytics::Instance());
    EXPECT_TRUE(Analytics::Instance()->serviceInitialized);
    Load("Level2");
    EXPECT_EQ(LiveCount(engine, "Analytics"), 1);
}

}  // namespace
}  // namespace pg::test
