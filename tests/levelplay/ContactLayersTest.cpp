// The project's collider layers leave out only pairs no handler acts on:
// Level5 played with them and played with every collider meeting every
// other gives the same contacts wherever the layers meet and the same
// objects in the same places frame by frame, while the second run forms
// pairs the first never does (flocks, egg showers).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "levelplay/GameState.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"

namespace pg::test {
namespace {

struct LevelRun : GameFixture {
    void TestBody() override {}

    struct Result {
        std::vector<std::string> kept;  // per frame, contacts whose layers meet
        size_t all = 0;                 // every contact seen, frames summed
        int score = 0;
        size_t objects = 0;
    };

    // Plays Level5 for `seconds` under a ship whose shield is raised before
    // every frame; `meetAll` puts every collider on the default layer.
    Result Play(bool meetAll, const LayerMatrix& filter, double seconds) {
        SetUp();
        if (meetAll) engine.projectLayers = LayerMatrix{};
        OpenLevel(GameState::AdventureScene, "Level5");
        Result r;
        std::vector<std::pair<Collider2D*, Collider2D*>> contacts;
        auto indexOf = [this](const GameObject* g) {
            const auto& all = engine.Objects();
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].get() == g) return i;
            return all.size();
        };
        const int frames = static_cast<int>(seconds * 50);
        for (int f = 0; f < frames; ++f) {
            if (Player* p = Player::instance().Get()) p->saveZone = true;
            Step(0.02);
            engine.Get<PhysicsWorld>().GetContacts(contacts);
            r.all += contacts.size();
            std::string line = std::to_string(f) + ":";
            for (auto [a, b] : contacts) {
                if (!filter.Meet(std::max(filter.IndexOf(a->layer), 0),
                                 std::max(filter.IndexOf(b->layer), 0)))
                    continue;
                line += " " + std::to_string(indexOf(a->gameObject())) + "-" +
                        std::to_string(indexOf(b->gameObject()));
            }
            // And what is in play, where: a contact left out that some
            // handler would have acted on shows here.
            uint64_t h = 1469598103934665603ull;
            auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
            for (const auto& o : engine.Objects()) {
                if (!o->activeInHierarchy()) continue;
                mix(std::hash<std::string>{}(o->name));
                const glm::vec3 at = o->transform.position();
                mix(std::bit_cast<uint32_t>(at.x));
                mix(std::bit_cast<uint32_t>(at.y));
            }
            line += " | " + std::to_string(h);
            r.kept.push_back(std::move(line));
        }
        if (GameManagerBehavior* gm = Manager()) {
            r.score = gm->Score();
        }
        r.objects = engine.LiveObjectCount();
        TearDown();
        return r;
    }
};

TEST(ContactLayers, LevelFiveFormsTheSameContactsWhereTheLayersMeet) {
    LayerMatrix layers;
    {
        LevelRun probe;
        probe.SetUp();
        layers = probe.engine.projectLayers;
        probe.TearDown();
    }
    ASSERT_GT(layers.Count(), 1u) << "the project has no collider layers";
    LevelRun::Result layered, everything;
    {
        LevelRun run;
        layered = run.Play(false, layers, 40);
    }
    {
        LevelRun run;
        everything = run.Play(true, layers, 40);
    }
    ASSERT_EQ(layered.kept.size(), everything.kept.size());
    for (size_t f = 0; f < layered.kept.size(); ++f)
        ASSERT_EQ(layered.kept[f], everything.kept[f]) << "frame " << f;
    EXPECT_EQ(layered.score, everything.score);
    EXPECT_EQ(layered.objects, everything.objects);
    EXPECT_GT(layered.score, 0) << "the ship hit nothing";
    EXPECT_GT(everything.all, layered.all) << "no pair was left out";
}

}  // namespace
}  // namespace pg::test
