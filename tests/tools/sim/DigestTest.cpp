// The replay digest must change when any described field of a behaviour in
// play changes, and must not change between runs that hold the same state
// at other addresses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Replay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/Prefs.h"
#include "support/AllocCounter.h"

namespace pg::test {
namespace {

// Builds one small fixed scene, takes its GameDigest, makes a single change and compares the
// digest again. Tracked holds a field of each kind under test and Stats is the plain object nested
// in it; both hand their fields to a FieldVisitor. Build fills an engine and its saved store with
// the same values each time, so a differing digest can only come from the change. The tests keep
// one Engine alive at a time, because the changes reach the store and new objects through
// Engine::Current().
struct Stats {
    int lives = 3;
    std::vector<float> marks{1, 2};
    void Fields(FieldVisitor& v) {
        v("lives", lives);
        v("marks", marks);
    }
};

// The defaults are fixed values, so two fresh builds hold equal state. A new kind of field needs a
// member here, a line in Fields and a row in the list of changes.
class Tracked : public Behaviour {
  public:
    int health = 10;
    int64_t score = 0;
    float speed = 2;
    double since = 0;
    bool shielded = false;
    std::string label = "ship";
    glm::vec2 aim{0, 1};
    glm::vec3 home{0, 0, 0};
    glm::vec4 tint{1, 1, 1, 1};
    Ref<GameObject> target;
    Ref<Tracked> buddy;
    MethodCall onHit;
    std::vector<int> counts{1, 2};
    Stats stats;
    std::vector<Stats> history;

    // Does nothing; it exists so that onHit has a method to name.
    void Hit() {}
    void Methods(MethodTable& m) override { m.Add("Hit", &Tracked::Hit); }
    // A member left out here would not be visited, and the change that touches it would then leave
    // the digest as it was and fail its row.
    void Fields(FieldVisitor& v) override {
        v("health", health);
        v("score", score);
        v("speed", speed);
        v("since", since);
        v("shielded", shielded);
        v("label", label);
        v("aim", aim);
        v("home", home);
        v("tint", tint);
        v("target", target);
        v("buddy", buddy);
        v("onHit", onHit);
        v("counts", counts);
        v("stats", stats);
        v("history", history);
    }
};

// A ship with two eggs of the same name under it; the ship aims at the
// first egg and its buddy is the first egg's component. The store holds a
// balance and a name.
struct Scene {
    // Plain pointers to components that belong to the engine, so a Scene must not be used after
    // its Engine is gone.
    Tracked* ship;
    Tracked* egg1;
    Tracked* egg2;
};

Scene Build(Engine& e) {
    GameObject* ship = e.CreateObject("Ship");
    Scene s{ship->AddComponent<Tracked>(), nullptr, nullptr};
    // Both eggs share a name and a parent, so a reference told apart by name or path alone would
    // look the same when it moves from one to the other.
    s.egg1 = e.CreateObject("Egg", &ship->transform)->AddComponent<Tracked>();
    s.egg2 = e.CreateObject("Egg", &ship->transform)->AddComponent<Tracked>();
    s.ship->target = s.egg1->gameObject();
    s.ship->buddy = s.egg1;
    s.ship->onHit.target = s.egg1;
    s.ship->onHit.method = "Hit";
    SavedStore& store = e.Get<Prefs>().Store();
    store.SetInt("GOLD", 5);
    store.SetString("Name", "ace");
    return s;
}

// A change receives only the Scene, so those that edit saved entries find the store through the
// current engine.
SavedStore& Store() {
    return Engine::Current().Get<Prefs>().Store();
}

struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
};

TEST(GameDigest, ChangesWithEveryKindOfFieldValue) {
    // The changes are kept tiny, such as one letter of a label or 1e-9 in a double, so that
    // rounding or skipping part of a value would show. The saved "GOLD" turns from the number 5
    // into the text "5", and "Level" is added with the value 0: kind and presence must count, not
    // just the value.
    const std::vector<Change> changes = {
        {"an int (health)", [](Scene& s) { s.ship->health -= 1; }},
        {"an int of a child", [](Scene& s) { s.egg2->health = 9; }},
        {"a 64-bit int", [](Scene& s) { s.ship->score = 1; }},
        {"a float", [](Scene& s) { s.ship->speed = 2.5f; }},
        {"a double", [](Scene& s) { s.ship->since = 1e-9; }},
        {"a bool", [](Scene& s) { s.ship->shielded = true; }},
        {"a string", [](Scene& s) { s.ship->label = "shiq"; }},
        {"a vec2", [](Scene& s) { s.ship->aim.x = 0.5f; }},
        {"a vec3", [](Scene& s) { s.ship->home.z = 1; }},
        {"a vec4", [](Scene& s) { s.ship->tint.a = 0.5f; }},
        {"a reference to a same-named sibling",
         [](Scene& s) { s.ship->target = s.egg2->gameObject(); }},
        {"a reference cleared", [](Scene& s) { s.ship->target = nullptr; }},
        {"a reference to the object itself",
         [](Scene& s) { s.ship->target = s.ship->gameObject(); }},
        {"a component reference", [](Scene& s) { s.ship->buddy = s.egg2; }},
        {"a method call's target", [](Scene& s) { s.ship->onHit.target = s.egg2; }},
        {"a method call's argument",
         [](Scene& s) {
             s.ship->onHit.hasArg = true;
             s.ship->onHit.intArg = 1;
         }},
        {"a list element", [](Scene& s) { s.ship->counts[1] = 3; }},
        {"a list's length", [](Scene& s) { s.ship->counts.push_back(0); }},
        {"a nested object's field", [](Scene& s) { s.ship->stats.lives = 2; }},
        {"a list inside a nested object", [](Scene& s) { s.ship->stats.marks[0] = 0; }},
        {"a list of nested objects", [](Scene& s) { s.ship->history.emplace_back(); }},
        {"a component switched off", [](Scene& s) { s.egg1->SetEnabled(false); }},
        {"a saved number", [](Scene&) { Store().SetInt("GOLD", 6); }},
        {"a saved text", [](Scene&) { Store().SetString("Name", "acf"); }},
        {"a saved entry's kind", [](Scene&) { Store().SetString("GOLD", "5"); }},
        {"a saved entry more", [](Scene&) { Store().SetInt("Level", 0); }},
        {"a saved entry deleted", [](Scene&) { Store().DeleteKey("Name"); }},
    };
    uint64_t unchanged = 0;
    {
        // Scoped so that this engine is gone before the loop makes its own.
        Engine e;
        Build(e);
        unchanged = GameDigest(e);
        EXPECT_EQ(GameDigest(e), unchanged) << "taking a digest changes nothing";
    }
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new engine for each row keeps the changes from piling up.
        Engine e;
        Scene s = Build(e);
        // Without this check a build that differed by itself would make the comparison below pass
        // for the wrong reason.
        ASSERT_EQ(GameDigest(e), unchanged);
        c.apply(s);
        EXPECT_NE(GameDigest(e), unchanged);
    }
}

TEST(GameDigest, TheSameStateHashesTheSameAtOtherAddresses) {
    uint64_t first = 0;
    {
        Engine e;
        Build(e);
        first = GameDigest(e);
    }
    // Room taken first, so the second build's objects, and what its
    // references point at, land elsewhere in memory.
    std::vector<std::unique_ptr<char[]>> elsewhere;
    // Takes 170 blocks of 16 to 4072 bytes and holds them to the end of the test, so the second
    // build can't reuse that room.
    for (size_t size = 16; size < 4096; size += 24)
        elsewhere.push_back(std::make_unique<char[]>(size));
    Engine e;
    // The first engine had no such spares, so the equal digest also shows that dormant objects are
    // left out.
    for (int i = 0; i < 8; ++i) e.CreateDormant("Spare", nullptr, true);  // not in play
    Build(e);
    EXPECT_EQ(GameDigest(e), first);
}

// Effects marked cosmetic (a popup, an extra blast) are no part of play:
// adding one, changing it or drawing from its stream leaves the digest as it
// was, so recordings made before it still match. The streams the game had
// before still count.
TEST(GameDigest, LeavesOutWhatOnlyDecorates) {
    const std::vector<Change> unseen = {
        {"a cosmetic object with a child",
         [](Scene& s) {
             GameObject* blast = Engine::Current().CreateObject("Blast", &s.ship->transform());
             blast->cosmetic = true;
             // The child is not marked itself; it must be left out because its parent is.
             Engine::Current().CreateObject("Spark", &blast->transform)->AddComponent<Tracked>();
         }},
        {"a cosmetic root object",
         [](Scene&) {
             GameObject* popup = Engine::Current().CreateObject("Popup");
             popup->cosmetic = true;
             popup->AddComponent<Tracked>()->health = 7;
         }},
        {"a draw from the flourish stream", [](Scene&) { Random::Flourish().NextU64(); }},
    };
    // Marking an egg that was in play takes it out of the digest, which is a change. The cosmetic
    // stream counts despite its name; only the flourish stream is left out.
    const std::vector<Change> seen = {
        {"a play object marked cosmetic", [](Scene& s) { s.egg2->gameObject()->cosmetic = true; }},
        {"a draw from the cosmetic stream", [](Scene&) { Random::Cosmetic().NextU64(); }},
        {"a draw from the gameplay stream", [](Scene&) { Random::Gameplay().NextU64(); }},
    };
    // Both lists run through the same steps, and the list's address decides whether the digest
    // should stay equal.
    for (const auto* list : {&unseen, &seen}) {
        for (const Change& c : *list) {
            SCOPED_TRACE(c.what);
            // The random streams are not tied to an engine, so a draw made by one case would carry
            // over into the next without a new seed.
            Random::InitState(4);
            Engine e;
            Scene s = Build(e);
            const uint64_t before = GameDigest(e);
            c.apply(s);
            EXPECT_EQ(GameDigest(e) == before, list == &unseen);
        }
    }
}

TEST(GameDigest, AllocatesNothing) {
    Engine e;
    Build(e);
    // An uncounted first call, so that anything set up once and kept is not held against the
    // second.
    GameDigest(e);
    const int64_t before = HeapAllocations();
    GameDigest(e);
    EXPECT_EQ(HeapAllocations() - before, 0);
}

}  // namespace
}  // namespace pg::test
