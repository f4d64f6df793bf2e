#pragma once
// The panel between choosing a level and playing it: the level's name, the
// gold balance, one booster at most for gold, and the start. The booster is
// handed to the level through the saved store ("BoughtItem"); its price is
// charged only when the level really starts. The same panel sits on the map
// and in each level scene, where a replay opens it.
#include <array>
#include <cstdint>
#include <string>

#include "gamebase/Notice.h"
#include "levelplay/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pg {

class BeforePlay : public Behaviour {
  public:
    Ref<Button> btn_Start, btn_Back;
    Ref<Button> btn_Bullet, btn_Power, btn_Heath;
    Ref<GameObject> panel_BeforePlay;
    Ref<Text> text_Gold;
    Ref<Text> text_Level;
    std::string sceneName;
    int32_t count = 0;  // 1 once a booster is bought in this opening
    int32_t gold = 0;   // the saved balance less the price of what is bought
    // The copy in a level scene: its back button leaves for the map
    // (OnClick_BackInGame); the map's copy closes (OnClick_BackBeforePlay).
    bool inGame = false;
    // Where a refused booster tap is answered (with a shake of the button
    // and the refusal sound), and the words for each reason.
    Ref<Notice> refusedNotice;
    std::string tooPoorWords = "NOT ENOUGH GOLD";
    std::string onlyOneWords = "ONE BOOSTER PER PLAY";

    // Item codes as saved in "BoughtItem".
    enum Item : int { kNone = 0, kBullet = 1, kPower = 2, kHeath = 3 };
    // The price of a booster in gold; 0 for a code that names none.
    static int PriceOf(int item);

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnClick_Bough(int item);
    void OnClick_StartBeforePlay();
    void OnClick_BackBeforePlay();
    void OnClick_BackInGame();

  private:
    Button* ButtonOf(int item) const;
    void ShowBought(int item, bool bought);
    void DropPurchase();
    void Refuse(int item, const std::string& words);
    void Shake();

    // What this opening bought (a code of Item) and what the start charged.
    ResetOnCopy<int> bought;
    ResetOnCopy<int> charged;
    // Set by a start whose load is on its way; if the panel is still here a
    // frame later, the engine refused the level and the charge is handed back.
    ResetOnCopy<bool> starting;
    ResetOnCopy<GameState> stateBefore;
    // The boosters' unbought colours, as the scene gave them.
    ResetOnCopy<bool> haveLooks;
    ResetOnCopy<std::array<glm::vec4, 3>> looks;
    // The refused button's shake: which, where it rests, real seconds left.
    struct Shaking {
        Ref<RectTransform> rect;
        glm::vec2 rest{0, 0};
        float left = 0;
    };
    ResetOnCopy<Shaking> shaking;
};

}  // namespace pg
