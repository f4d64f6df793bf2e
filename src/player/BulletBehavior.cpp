#include "player/BulletBehavior.h"

#include "gamebase/FXSound.h"
#include "gamebase/SceneNames.h"
#include "levelplay/Feedback.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/HealthBar.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/RandomBulletEnemy.h"
#include "levelplay/StraightFlight.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CoinController.h"

namespace pg {

namespace {

// Plays entry `index` of a clip list once, when the list has it.
void PlayFrom(const std::vector<std::string>& clips, int index) {
    if (index >= 0 && static_cast<size_t>(index) < clips.size())
        FXSound::PlayOnce(clips[static_cast<size_t>(index)]);
}

}  // namespace

void BulletBehavior::Start() {
    RandomCheckLucky = Random::Range(20, 29);
    startTime = Time::time();
    distance = glm::length(targetPosition - startPosition);
    gameManager = GameManagerBehavior::InScene();
}

void BulletBehavior::Update() {
    const glm::vec3 p =
        StraightFlight::At(startPosition, targetPosition, startTime, distance, speed, Time::time());
    transform().SetPosition(p);
    if (p == targetPosition || p.y > kTop || p.x < -kSide || p.x > kSide) Recycle(gameObject());
}

void BulletBehavior::OnTriggerEnter2D(Collider2D* other) {
    GameObject* hit = other ? other->gameObject() : nullptr;
    GameManagerBehavior* gm = gameManager.Get();
    // Once the level is over bullets pass through; anything but an enemy
    // or a boss leaves the bullet flying on.
    if (!hit || !gm || gm->gameOver) return;
    if (hit->CompareTag(Tags::enemy)) {
        HitChicken(*hit, *gm);
        Recycle(gameObject());
    } else if (hit->CompareTag(Tags::boss)) {
        HitBoss(*hit);
        Recycle(gameObject());
    }
}

void BulletBehavior::HitChicken(GameObject& chicken, GameManagerBehavior& gm) {
    MoveEnemy* enemy = chicken.GetComponent<MoveEnemy>();
    if (!enemy) return;
    enemy->Heath -= damage;
    if (Animator* flash = chicken.GetComponentInChildren<Animator>()) {
        // A body whose flash is held by a bool until its animation ends
        // (StopHitBullet) gets the bool; the plain flash takes a trigger.
        flash->SetSwitch("Hit", true);
    }
    if (enemy->Heath > 0) return;

    // The clover: only the bullet whose number is exactly the count of kills
    // since the last one, this kill not yet counted.
    if (RandomCheckLucky == gm.Checklucky()) {
        gm.SetChecklucky(0);
        Launch(CloverPrefab.Get(), 0);
    }
    enemy->ScoreAdd();
    const glm::vec3 at = chicken.transform.position();
    Feedback::ScorePopup(at, enemy->scoreBonus);
    const int kind = enemy->ChickenValue;
    // The drops and the death effect; a scene without a formation still
    // loses the chicken and pays its coin.
    if (GameObject* house = GameObject::Find(SceneNames::ChickenHouse))
        if (auto* drops = house->GetComponent<RandomBulletEnemy>()) drops->RandonItem(at);
    Recycle(&chicken);
    Launch(CoinPrefab.Get(), -1);
    // Which clip plays changes nothing in play: the cosmetic stream.
    if (FXSound* fx = FXSound::THIS().Get()) {
        if (kind == 1) {
            PlayFrom(fx->ChickenDie, Random::Cosmetic().Range(0, 2));
        } else if (kind == 2) {
            FXSound::PlayOnce(fx->StoneDestruction);
        }
    }
}

void BulletBehavior::HitBoss(GameObject& boss) {
    MoveEnemy* body = boss.GetComponent<MoveEnemy>();
    if (!body) return;
    body->Heath -= damage;
    if (HealthBar* bar = HealthBar::instance().Get()) bar->currentHealth -= damage;
    if (body->Heath > 0) return;

    const int coins = Random::Range(10, 19);
    for (int i = 0; i < coins; ++i) Launch(CoinPrefab.Get(), 0);
    body->ScoreAdd();
    const glm::vec3 at = boss.transform.position();
    Feedback::ScorePopup(at, body->scoreBonus);
    Recycle(&boss);
    Spawn(BossDie_EF.Get(), at);
    // Which clip plays changes nothing in play: the cosmetic stream.
    if (FXSound* fx = FXSound::THIS().Get()) PlayFrom(fx->BossDie, Random::Cosmetic().Range(0, 3));
}

void BulletBehavior::PrewarmDrops() const {
    constexpr size_t kCoinsAhead = 40;
    CoinController::Prewarm(CoinPrefab.Get(), kCoinsAhead);
    Pool& pool = Engine::Current().pool;
    pool.Prewarm(CloverPrefab.Get(), 1);
    pool.Prewarm(BossDie_EF.Get(), 1);
}

void BulletBehavior::Launch(GameObject* prefab, float vx) {
    GameObject* obj = Spawn(prefab, transform().position());
    // The draw is made even without a body, so a template's shape never
    // shifts the gameplay stream.
    const float r = Random::Range(0.0f, 2.0f);
    if (!obj) return;
    if (auto* body = obj->GetComponent<Rigidbody2D>()) body->velocity = {vx, r};
}

}  // namespace pg
