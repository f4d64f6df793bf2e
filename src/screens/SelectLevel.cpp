/*
 * Prepares the level map from the number of levels won and answers its buttons. Button indexes
 * start at 0 and level numbers at 1, so index + 1 appears in scene names, on the marker and in the
 * analytics event, while the saved level is the plain index. lastIndex ties the parts together:
 * OnEnable points it at the next level to play, and a tap moves the marker from there to the
 * tapped button.
 */
#include "screens/SelectLevel.h"

#include <algorithm>
#include <string>

#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/MapCalls.h"

namespace pg {

namespace {

constexpr int kMapTrack = 1;

Text* LabelAmong(GameObject* root) {
    if (!root) return nullptr;
    return root->GetComponentInChildren<Text>(true);
}

void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

int SelectLevel::LevelsDone() {
    // A damaged or edited store must not open buttons that are not there or
    // scroll past the ends.
    return std::clamp(Saved::GetInt(SaveKeys::TotalLevelDone), 0, kLevels);
}

// Level 3 counts as built when the build has a scene named "Level3".
bool SelectLevel::LevelBuilt(int number) {
    return Engine::Current().scenes.BuildIndexOf("Level" + std::to_string(number)) >= 0;
}

// Buttons past lastIndex are not touched and keep the state the scene gives them.
void SelectLevel::OnEnable() {
    if (Music::THIS()) Music::THIS()->PlayTrack(kMapTrack);
    const int done = LevelsDone();
    // With 4 levels won this is index 4, level 5. With all kLevels won there is no next one, so it
    // stays on the last.
    lastIndex = done == kLevels ? kLevels - 1 : done;
    const int buttons = static_cast<int>(btn_Level.size());
    for (int i = 0; i <= lastIndex && i < buttons; ++i) {
        Button* b = btn_Level[static_cast<size_t>(i)].Get();
        if (!b) continue;
        const bool built = LevelBuilt(i + 1);
        b->interactable = built;
        if (Transform* lock = b->gameObject()->transform.Find(SceneNames::Lock))
            lock->gameObject()->SetActive(!built);
        // Entry i - 1 goes with button i: button 1 switches on ConnectLV[0], and button 0 has
        // none.
        if (i >= 1 && static_cast<size_t>(i - 1) < ConnectLV.size())
            SetActive(ConnectLV[static_cast<size_t>(i - 1)], true);
        // The button at lastIndex gets the marker instead of a badge.
        if (i < lastIndex) ShowBadge(i, true);
    }
    MoveMarker(lastIndex);
}

void SelectLevel::Start() {
    if (btn_Exit) btn_Exit->AddListener([this] { OnClickExit(); });
    for (size_t i = 0; i < btn_Level.size(); ++i)
        if (btn_Level[i])
            btn_Level[i]->AddListener([this, i] { OnclickButtonLevel(static_cast<int>(i)); });
}

void SelectLevel::ShowBadge(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(btn_Level.size())) return;
    Button* b = btn_Level[static_cast<size_t>(index)].Get();
    if (!b) return;
    // The badge is whatever child comes first under the button, so the order of the children in
    // the scene matters.
    const auto& kids = b->gameObject()->Children();
    if (!kids.empty()) kids.front()->SetActive(on);
}

void SelectLevel::MoveMarker(int index) {
    // Set before the range check, so the number follows the index even when there is no button to
    // move to.
    if (Text* label = LabelAmong(ImageCheck.Get())) label->text = std::to_string(index + 1);
    if (!SaveZone || index < 0 || index >= static_cast<int>(btn_Level.size())) return;
    Button* b = btn_Level[static_cast<size_t>(index)].Get();
    if (!b) return;
    auto* zone = SaveZone->GetComponent<RectTransform>();
    auto* at = b->gameObject()->GetComponent<RectTransform>();
    // The anchors are copied along with the offset, because the same anchoredPosition under other
    // anchors would be a different place. Without both rectangles the world x and y are used, with
    // z at 0.
    if (zone && at) {
        zone->anchorMin = at->anchorMin;
        zone->anchorMax = at->anchorMax;
        zone->anchoredPosition = at->anchoredPosition;
    } else {
        const glm::vec3 p = b->gameObject()->transform.position();
        SaveZone->transform.SetPosition({p.x, p.y, 0});
    }
}

void SelectLevel::OnclickButtonLevel(int index) {
    if (index < 0 || index >= static_cast<int>(btn_Level.size())) return;
    // Old button first, then the new one: when the same button is tapped again, its badge goes on
    // and straight off, and so ends off.
    ShowBadge(lastIndex, true);
    ShowBadge(index, false);
    lastIndex = index;
    MoveMarker(index);
    FXSound::PlayClick();
    // Before the panel opens: it reads the level when it is switched on.
    Saved::SetInt(SaveKeys::Level, index);
    Saved::Save();
    SetActive(panelStart, true);
    SetActive(EscapeGO, false);
    MapCalls::LogAnalytics("Selectlevel", {{"Level", std::to_string(index + 1)}});
}

void SelectLevel::OnClickExit() {
    FXSound::PlayClick();
    SceneManager::LoadScene(SceneNames::Main);
}

}  // namespace pg
