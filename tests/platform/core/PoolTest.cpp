/*
 * Checks that copies of a dormant template start out right, whether spawned from the pool, made
 * ahead by Prewarm or copied by Instantiate, and that a recycled one carries nothing over from its
 * last use. The fixture builds a template with two children and references that point inside and
 * outside its own tree. Tests spawn from it, change or recycle the copies, and look at the
 * counters that Egg keeps of its handler calls. Two tests also count heap allocations, so their
 * own containers must not grow while the count runs.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "support/AllocCounter.h"

namespace pg::test {
namespace {

class Egg : public Behaviour {
  public:
    float speed = 5;
    std::vector<int> path{1, 2, 3};
    Ref<GameObject> shell;   // points inside the template
    Ref<GameObject> effect;  // points outside it
    int hits = 0;            // private state, not a data field
    // Counts of handler calls. They are reset with the instance, so after reuse they tell of the
    // current life alone.
    int awakes = 0, enables = 0, starts = 0, prewarms = 0;
    void OnPrewarm() override { ++prewarms; }
    // Names the data that a copy takes from its template. The counters and hits are left out, yet
    // recycling must still put them back to their initial values.
    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("path", path);
        v("shell", shell);
        v("effect", effect);
    }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    // Has no end of its own, so it stops only when something else ends it, here the recycling of
    // its object.
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++hits;
        }
    }
};

// Each test gets a new engine and template, so pool counts start from zero.
struct PoolFixture : ::testing::Test {
    Engine e;
    GameObject* effect = nullptr;
    GameObject* proto = nullptr;

    void SetUp() override {
        effect = e.CreateObject("Feathers");
        proto = e.CreateDormant("Egg", nullptr, true);
        proto->tag = "enemy";
        auto* egg = proto->AddComponent<Egg>();
        GameObject* shell = e.CreateDormant("Shell", proto, true);
        shell->transform.localPosition = {0, 0.2f, 0};
        GameObject* crack = e.CreateDormant("Crack", proto, true);
        // Off in its own right within the template, so a copy must come out with this child off
        // even if an earlier user switched it on.
        crack->SetActive(false);
        // The two references are copied differently: shell lies in the template's tree and is
        // turned to the copy's own child, while effect lies outside and stays on the one shared
        // object.
        egg->shell = shell;
        egg->effect = effect;
    }
};

TEST_F(PoolFixture, SpawnRunsCreationInsideAndStartBeforeTheFirstFrame) {
    GameObject* g = Spawn(proto, {1, 2, 0});
    auto* egg = g->GetComponent<Egg>();
    EXPECT_EQ(egg->awakes, 1);
    EXPECT_EQ(egg->enables, 1);
    EXPECT_EQ(egg->starts, 0);
    // Awake and OnEnable have already run inside Spawn, but Start has not, so values written here
    // are in place before Start reads them.
    egg->speed = 9;  // the spawner's write follows
    StepFrame(e);
    EXPECT_EQ(egg->starts, 1);
    EXPECT_EQ(g->transform.position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(egg->shell.Get(), g->transform.Find("Shell")->gameObject());
    EXPECT_EQ(egg->effect.Get(), effect);
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Egg"), g);  // the template itself is never found
}

TEST_F(PoolFixture, RecycledInstanceComesBackExactlyFresh) {
    GameObject* g = Spawn(proto, {1, 2, 0});
    auto* egg = g->GetComponent<Egg>();
    egg->StartCoroutine(egg->Tick());
    StepFrame(e);
    StepFrame(e);
    // Change everything a play could change.
    egg->speed = 1;
    // A list that has grown must shrink back to the template's three entries, not just have its
    // old entries rewritten.
    egg->path.push_back(4);
    egg->hits = 7;
    egg->shell = nullptr;
    g->name = "renamed";
    g->transform.Find("Crack")->gameObject()->SetActive(true);
    g->transform.Find("Shell")->localPosition = {5, 5, 5};
    g->transform.localScale = {3, 3, 3};
    Recycle(g);
    EXPECT_FALSE(g->activeInHierarchy());
    EXPECT_EQ(e.RunningRoutineCount(), 0u);  // recycling ends routines

    GameObject* again = Spawn(proto, {0, 0, 0});
    // The checks below mean something only if this is the used instance; a newly made one would
    // pass them without any reset.
    ASSERT_EQ(again, g);  // the same memory, reused
    auto* fresh = again->GetComponent<Egg>();
    EXPECT_EQ(fresh->speed, 5);
    EXPECT_EQ(fresh->path, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fresh->hits, 0);
    // Woken again for its new life: the count went back to zero on reuse, so it reads 1 and not 2.
    EXPECT_EQ(fresh->awakes, 1);
    EXPECT_EQ(fresh->starts, 0);
    EXPECT_EQ(fresh->shell.Get(), again->transform.Find("Shell")->gameObject());
    EXPECT_EQ(again->name, "Egg");
    EXPECT_FALSE(again->transform.Find("Crack")->gameObject()->activeSelf());
    EXPECT_EQ(again->transform.Find("Shell")->localPosition, glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(again->transform.localScale, glm::vec3(1, 1, 1));
    StepFrame(e);
    EXPECT_EQ(fresh->starts, 1);
}

TEST_F(PoolFixture, WarmPoolSpawnsAndRecyclesWithoutHeapAllocation) {
    std::vector<GameObject*> live;
    // Makes the 50 instances that the later rounds reuse; this part may allocate.
    for (int i = 0; i < 50; ++i) live.push_back(Spawn(proto, {0, 0, 0}));
    for (auto* g : live) Recycle(g);
    StepFrame(e);
    // One reuse round warms the pool's scratch space too.
    for (auto*& g : live) g = Spawn(proto, {0, 0, 0});
    for (auto* g : live) Recycle(g);
    const long before = HeapAllocations();
    for (int round = 0; round < 10; ++round) {
        // Writes into existing slots, since a push_back could allocate and spoil the count. The
        // ten rounds make 500 spawns and as many recycles.
        for (int i = 0; i < 50; ++i) live[static_cast<size_t>(i)] = Spawn(proto, {0, 0, 0});
        for (auto* g : live) Recycle(g);
    }
    EXPECT_EQ(HeapAllocations() - before, 0);
}

TEST_F(PoolFixture, PrewarmedInstancesWaitAsleepAndComeOutInTheOrderMade) {
    e.pool.Prewarm(proto, 3);
    // The number is a target for free instances, not an amount to add: with 3 free, asking for 2
    // makes none. The null template on the next call is ignored.
    e.pool.Prewarm(proto, 2);  // already enough free: nothing more made
    e.pool.Prewarm(nullptr, 5);
    ASSERT_EQ(e.pool.FreeCount(proto), 3u);
    std::vector<const GameObject*> made;
    // Relies on the engine listing its objects in the order they were made; the comparison with
    // the spawn order rests on that.
    for (const auto& o : e.Objects())
        if (o->poolSource() == proto) made.push_back(o.get());
    ASSERT_EQ(made.size(), 3u);
    for (const GameObject* g : made) {
        const auto* egg = g->GetComponent<Egg>();
        EXPECT_EQ(egg->prewarms, 1) << "told it was made ahead";
        EXPECT_EQ(egg->awakes, 0) << "and not woken";
        EXPECT_FALSE(g->activeInHierarchy());
    }
    // Spawned in the order made; the first spawns allocate nothing.
    std::vector<const GameObject*> spawned;
    // Room is taken before the count starts, so the push_backs below do not add to it.
    spawned.reserve(3);
    const long before = HeapAllocations();
    for (int i = 0; i < 3; ++i) spawned.push_back(Spawn(proto, {0, 0, 0}));
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_EQ(spawned, made);
    EXPECT_EQ(spawned[0]->GetComponent<Egg>()->awakes, 1);
}

TEST_F(PoolFixture, ReferenceToTheTemplateItselfStaysOnTheTemplate) {
    // A bullet that fires more of itself keeps spawning from the template,
    // not from a live copy.
    // (the loader marks references written as "@egg" so). A plain reference
    // to the template's root means the copy's own root, as any other does.
    auto* egg = proto->GetComponent<Egg>();
    egg->effect.SetTemplate(proto);
    // Replaces the child set by the fixture with a plain reference to the root, to set against the
    // marked one above.
    egg->shell.Set(proto);
    GameObject* a = Spawn(proto, {0, 0, 0});
    GameObject* b = Instantiate(proto);
    EXPECT_EQ(a->GetComponent<Egg>()->effect.Get(), proto);
    EXPECT_EQ(b->GetComponent<Egg>()->effect.Get(), proto);
    EXPECT_EQ(a->GetComponent<Egg>()->shell.Get(), a);
    EXPECT_EQ(b->GetComponent<Egg>()->shell.Get(), b);
}

TEST_F(PoolFixture, RecyclingAnObjectNotFromThePoolDestroysIt) {
    GameObject* plain = e.CreateObject("plain");
    Ref<GameObject> handle = plain;
    Recycle(plain);
    // Recycle falls back to an ordinary Destroy, which frees at the end of a frame, so the handle
    // empties only after this step.
    StepFrame(e);
    EXPECT_FALSE(handle);
}

TEST_F(PoolFixture, InstantiateCopiesAndRemapsButDoesNotPool) {
    GameObject* a = Instantiate(proto);
    GameObject* b = Instantiate(proto);
    auto* ea = a->GetComponent<Egg>();
    auto* eb = b->GetComponent<Egg>();
    EXPECT_NE(ea->shell.Get(), eb->shell.Get());
    EXPECT_EQ(ea->shell->Parent(), a);
    EXPECT_EQ(eb->shell->Parent(), b);
    // A pooled instance names its template here, as the prewarm test uses; a plain copy has none.
    EXPECT_EQ(a->poolSource(), nullptr);
}

}  // namespace
}  // namespace pg::test
