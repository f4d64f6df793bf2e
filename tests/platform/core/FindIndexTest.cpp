// Lookups by name and tag see the objects in play, the earliest made first,
// as objects come and go: switched off and on, pooled, destroyed, and in
// trees brought into play together.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace pg::test {
namespace {

TEST(FindIndex, EarliestMadeInPlayWins) {
    Engine e;
    GameObject* first = e.CreateObject("Ship");
    GameObject* second = e.CreateObject("Ship");
    first->tag = second->tag = "Player";
    // Tags written after an object entered play are seen once it enters again.
    first->SetActive(false);
    second->SetActive(false);
    second->SetActive(true);
    EXPECT_EQ(e.Find("Ship"), second);
    EXPECT_EQ(e.FindWithTag("Player"), second);
    first->SetActive(true);  // back in play: it was made first
    EXPECT_EQ(e.Find("Ship"), first);
    EXPECT_EQ(e.FindWithTag("Player"), first);
    std::vector<GameObject*> all;
    e.FindAllWithTag("Player", all);
    EXPECT_EQ(all, (std::vector<GameObject*>{first, second}));

    GameObject* child = e.CreateObject("Ship", &second->transform);
    second->SetActive(false);  // its child leaves play with it
    first->SetActive(false);
    EXPECT_EQ(e.Find("Ship"), nullptr);
    second->SetActive(true);
    EXPECT_EQ(e.Find("Ship"), second);
    e.Destroy(second);
    EXPECT_EQ(e.Find("Ship"), nullptr) << "nor its child";
    StepFrame(e);
    EXPECT_EQ(e.Find("Ship"), nullptr);
    (void)child;

    first->SetActive(true);
    first->name = "Renamed";
    EXPECT_EQ(e.Find("Ship"), nullptr) << "a rename away is not found by its old name";
    EXPECT_EQ(e.Find("NoSuch"), nullptr);
}

TEST(FindIndex, PooledObjectsAreFoundOnlyInPlay) {
    Engine e;
    GameObject* proto = e.CreateDormant("Egg", nullptr, true);
    proto->tag = "enemy";
    EXPECT_EQ(e.Find("Egg"), nullptr) << "a template is not in play";
    e.pool.Prewarm(proto, 3);
    EXPECT_EQ(e.FindWithTag("enemy"), nullptr) << "nor is a pooled instance";
    GameObject* a = Spawn(proto);
    GameObject* b = Spawn(proto);
    std::vector<GameObject*> all;
    e.FindAllWithTag("enemy", all);
    EXPECT_EQ(all, (std::vector<GameObject*>{a, b}));
    Recycle(a);
    EXPECT_EQ(e.Find("Egg"), b);
    EXPECT_EQ(Spawn(proto), a);
    EXPECT_EQ(e.Find("Egg"), a);
}

TEST(FindIndex, ATreeBroughtIntoPlayTogetherIsFoundFromItsFirstHandler) {
    Engine e;
    GameObject* root = e.CreateDormant("Root", nullptr, false);
    GameObject* kid = e.CreateDormant("Kid", root, false);
    GameObject* off = e.CreateDormant("Off", root, false);
    off->SetActive(false);
    e.ActivateTogether({root});
    EXPECT_EQ(e.Find("Root"), root);
    EXPECT_EQ(e.Find("Kid"), kid);
    EXPECT_EQ(e.Find("Off"), nullptr);
}

}  // namespace
}  // namespace pg::test
