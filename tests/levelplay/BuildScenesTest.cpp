// Every scene of scenes/build.json against the rules its data can break: it
// loads (so every template it names exists), each turn of a level ends (one
// spawner is marked last and releases after the others), a level's number is
// its name's, a turn that brings a boss brings a whole one, and the shipped
// scenes come before the test and showcase ones. A table of broken copies
// of shipped levels shows each rule catching its fault by file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "gamebase/SceneNames.h"
#include "levelplay/BossShot.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/GameFixture.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/SpawnChicken.h"
#include "platform/core/Assets.h"
#include "platform/data/DataError.h"

namespace pg::test {
namespace {

constexpr const char* kEndless = "Endless";
constexpr int kLastLevel = 23;  // the map's buttons

// "LevelN" with N from 1, else 0.
int LevelNumber(const std::string& scene) {
    static const std::regex level("Level([1-9][0-9]*)");
    std::smatch m;
    return std::regex_match(scene, m, level) ? std::stoi(m[1]) : 0;
}

bool IsLevel(const std::string& scene) {
    return LevelNumber(scene) > 0 || scene == kEndless;
}

// The scenes the game ships: the first one, those the screens open by name,
// the numbered levels and endless mode. Every other listed scene is a test
// or showcase scene.
bool IsShipped(const std::string& scene, const std::string& first) {
    return scene == first || scene == SceneNames::Main || scene == SceneNames::Map_Level ||
           scene == "Loading" || IsLevel(scene);
}

struct BuildScenes : GameFixture {
    // The game's own assets only: the fixture folders' stand-ins stay out.
    void UseAssets(std::vector<std::string> first = {}) {
        first.push_back(PG_ASSETS_DIR);
        first.push_back((root / "assets").string());
        Assets::SetRoots(std::move(first));
        InstallSceneLoader(engine);
    }

    std::string FileOf(const std::string& scene) const {
        return Assets::Find("scenes/" + scene + ".json").value_or("scenes/" + scene + ".json");
    }

    // What is wrong with the boss a turn releases, or empty.
    static std::string BossFault(const GameObject& boss) {
        auto* guns = boss.GetComponentInChildren<BulletBossControl>(/*includeInactive=*/true);
        if (!boss.CompareTag(Tags::boss))
            return "is not tagged \"boss\", so the turn ends while it flies";
        if (!boss.GetComponent<MoveEnemy>()) return "has no MoveEnemy, so it can never be shot";
        if (!guns) return "has no BulletBossControl, so it never fires";
        if (guns->Level.empty()) return "has no attack phases";
        for (const auto& phase : guns->Level) {
            if (!phase || !phase->GetComponentInChildren<BossShot>(true))
                return "has an attack phase without a gun";
        }
        return "";
    }

    // Every fault of the scene against the rules, each naming its file;
    // opens the scene as the screens would.
    std::vector<std::string> Faults(const std::string& scene) {
        const std::string file = FileOf(scene);
        std::vector<std::string> faults;
        try {
            if (IsLevel(scene)) {
                Boot();
                TrackingSceneController::THIS()->gameState =
                    scene == kEndless ? GameState::EndlessScene : GameState::AdventureScene;
            }
            Load(scene);
        } catch (const DataError& e) {
            return {e.what()};
        }
        if (!IsLevel(scene) && !GameObject::Find(SceneNames::LevelManager)) return faults;
        auto fault = [&](const std::string& what) { faults.push_back(file + ": " + what); };

        GameManagerBehavior* gm = Manager();
        if (IsLevel(scene) && !gm) fault("no GameManager");
        if (gm && LevelNumber(scene) > 0 && gm->scenesValue != LevelNumber(scene))
            fault("scenesValue is " + std::to_string(gm->scenesValue) + ", not " +
                  std::to_string(LevelNumber(scene)) + " as its name says");
        // Non-zero to play at all, and no higher than the map's last level,
        // which a won endless play must not raise the map's progress past.
        if (gm && scene == kEndless && (gm->scenesValue < 1 || gm->scenesValue > kLastLevel))
            fault("scenesValue is " + std::to_string(gm->scenesValue) + ", not 1 to 23");

        GameObject* lmObject = GameObject::Find(SceneNames::LevelManager);
        LevelManager* manager = lmObject ? lmObject->GetComponent<LevelManager>() : nullptr;
        if (!manager) {
            fault("no LevelManager");
            return faults;
        }
        if (manager->Level.empty()) fault("LevelManager has no turns");
        for (size_t t = 0; t < manager->Level.size(); ++t) {
            GameObject* turn = manager->Level[t].Get();
            if (!turn) {
                fault("turn " + std::to_string(t + 1) + " is missing");
                continue;
            }
            const std::string where = "turn '" + turn->name + "'";
            // When each spawner releases its last chicken; the one marked last
            // must be clearly after the rest (each wait can run a frame over),
            // or the turn can end before the others are out.
            int marked = 0;
            float markedEnd = -1, othersEnd = -1;
            std::string markedName, latestOther;
            std::vector<SpawnChicken*> spawners;
            turn->GetComponentsInChildren<SpawnChicken>(spawners, /*includeInactive=*/true);
            for (SpawnChicken* s : spawners) {
                const std::string who = where + ", spawner '" + s->gameObject()->name + "'";
                const auto& w = s->waves;
                if (w.enemyPrefab.empty()) {
                    fault(who + " releases no chicken");
                    continue;
                }
                if (w.enemyPrefab.size() != w.numberWave.size())
                    fault(who + " has " + std::to_string(w.enemyPrefab.size()) + " chickens but " +
                          std::to_string(w.numberWave.size()) + " path numbers");
                for (size_t i = 0; i < w.enemyPrefab.size(); ++i) {
                    const GameObject* chicken = w.enemyPrefab[i].Get();
                    if (!chicken) {
                        fault(who + ": chicken " + std::to_string(i) + " has no template");
                        continue;
                    }
                    const bool boss =
                        chicken->CompareTag(Tags::boss) ||
                        chicken->GetComponentInChildren<BulletBossControl>(true) != nullptr;
                    if (const std::string f = boss ? BossFault(*chicken) : ""; !f.empty())
                        fault(who + ": the boss '" + chicken->name + "' " + f);
                    if (i >= w.numberWave.size()) continue;
                    const auto* path = s->PathByNumber(w.numberWave[i]);
                    if (!path || path->size() < 2)
                        fault(who + ": chicken " + std::to_string(i) + " flies path " +
                              std::to_string(w.numberWave[i]) + ", which has no two points");
                }
                const float end =
                    s->timeBeginWaves + static_cast<float>(w.enemyPrefab.size() - 1) * s->timeSpawn;
                if (s->lastSpawnChicken) {
                    ++marked;
                    markedEnd = std::max(markedEnd, end);
                    markedName = s->gameObject()->name;
                } else if (end > othersEnd) {
                    othersEnd = end;
                    latestOther = s->gameObject()->name;
                }
            }
            if (marked != 1) {
                fault(where + " has " + std::to_string(marked) +
                      " spawners marked lastSpawnChicken, not one: " +
                      (marked ? "it ends at the first" : "it never ends"));
            } else if (!latestOther.empty() && markedEnd < othersEnd + 0.2f) {
                char line[200];
                std::snprintf(line, sizeof line,
                              " ends when '%s' is out at %.2f s, but '%s' releases until %.2f s",
                              markedName.c_str(), markedEnd, latestOther.c_str(), othersEnd);
                fault(where + line);
            }
        }
        return faults;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST_F(BuildScenes, EveryListedSceneKeepsTheRulesOfItsData) {
    UseAssets();
    ASSERT_FALSE(engine.scenes.buildScenes.empty());
    int levels = 0;
    for (const std::string& scene : std::vector<std::string>(engine.scenes.buildScenes)) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(Joined(Faults(scene)), "");
        levels += IsLevel(scene);
    }
    EXPECT_GE(levels, 5) << "the rules reached the levels";
}

TEST_F(BuildScenes, TheShippedScenesComeFirstAndTheLevelsInOrder) {
    UseAssets();
    const auto& scenes = engine.scenes.buildScenes;
    const std::string& first = engine.scenes.firstScene;
    EXPECT_TRUE(IsShipped(first, first));
    EXPECT_EQ(scenes.front(), first) << "build index 0 is where a lost saved index lands";
    std::string firstTestScene;
    int expectedLevel = 1;
    for (const std::string& scene : scenes) {
        if (!IsShipped(scene, first)) {
            if (firstTestScene.empty()) firstTestScene = scene;
            continue;
        }
        EXPECT_EQ(firstTestScene, "")
            << scene << " is shipped but listed after the test scene " << firstTestScene;
        if (const int n = LevelNumber(scene)) {
            EXPECT_EQ(n, expectedLevel++) << scene;
        }
    }
}

// A copy of a shipped scene (or template) with one fault put in, written
// under the name it is opened by, ahead of the game's own files.
struct Broken {
    const char* what;
    const char* source;  // a file under the assets folder
    const char* as;    // the scene opened (written to scenes/AS.json unless `source` is a template)
    const char* from;  // the text replaced, which must be there
    const char* to;
    const char* fault;  // what the fault must say after the scene's file
};

void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.what;
}

// Each case on an engine of its own: templates stay loaded for an engine's life.
struct BrokenLevels : BuildScenes, ::testing::WithParamInterface<Broken> {};

const Broken kBroken[] = {
    {"a turn with no last spawner", "scenes/Level1.json", "Level1", "\"lastSpawnChicken\": true",
     "\"lastSpawnChicken\": false",
     "turn 'Turn1' has 0 spawners marked lastSpawnChicken, not one: it never "
     "ends"},
    {"a turn whose last spawner is done before another", "scenes/Level5.json", "Level5",
     "\"timeBeginWaves\": 8.0, \"timeSpawn\": 6.0", "\"timeBeginWaves\": 0.1, \"timeSpawn\": 0.2",
     "turn 'Turn4' ends when 'Raiders' is out at 0.30 s, but 'Hen' releases "
     "until 0.50 s"},
    {"a template that does not exist", "scenes/Level2.json", "Level2", "\"@chicken_white\"",
     "\"@chicken_purple\"", "unknown template 'chicken_purple'"},
    {"a wrong level number", "scenes/Level3.json", "Level3", "\"scenesValue\": 3",
     "\"scenesValue\": 4", "scenesValue is 4, not 3 as its name says"},
    {"a level under another's name", "scenes/Level4.json", "Level9", "", "",
     "scenesValue is 4, not 9 as its name says"},
    {"an endless scene past the map", "scenes/Level1.json", "Endless", "\"scenesValue\": 1",
     "\"scenesValue\": 24", "scenesValue is 24, not 1 to 23"},
    {"a boss without its tag", "templates/boss_hen.json", "Level5", "\"tag\": \"boss\"",
     "\"tag\": \"enemy\"",
     "turn 'Turn4', spawner 'Hen': the boss 'BossHen' is not tagged \"boss\""},
    {"a boss without attack phases", "templates/boss_hen.json", "Level5",
     "\"Level\": [\"./Fans\", \"./Sweep\", \"./Rings\"]", "\"Level\": []",
     "turn 'Turn4', spawner 'Hen': the boss 'BossHen' has no attack phases"},
};

TEST_P(BrokenLevels, EachRuleNamesTheFileOfABrokenLevel) {
    const Broken& c = GetParam();
    SCOPED_TRACE(c.what);
    UseAssets();
    std::string text;
    ASSERT_TRUE(Assets::Read(c.source, text)) << c.source;
    if (*c.from) {
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from << " is not in " << c.source;
        text.replace(at, std::string(c.from).size(), c.to);
    }
    const bool scene = std::string(c.source).rfind("scenes/", 0) == 0;
    const std::filesystem::path broken = root / "broken";
    const std::filesystem::path out =
        broken / (scene ? "scenes/" + std::string(c.as) + ".json" : c.source);
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out) << text;
    UseAssets({broken.string()});
    const std::string faults = Joined(Faults(c.as));
    const std::string file = std::string(c.as) + ".json: ";
    EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    EXPECT_NE(faults.find(file), std::string::npos) << faults;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenLevels, ::testing::ValuesIn(kBroken));

}  // namespace
}  // namespace pg::test
