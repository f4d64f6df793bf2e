// The advert counters: read from the store when the data manager starts,
// each change written to its key (the next save keeps it) and raised as an
// event; the plain properties touch neither; a second data manager goes at
// once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "economy/DataManager.h"

namespace pg::test {
namespace {

using Counters = AdsFixture;

TEST_F(Counters, StartReadsEachCounterWithItsOwnDefaultWhenTheStoreHasNone) {
    // Stored before the scene loads, because the data manager reads its counters at its start. The
    // other two keys stay unset, so 5 and 7 below are their defaults.
    Saved::SetInt(SaveKeys::FreeAdsNumber, 3);
    Load("AdsCounters");
    DataManager* data = DataManager::Instance().Get();
    ASSERT_NE(data, nullptr);
    Step();
    EXPECT_EQ(data->FreeAdNumber(), 3);
    EXPECT_EQ(data->intCheckForAds(), 5);
    EXPECT_EQ(data->IntAds(), 7);
}

TEST_F(Counters, EachChangeIsWrittenToItsKeyAndRaisedWithTheNewValue) {
    Load("AdsCounters");
    Step();
    DataManager& data = *DataManager::Instance();
    std::vector<std::string> raised;
    DataManager::FreeAdNumberUpdated().Add(
        [&](int v) { raised.push_back("FreeAdsNumber " + std::to_string(v)); });
    DataManager::intCheckForAdsUpdated().Add(
        [&](int v) { raised.push_back("CheckForAds " + std::to_string(v)); });
    DataManager::IntAdsUpdated().Add(
        [&](int v) { raised.push_back("IntAds " + std::to_string(v)); });

    struct Change {
        void (DataManager::*op)(int);
        int amount;
        const char* key;
        int value;
    };
    // The rows build on each other and on the starting values 10, 5 and 7: 10 - 1 = 9, then 9 + 20
    // = 29; 5 + 2 = 7, then 7 - 10 = -3. A counter may go below zero.
    const Change changes[] = {
        {&DataManager::RemoveFreeAdNumber, 1, SaveKeys::FreeAdsNumber, 9},
        {&DataManager::AddFreeAdNumber, 20, SaveKeys::FreeAdsNumber, 29},
        {&DataManager::AddCheckForADS, 2, SaveKeys::CheckForAds, 7},
        {&DataManager::RemoveCheckForADS, 10, SaveKeys::CheckForAds, -3},
        {&DataManager::AddIntAds, 1, SaveKeys::IntAds, 8},
        {&DataManager::RemoveIntAds, 8, SaveKeys::IntAds, 0},
    };
    std::vector<std::string> expected;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.key);
        (data.*c.op)(c.amount);
        // The fallback of -999 is no row's expected value, so a key that was never written cannot
        // pass.
        EXPECT_EQ(Saved::GetInt(c.key, -999), c.value);
        expected.push_back(std::string(c.key) + " " + std::to_string(c.value));
    }
    EXPECT_EQ(raised, expected);
    EXPECT_FALSE(DiskHas(SaveKeys::FreeAdsNumber)) << "no save follows a change";
    Saved::Save();
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 29);

    // The properties are the counters alone.
    data.SetFreeAdNumber(50);
    // The setter moves the counter to 50 while the store keeps 29 and no event is raised, so the
    // two differ until the next Add or Remove.
    EXPECT_EQ(data.FreeAdNumber(), 50);
    EXPECT_EQ(Saved::GetInt(SaveKeys::FreeAdsNumber), 29);
    EXPECT_EQ(raised.size(), expected.size());

    // The counter stands at 50, so the plain sum would overflow 32 bits.
    data.AddFreeAdNumber(INT32_MAX);
    EXPECT_EQ(data.FreeAdNumber(), INT32_MAX) << "stops at the top rather than wrapping";
}

TEST_F(Counters, ASecondDataManagerRemovesItselfBeforeAnythingRuns) {
    Open();
    DataManager* first = DataManager::Instance().Get();
    Load("AdsElsewhere");  // its own data manager would start from 99
    EXPECT_EQ(DataManager::Instance().Get(), first);
    // The second manager is looked for among all objects before any frame has run, since
    // Instance() gives only the first.
    for (const auto& o : engine.Objects()) {
        if (o->name == "DataManager" && o->GetComponent<DataManager>() != first) {
            EXPECT_FALSE(o->activeInHierarchy()) << "out of play within its creation";
        }
    }
    Step();
    // A value of 99 here would mean that the second manager's start had reached the first one's
    // counter.
    EXPECT_EQ(first->FreeAdNumber(), 10);
}

}  // namespace
}  // namespace pg::test
