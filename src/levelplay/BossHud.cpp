#include "levelplay/BossHud.h"

#include <algorithm>
#include <vector>

#include "gamebase/FXSound.h"
#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/HealthBar.h"
#include "levelplay/LevelManager.h"
#include "levelplay/SpawnChicken.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {

namespace {

// Sets the look of every sprite at or below `t`, without a list, so a boss
// coming into play reaches no heap.
void SetLook(Transform& t, float alpha) {
    if (auto* s = t.gameObject()->GetComponent<SpriteRenderer>()) s->look.value.rgba.a = alpha;
    for (size_t i = 0; i < t.childCount(); ++i) SetLook(*t.GetChild(i), alpha);
}

// The pictures of a boss's own bar: the bar and, beside it, its back.
void HideOwnBar(const HealthBar& hb) {
    SetLook(hb.gameObject()->transform, 0);
    if (const GameObject* boss = hb.gameObject()->Parent())
        if (Transform* back = boss->transform.Find("HealthBack")) SetLook(*back, 0);
}

}  // namespace

void BossHud::OnLoaded() {
    // Loaded with the scene, so the warning's first sound reads no file in play.
    Engine::Current().Get<AudioSystem>().Clip(warnSound);
}

void BossHud::Start() {
    gameManager.value = GameManagerBehavior::InScene();
    std::vector<bool>& turns = bossTurns.value;
    turns.clear();
    const GameObject* sequencer = GameObject::Find(SceneNames::LevelManager);
    const LevelManager* lm = sequencer ? sequencer->GetComponent<LevelManager>() : nullptr;
    if (lm) {
        for (const Ref<GameObject>& turn : lm->Level) {
            bool boss = false;
            std::vector<SpawnChicken*> spawners;
            if (turn) turn->GetComponentsInChildren(spawners, true);
            for (const SpawnChicken* s : spawners)
                for (const Ref<GameObject>& t : s->waves.enemyPrefab)
                    boss = boss || (t && t->CompareTag(Tags::boss));
            turns.push_back(boss);
        }
    }
    seenWave.value = -1;
    warnLeft.value = 0;
    fullWidth.value = fill ? fill->sizeDelta.x : 0;
    if (banner) banner->SetActive(false);
    if (bar) bar->SetActive(false);
}

bool BossHud::BossTurn(int turn) const {
    const std::vector<bool>& turns = bossTurns.value;
    return turn >= 0 && static_cast<size_t>(turn) < turns.size() &&
           turns[static_cast<size_t>(turn)];
}

void BossHud::Warn() {
    warnLeft.value = warnSeconds;
    if (banner) banner->SetActive(true);
    FXSound::PlayOnce(warnSound);
}

void BossHud::ShowBar() {
    HealthBar* hb = HealthBar::instance().Get();
    bool covered = false;
    for (const Ref<GameObject>& panel : under)
        covered = covered || (panel && panel->activeInHierarchy());
    if (banner && covered && banner->activeSelf()) banner->SetActive(false);
    const bool live = hb && hb->gameObject()->activeInHierarchy() && hb->maxHealth > 0 && !covered;
    // Again each time a boss comes into play: a copy back from the pool may
    // have its own look again.
    if (live && (hidden.value.Get() != hb || !bar || !bar->activeSelf())) {
        HideOwnBar(*hb);
        hidden.value = hb;
    }
    if (bar && bar->activeSelf() != live) bar->SetActive(live);
    if (!live || !fill) return;
    const float f = std::clamp(
        static_cast<float>(hb->currentHealth) / static_cast<float>(hb->maxHealth), 0.0f, 1.0f);
    fill->sizeDelta.x = fullWidth.value * f;
}

void BossHud::Update() {
    // The sequencer writes the wave counter when a turn is cleared (and to
    // 0 at the start): the turn of that index is the next to come.
    if (const GameManagerBehavior* level = gameManager.value.Get()) {
        const int wave = level->Wave();
        if (wave != seenWave.value) {
            seenWave.value = wave;
            if (BossTurn(wave) && !level->gameOver) Warn();
        }
    }
    if (warnLeft.value > 0) {
        warnLeft.value -= Time::deltaTime();
        if (warnLeft.value <= 0 && banner) banner->SetActive(false);
    }
    ShowBar();
}

}  // namespace pg
