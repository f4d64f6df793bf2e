#pragma once
// The game as it runs: the Runtime over the headless back end, with the
// finger injected in window pixels, sound on a headless device (tiny clips
// under every name the effects player knows) and the fixture level
// "ShipLevel" holding the real ship template. The game's types are
// registered before the Runtime is made, so its statics start fresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "RegisterGame.h"
#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Runtime.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Pool.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "player/MoveItem.h"
#include "player/Player.h"
#include "screens/PlayScenes.h"

namespace pg::test {

struct ShipFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 50;  // one physics step a frame at full speed

    HeadlessBackend backend{720, 1280};
    HeadlessAudioDevice device{[this] { return backend.Now(); }};
    std::unique_ptr<Runtime> runtime;
    std::filesystem::path root;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "pg_player_" + std::to_string(::getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        const FXSound fx;
        std::set<std::string> clips{fx.BonusTime, fx.PlayerGetItem, fx.PlayerGun1, fx.PlayerGun2,
                                    fx.PlayerGun3};
        for (const auto* list : {&fx.coinPickup, &fx.RandomCoins, &fx.PlayerDie})
            clips.insert(list->begin(), list->end());
        for (const std::string& c : clips) WriteWav(root / "audio" / (c + ".wav"), 0.1);
        Assets::SetRoots({PG_TEST_DIR "/player/fixtures", PG_ASSETS_DIR, root.string()});
        backend.SetAudio(&device);
        RegisterGameTypes();
        runtime = std::make_unique<Runtime>(backend);
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(root);
    }

    Engine& engine() { return runtime->engine(); }

    // Opens the level as the before-play panel does, with the booster it
    // sold.
    void Open(int boughtItem = 0) {
        Saved::SetInt(SaveKeys::BoughtItem, boughtItem);
        runtime->Boot("ShipLevel");
        TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        Frame();  // every Start has run
    }
    void Frame(double realSeconds = kFrame) {
        backend.SetFrameSeconds(realSeconds);
        runtime->Frame(realSeconds);
    }
    // Frames until `gameSeconds` more of game time have passed.
    void RunGame(double gameSeconds) {
        const double until = engine().time.time + gameSeconds - 1e-9;
        while (engine().time.time < until) Frame();
    }

    Player* Ship() const { return Player::instance().Get(); }
    GameObject* ShipRoot() const { return Ship()->transform().parent()->gameObject(); }
    GameManagerBehavior* Level() const { return Ship()->gameManager.Get(); }
    GameObject* Template(const std::string& name) {
        return engine().Get<TemplateLibrary>().Get(name);
    }

    // Window pixels of a world point, for the injected finger.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Drops an item straight onto the ship and waits until it is taken.
    void Catch(const std::string& item) {
        const glm::vec3 at = Ship()->transform().position();
        GameObject* g = Spawn(Template(item), at);
        auto* move = g->GetComponent<MoveItem>();
        move->startPosition = move->targetPosition = at;
        for (int i = 0; i < 10 && g->activeInHierarchy(); ++i) Frame();
        ASSERT_FALSE(g->activeInHierarchy()) << item << " was not taken";
    }

    // How many times a clip (or, with a prefix, any clip of a list) started.
    int Started(const std::string& prefix) const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip.rfind(prefix, 0) == 0;
        return n;
    }
    // The voices of a clip sounding now.
    int Sounding(const std::string& clip) const {
        int n = 0;
        for (const auto& v : device.Voices()) n += v.clip == clip;
        return n;
    }
    // The top-level objects of a name now in play.
    int InPlay(const std::string& name) {
        int n = 0;
        for (const auto& o : engine().Objects())
            n += !o->Parent() && !o->IsTemplate() && o->activeInHierarchy() && o->name == name;
        return n;
    }
};

}  // namespace pg::test
