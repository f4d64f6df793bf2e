#pragma once
// The level map as the game opens it: booted players and tracker, then the
// real "Map_Level" scene, with the saved progress a test chooses. The
// requests to the advert mediator and the analytics logger are recorded.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gamebase/SaveKeys.h"
#include "levelplay/GameFixture.h"
#include "levelplay/LevelManager.h"
#include "platform/app/Frame.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "screens/BeforePlay.h"
#include "screens/MapCalls.h"
#include "screens/SelectLevel.h"

namespace pg::test {

struct MapFixture : GameFixture {
    std::vector<std::string> adsRequests;
    std::vector<std::pair<std::string, MapCalls::Params>> events;

    void SetUp() override {
        GameFixture::SetUp();
        MapCalls::adsRequester() = [this](const std::string& r) { adsRequests.push_back(r); };
        MapCalls::analyticsLogger() = [this](const std::string& e, const MapCalls::Params& p) {
            events.emplace_back(e, p);
        };
    }

    // Boots, stores the progress, opens the map and runs its first frame.
    void OpenMap(int levelsDone, int gold = 0) {
        Boot();
        TrackingSceneController::THIS()->gameState = GameState::BeforeStart;
        Saved::SetInt(SaveKeys::TotalLevelDone, levelsDone);
        Saved::SetGold(gold);
        Load("Map_Level");
        Step();
    }
    // Pretends every level of the map has its scene in the build.
    void BuildAllLevels() {
        for (int k = 1; k <= SelectLevel::kLevels; ++k) {
            const std::string name = "Level" + std::to_string(k);
            if (engine.scenes.BuildIndexOf(name) < 0) engine.scenes.buildScenes.push_back(name);
        }
    }
    // Takes levels `first` to the last out of the build, as before they had
    // their scenes.
    void UnbuildLevelsFrom(int first) {
        auto& list = engine.scenes.buildScenes;
        for (int k = first; k <= SelectLevel::kLevels; ++k)
            list.erase(std::remove(list.begin(), list.end(), "Level" + std::to_string(k)),
                       list.end());
    }
    // A home screen to leave for: a scene file in the scratch assets, listed
    // in the build.
    void BuildHome() {
        const auto dir = root / "assets" / "scenes";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Main.json") << R"({ "objects": [ { "name": "HomeMarker" } ] })";
        engine.scenes.buildScenes.push_back("Main");
    }

    SelectLevel* Map() const {
        GameObject* g = Obj("/Canvas_Map");
        return g ? g->GetComponent<SelectLevel>() : nullptr;
    }
    Button* LevelButton(int index) const {
        return Map()->btn_Level[static_cast<size_t>(index)].Get();
    }
    bool BadgeShown(int index) const {
        return LevelButton(index)->gameObject()->Children().front()->activeSelf();
    }
    bool LockShown(int index) const {
        return LevelButton(index)->gameObject()->transform.Find("Lock")->gameObject()->activeSelf();
    }
    bool LineShown(int i) const { return Map()->ConnectLV[static_cast<size_t>(i)]->activeSelf(); }
    std::string MarkerText() const {
        return Label("/Canvas_Map/Scroll/Content/SaveZone/ImageCheck/Label")->text;
    }
    glm::vec2 ZoneAt() const {
        return Map()->SaveZone->GetComponent<RectTransform>()->anchoredPosition;
    }
    glm::vec2 ButtonAt(int index) const {
        return LevelButton(index)->gameObject()->GetComponent<RectTransform>()->anchoredPosition;
    }
    ScrollView* Scroll() const { return Obj("/Canvas_Map/Scroll")->GetComponent<ScrollView>(); }

    // The before-play panel, on the map or in a level.
    BeforePlay* Panel() const {
        GameObject* g = Obj("/BeforePlayPanel");
        return g ? g->GetComponent<BeforePlay>() : nullptr;
    }
    bool PanelShown() const { return Shown("/BeforePlayPanel"); }
    std::string PanelGold() const { return Panel()->text_Gold->text; }
    // Where an element's centre is for a pointer: the canvas is the screen at
    // the default 720 x 1280.
    glm::vec2 UiCentre(GameObject* g) const {
        const glm::vec2 c = g->GetComponent<RectTransform>()->CanvasRect().centre();
        return c;
    }
    void Tap(int levelIndex) { LevelButton(levelIndex)->Click(); }
    void Buy(Button* booster) { booster->Click(); }

    void BackKey() {
        RunFrame(engine, 1.0 / 60, {InputEvent::KeyDown(KeyCode::Escape)});
        RunFrame(engine, 1.0 / 60, {InputEvent::KeyUp(KeyCode::Escape)});
    }
    std::string SceneName() const { return engine.scenes.Active().name; }
    int Clicks() const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip == "ButtonClick";
        return n;
    }
};

}  // namespace pg::test
