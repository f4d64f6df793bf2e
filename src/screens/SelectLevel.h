#pragma once
// The level map: 23 level buttons along a scrolling path, joined by lines.
// Levels open one at a time; the marker and its highlight sit on the current
// level, and a tap opens the before-play panel for the level tapped. A level
// whose scene is not built yet stays locked whatever the progress.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace pg {

class SelectLevel : public Behaviour {
  public:
    static constexpr int kLevels = 23;

    Ref<Button> btn_Exit;
    std::vector<Ref<Button>> btn_Level;      // index 0 is level 1; first child is its badge
    std::vector<Ref<GameObject>> ConnectLV;  // [i] joins button i to button i + 1
    Ref<GameObject> panelStart;
    Ref<GameObject> ImageCheck;  // the marker; a Text among its children shows the level
    Ref<GameObject> SaveZone;    // the highlight under the current level's button
    Ref<GameObject> EscapeGO;    // the map's back key, off while the panel answers it
    int32_t lastIndex = 0;

    void Fields(FieldVisitor& v) override {
        v("btn_Exit", btn_Exit);
        v("btn_Level", btn_Level);
        v("ConnectLV", ConnectLV);
        v("panelStart", panelStart);
        v("ImageCheck", ImageCheck);
        v("SaveZone", SaveZone);
        v("EscapeGO", EscapeGO);
        v("lastIndex", lastIndex);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnclickButtonLevel", &SelectLevel::OnclickButtonLevel);
        m.Add("OnClickExit", &SelectLevel::OnClickExit);
    }

    void OnEnable() override;
    void Start() override;

    void OnclickButtonLevel(int index);
    void OnClickExit();

    // The saved progress as the map uses it: 0 to 23 whatever is stored.
    static int LevelsDone();
    // Whether level `number` (1-based) has a scene in the build.
    static bool LevelBuilt(int number);

  private:
    void ShowBadge(int index, bool on);
    void MoveMarker(int index);
};

}  // namespace pg
