#pragma once
// A level as the ship's guns and bullets see it: the game set up as it runs
// (level state, effects player, physics), the real ship and bullet templates,
// and helpers to find the bullets a volley has just spawned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelplay/FireFixture.h"
#include "levelplay/HealthBar.h"
#include "platform/audio/AudioTestSupport.h"
#include "player/BulletBehavior.h"
#include "player/Player.h"
#include "screens/PlayScenes.h"

namespace pg::test {

// Every player bullet template; a shot's kind is its index here.
inline const std::vector<std::string> kBulletTemplates = {"bullet_gun1",   "bullet_gun2",
                                                          "bullet_gun3_a", "bullet_gun3_b",
                                                          "bullet_gun3_c", "bullet_gun3_d"};

struct ShotFixture : FireFixture {
    void SetUp() override {
        FireFixture::SetUp();
        Assets::SetRoots({PG_ASSETS_DIR, PG_TEST_DIR "/player/fixtures",
                          PG_TEST_DIR "/levelplay/fixtures", PG_TEST_DIR "/screens/fixtures",
                          (root / "assets").string()});
        WriteWav(root / "assets" / "audio" / (FXSound().StoneDestruction + ".wav"), 0.5);
    }

    // Boots the game and opens a level with its level state.
    GameManagerBehavior* OpenPlay() { return OpenLevel(GameState::AdventureScene); }

    struct Shot {
        GameObject* obj;
        int kind;  // index into kBulletTemplates
        BulletBehavior* bullet() const { return obj->GetComponent<BulletBehavior>(); }
    };

    // The bullets spawned since the last frame began (not yet started), in
    // the order they were spawned.
    std::vector<Shot> NewShots() {
        std::vector<const GameObject*> protos;
        for (const auto& t : kBulletTemplates) protos.push_back(Template(t));
        std::vector<Shot> out;
        for (Behaviour* b : engine.PendingStarts()) {
            auto* bullet = dynamic_cast<BulletBehavior*>(b);
            if (!bullet || bullet->Started()) continue;
            GameObject* o = bullet->gameObject();
            if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
            for (size_t k = 0; k < protos.size(); ++k)
                if (o->poolSource() == protos[k]) out.push_back({o, static_cast<int>(k)});
        }
        return out;
    }
    // Steps frames until a volley appears; empty when none came.
    std::vector<Shot> NextVolley(double dt = 0.01, int maxFrames = 100) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame(dt);
            if (auto shots = NewShots(); !shots.empty()) return shots;
        }
        return {};
    }
    size_t BulletsInPlay() {
        size_t n = 0;
        for (const auto& t : kBulletTemplates) n += SpawnedFrom(t).size();
        return n;
    }
};

}  // namespace pg::test
