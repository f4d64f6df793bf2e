#pragma once
// An engine set up as the game runs it, for tests of game behaviours: the
// platform and game types registered, scenes loaded by name from the assets
// and the fixture folders, sound on a headless device (tiny clips written
// under every name the players use), and the saved store in a scratch folder
// so a test can see what reached the disk. The game's types are registered
// before the engine is built, so its statics start fresh as in a new game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "RegisterGame.h"
#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Random.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/Text.h"

namespace pg::test {

// Registers the platform's and the game's types as it is made: a member
// made before the engine, so even a test program's first engine starts its
// game with the game's reset.
struct GameTypes {
    GameTypes() {
        RegisterPlatformTypes();
        RegisterGameTypes();
    }
};

struct GameFixture : ::testing::Test {
    GameTypes types;
    Engine engine;
    std::filesystem::path root;
    HeadlessAudioDevice device{[this] { return engine.time.unscaledTime; }};

    void SetUp() override {
        Random::InitState(7);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "pg_game_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                           "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        // Fixtures first: their "Boot" stands in for the shipped one, which
        // goes on into a level.
        Assets::SetRoots({PG_TEST_DIR "/levelplay/fixtures", PG_TEST_DIR "/screens/fixtures",
                          PG_ASSETS_DIR, (root / "assets").string()});
        WriteClips();
        engine.Get<AudioSystem>().SetDevice(&device);
        std::filesystem::create_directories(SaveFolder());
        engine.Get<Prefs>().Open(SaveFolder().string());
        InstallSceneLoader(engine);
    }
    void TearDown() override {
        engine.Get<AudioSystem>().SetDevice(nullptr);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path SaveFolder() const { return root / "save"; }

    void WriteClips() {
        const Music music;
        const FXSound fx;
        std::set<std::string> names(music.music.begin(), music.music.end());
        for (const auto* list :
             {&fx.ChickenDie, &fx.BossDie, &fx.PlayerDie, &fx.coinPickup, &fx.RandomCoins})
            names.insert(list->begin(), list->end());
        for (const std::string* s :
             {&fx.ButtonClick, &fx.DisActiveBtn, &fx.ChickenFly, &fx.PlayerGun1, &fx.PlayerGun2,
              &fx.PlayerGun3, &fx.FinishCountCoins, &fx.PlayerWin})
            names.insert(*s);
        names.insert("BossWarning");  // the HUD's own, by name
        for (const auto& n : names) {
            const bool isMusic = n.rfind("music_", 0) == 0;
            WriteWav(root / "assets" / "audio" / (n + ".wav"), isMusic ? 4.0 : 0.5);
        }
    }

    // A scene load as the game makes it at the end of a frame.
    void Load(const std::string& scene) { engine.scenes.LoadNow(scene); }
    // The long-lived objects, as the first scene of the game makes them.
    void Boot() { Load("Boot"); }
    // Boots, enters `state` as a screen would, then opens the level scene.
    GameManagerBehavior* OpenLevel(GameState state, const std::string& scene = "HudLevel") {
        Boot();
        TrackingSceneController::THIS()->gameState = state;
        Load(scene);
        return Manager();
    }
    GameManagerBehavior* Manager() const {
        GameObject* g = GameObject::Find("GameManager");
        return g ? g->GetComponent<GameManagerBehavior>() : nullptr;
    }

    void Step(double dt = 1.0 / 60) { StepFrame(engine, dt); }
    void Run(double seconds, double dt = 0.1) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Step(dt);
    }

    // An object by path from a top-level object, active or not.
    GameObject* Obj(const std::string& path) const {
        const size_t slash = path.find('/', 1);
        const std::string top =
            path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (const auto& o : engine.Objects()) {
            if (o->Parent() || o->IsDestroyed() || o->IsTemplate() || o->name != top) continue;
            if (slash == std::string::npos) return o.get();
            Transform* t = o->transform.Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    }
    Text* Label(const std::string& path) const {
        GameObject* g = Obj(path);
        return g ? g->GetComponent<Text>() : nullptr;
    }
    bool Shown(const std::string& path) const {
        GameObject* g = Obj(path);
        return g && g->activeInHierarchy();
    }

    // What the last save wrote, read back from the folder as a new launch would.
    int DiskInt(const char* key, int def = -999) const {
        SavedStore disk(SaveFolder().string());
        disk.Load();
        return disk.GetInt(key, def);
    }
    bool DiskHas(const char* key) const {
        SavedStore disk(SaveFolder().string());
        disk.Load();
        return disk.HasKey(key);
    }

    // The volume the device applies to a voice of the clip sounding now; -1
    // when the clip is not sounding.
    float LoudnessOf(const std::string& clip) const {
        for (const auto& v : device.Voices())
            if (v.clip == clip) return device.Loudness(v.id);
        return -1;
    }
    int Sounding(const std::string& clip) const {
        int n = 0;
        for (const auto& v : device.Voices()) n += v.clip == clip;
        return n;
    }
};

}  // namespace pg::test
