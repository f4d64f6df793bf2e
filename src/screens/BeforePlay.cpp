#include "screens/BeforePlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gamebase/FXSound.h"
#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "levelplay/LevelManager.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "screens/SelectLevel.h"

namespace pg {

namespace {

// A refused booster shakes side to side, dying away.
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeWidth = 14;  // canvas units at the start
constexpr float kShakeRate = 60;   // radians a second

}  // namespace

int BeforePlay::PriceOf(int item) {
    switch (item) {
        case kBullet:
            return 3000;
        case kPower:
            return 2000;
        case kHeath:
            return 8000;
        default:
            return 0;
    }
}

void BeforePlay::Fields(FieldVisitor& v) {
    v("btn_Start", btn_Start);
    v("btn_Back", btn_Back);
    v("btn_Bullet", btn_Bullet);
    v("btn_Power", btn_Power);
    v("btn_Heath", btn_Heath);
    v("panel_BeforePlay", panel_BeforePlay);
    v("text_Gold", text_Gold);
    v("text_Level", text_Level);
    v("sceneName", sceneName);
    v("count", count);
    v("gold", gold);
    v("inGame", inGame);
    v("refusedNotice", refusedNotice);
    v("tooPoorWords", tooPoorWords);
    v("onlyOneWords", onlyOneWords);
}

void BeforePlay::Methods(MethodTable& m) {
    m.Add("OnClick_Bough", &BeforePlay::OnClick_Bough);
    m.Add("OnClick_StartBeforePlay", &BeforePlay::OnClick_StartBeforePlay);
    m.Add("OnClick_BackBeforePlay", &BeforePlay::OnClick_BackBeforePlay);
    m.Add("OnClick_BackInGame", &BeforePlay::OnClick_BackInGame);
}

Button* BeforePlay::ButtonOf(int item) const {
    switch (item) {
        case kBullet:
            return btn_Bullet.Get();
        case kPower:
            return btn_Power.Get();
        case kHeath:
            return btn_Heath.Get();
        default:
            return nullptr;
    }
}

void BeforePlay::ShowBought(int item, bool on) {
    Button* b = ButtonOf(item);
    Graphic* g = b ? b->Target() : nullptr;
    if (!g) return;
    g->color = on ? glm::vec4{1, 1, 1, 1} : looks.value[static_cast<size_t>(item - 1)];
}

void BeforePlay::OnEnable() {
    if (!haveLooks.value) {
        for (int item = kBullet; item <= kHeath; ++item) {
            Button* b = ButtonOf(item);
            Graphic* g = b ? b->Target() : nullptr;
            looks.value[static_cast<size_t>(item - 1)] = g ? g->color : glm::vec4{1, 1, 1, 1};
        }
        haveLooks.value = true;
    }
    // Each opening is a fresh choice: what an earlier one bought is gone, so
    // its look and its one-per-opening lock go with it.
    for (int item = kBullet; item <= kHeath; ++item) ShowBought(item, false);
    count = 0;
    bought.value = kNone;
    charged.value = 0;
    starting.value = false;

    if (text_Level)
        text_Level->text = "LEVEL " + std::to_string(Saved::GetInt(SaveKeys::Level) + 1);
    gold = Saved::Gold();
    if (text_Gold) text_Gold->text = std::to_string(gold);
    Saved::SetInt(SaveKeys::Bought, 0);
    Saved::SetInt(SaveKeys::BoughtItem, kNone);
    Saved::Save();
    // A health booster left from a play that never needed its continue must
    // not make the next continue free.
    LevelManager::CheckBuyHeath() = 0;
}

void BeforePlay::Start() {
    Time::SetTimeScale(1);
    if (btn_Bullet) btn_Bullet->AddListener([this] { OnClick_Bough(kBullet); });
    if (btn_Power) btn_Power->AddListener([this] { OnClick_Bough(kPower); });
    if (btn_Heath) btn_Heath->AddListener([this] { OnClick_Bough(kHeath); });
    if (btn_Back)
        btn_Back->AddListener([this] { inGame ? OnClick_BackInGame() : OnClick_BackBeforePlay(); });
}

void BeforePlay::OnClick_Bough(int item) {
    FXSound::PlayClick();
    const int price = PriceOf(item);
    if (price == 0) return;
    if (count != 0) {
        Refuse(item, onlyOneWords);
        return;
    }
    if (gold < price) {
        Refuse(item, tooPoorWords);
        return;
    }
    if (item == kHeath) LevelManager::CheckBuyHeath() = 1;
    Saved::SetInt(SaveKeys::BoughtItem, item);
    Saved::Save();
    ShowBought(item, true);
    bought.value = item;
    count = 1;
    gold -= price;
    if (text_Gold) text_Gold->text = std::to_string(gold);
}

void BeforePlay::DropPurchase() {
    if (bought.value != kNone) ShowBought(bought.value, false);
    if (bought.value == kHeath) LevelManager::CheckBuyHeath() = 0;
    bought.value = kNone;
    count = 0;
    Saved::SetInt(SaveKeys::BoughtItem, kNone);
    Saved::Save();
}

void BeforePlay::OnClick_StartBeforePlay() {
    FXSound::PlayClick();
    if (starting.value) return;  // a second tap while the level loads
    const int number = Saved::GetInt(SaveKeys::Level) + 1;
    sceneName = "Level" + std::to_string(number);
    if (!SelectLevel::LevelBuilt(number)) {
        DeviceLog().warn("BeforePlay: no scene {} in the build; nothing charged", sceneName);
        return;
    }
    // The balance may have moved since the panel opened (a store, a reward):
    // the price is checked against what is saved now.
    const int balance = Saved::Gold();
    const int price = PriceOf(bought.value);
    if (balance < price) {
        DropPurchase();
        gold = balance;
        if (text_Gold) text_Gold->text = std::to_string(gold);
        return;
    }
    SceneManager::LoadScene(sceneName);
    gold = balance - price;
    charged.value = price;
    Saved::SetGold(gold);
    starting.value = true;
    if (TrackingSceneController::THIS()) {
        stateBefore.value = TrackingSceneController::THIS()->gameState;
        TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
    }
}

void BeforePlay::Refuse(int item, const std::string& words) {
    if (FXSound::THIS()) FXSound::PlayOnce(FXSound::THIS()->DisActiveBtn);
    if (Notice* n = refusedNotice.Get()) n->Show(words);
    Button* b = ButtonOf(item);
    RectTransform* rt = b ? b->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Shaking& sh = shaking.value;
    // A tap during a shake shakes on from where the button rests.
    if (sh.left > 0 && sh.rect) sh.rect->anchoredPosition = sh.rest;
    sh.rect = rt;
    sh.rest = rt->anchoredPosition;
    sh.left = kShakeSeconds;
}

void BeforePlay::Shake() {
    Shaking& sh = shaking.value;
    RectTransform* rt = sh.rect.Get();
    if (sh.left <= 0 || !rt) return;
    // Real time: the panel may stand over a held game.
    sh.left = std::max(0.0f, sh.left - Time::unscaledDeltaTime());
    const float f = sh.left / kShakeSeconds;
    const float swing = kShakeWidth * f * std::sin((1 - f) * kShakeSeconds * kShakeRate);
    rt->anchoredPosition = {sh.rest.x + swing, sh.rest.y};
}

void BeforePlay::Update() {
    Shake();
    if (!starting.value) {
        // Gold bought in the coin store over the panel (or any reward)
        // counts at once: the working balance follows the saved one.
        const int working = std::max(0, Saved::Gold() - PriceOf(bought.value));
        if (working != gold) {
            gold = working;
            if (text_Gold) text_Gold->text = std::to_string(gold);
        }
        return;
    }
    if (Engine::Current().scenes.HasPendingLoad()) return;
    // Still here with no load pending: the level was refused. Nothing was
    // played, so nothing is paid and the mode is as it was.
    starting.value = false;
    Saved::AddGold(charged.value);
    gold = Saved::Gold() - PriceOf(bought.value);
    charged.value = 0;
    if (TrackingSceneController::THIS())
        TrackingSceneController::THIS()->gameState = stateBefore.value;
}

void BeforePlay::OnDisable() {
    if (Shaking& sh = shaking.value; sh.left > 0 && sh.rect) {
        sh.rect->anchoredPosition = sh.rest;
        sh.left = 0;
    }
    if (starting.value) return;  // leaving for the level: the booster goes with it
    // Closed without starting: no booster waits for the next play.
    if (bought.value != kNone) DropPurchase();
    LevelManager::CheckBuyHeath() = 0;
}

void BeforePlay::OnClick_BackBeforePlay() {
    FXSound::PlayClick();
    if (panel_BeforePlay) panel_BeforePlay->SetActive(false);
}

void BeforePlay::OnClick_BackInGame() {
    FXSound::PlayClick();
    if (Engine::Current().scenes.HasPendingLoad()) return;
    SceneManager::LoadScene(SceneNames::Map_Level);
}

}  // namespace pg
