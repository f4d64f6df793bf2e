#include "player/Player.h"

#include "gamebase/FXSound.h"
#include "gamebase/Flags.h"
#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CoinController.h"
#include "player/FingerDrag.h"
#include "player/GunShot.h"
#include "player/ShipState.h"

namespace pg {

Ref<Player>& Player::instance() {
    return Engine::Current().Get<ShipState>().instance;
}

namespace {

constexpr float kPowerSeconds = 6;
constexpr float kPowerWarning = 1.5f;
constexpr int kTopLevel = 12;
constexpr int kShowerCoins = 15;  // the clover's shower, one every half second

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void Player::Fields(FieldVisitor& v) {
    v("EF_TakeItem", EF_TakeItem);
    v("CoinPrefab", CoinPrefab);
    v("CoinPrefabEffect", CoinPrefabEffect);
    v("numberStypeLast", numberStypeLast);
    v("valuegun", valuegun);
    v("StypeGun", StypeGun);
    v("FlyPower", FlyPower);
    v("SaveZone", SaveZone);
    v("saveZone", saveZone);
    v("Power", Power);
    v("timePower", timePower);
    v("PauseObj", PauseObj);
}

void Player::Methods(MethodTable& m) {
    m.Add("ChangeStypeGun", &Player::ChangeStypeGun);
    m.Add("UplevelGun", &Player::UplevelGun);
    m.Add("TakePowerBullet", &Player::TakePowerBullet);
    m.Add("HoldPlayer", &Player::HoldPlayer);
    m.Add("RealeashPlayer", &Player::RealeashPlayer);
}

void Player::Awake() {
    gameManager = GameManagerBehavior::InScene();
}

void Player::Start() {
    instance() = this;
    // A scene that lists the ship before "GameManager" wakes it first.
    if (!gameManager) gameManager = GameManagerBehavior::InScene();
    // Every style's bullets and what they leave behind, made before play,
    // so neither a change of gun nor a level-up reaches the heap; and the
    // clover shower's sparkles.
    for (const Ref<GameObject>& g : StypeGun)
        if (auto* gun = g ? g->GetComponent<GunShot>() : nullptr) gun->PrewarmBullets();
    Pool& pool = Engine::Current().pool;
    // The shower's coins are the kills' coins too: on top of theirs.
    CoinController::Prewarm(CoinPrefab.Get(), pool.FreeCount(CoinPrefab.Get()) + kShowerCoins);
    pool.Prewarm(CoinPrefabEffect.Get(), 4);
    pool.Prewarm(EF_TakeItem.Get(), 1);
    // The health booster bought before play: the shield is up from the
    // start. The store is saved by whoever saves next.
    if (Saved::GetInt(SaveKeys::BoughtItem) == 3) {
        Show(SaveZone, true);
        saveZone = true;
        Saved::SetInt(SaveKeys::BoughtItem, 0);
    }
}

void Player::OnDestroy() {
    if (instance().Get() == this) instance().Reset();
}

void Player::Update() {
    if (Power) {
        timePower -= Time::deltaTime();
        Animator* aura = FlyPower ? FlyPower->GetComponent<Animator>() : nullptr;
        // The end-of-power warning, asked for on every frame of its last
        // stretch.
        if (timePower < kPowerWarning && aura) aura->SetSwitch("play", true);
        if (timePower < 0) {
            timePower = kPowerSeconds;
            if (gameManager) valuegun = gameManager->Power();
            Power = false;
            if (aura) {
                // Clear the warning, and put the aura back to its first
                // state, as switching it off and on again must show a fresh
                // aura next time.
                aura->SetSwitch("play", false);
                aura->Rebind();
            }
            if (FlyPower) {
                // The warning blinks these; leave them on for next time.
                for (size_t i = 0; i < 2 && i < FlyPower->transform.childCount(); ++i)
                    FlyPower->transform.GetChild(i)->gameObject()->SetActive(true);
                FlyPower->SetActive(false);
            }
        }
    }

    // A tap that leaves the level (a button of an end panel or of the pause
    // panel) must not hand its slow-down on to the next screen.
    if (Engine::Current().scenes.HasPendingLoad()) return;
    // Half speed while no finger is on the screen; a release that ended a
    // press on the pause button keeps the game frozen. A lift and a new
    // press can land in one frame: each counts, in the order they came, so
    // the finger that is down at the end decides.
    const auto press = [this] {
        if (PauseFlag::CheckPaused() != 0) return;
        Time::SetTimeScale(1);
        Invoke("HoldPlayer", 0.1f);
    };
    const auto release = [this] {
        if (PauseFlag::CheckPaused() != 0) {
            Time::SetTimeScale(0);
            return;
        }
        Time::SetTimeScale(0.5f);
        Invoke("RealeashPlayer", 0.1f);
    };
    const bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0);
    if (pressed && released && Input::Current().PointerDownAtEnd()) {
        release();
        press();
        return;
    }
    if (pressed) press();
    if (released) release();
}

void Player::HoldPlayer() {
    Show(PauseObj, false);
}

void Player::RealeashPlayer() {
    Show(PauseObj, true);
}

void Player::OnMouseDrag() {
    if (gameManager && gameManager->gameOver) return;
    if (Transform* root = transform().parent()) FollowFinger(*root);
}

void Player::ChangeStypeGun(int numberStypeNew) {
    // Negative indexes are refused as well: they name no gun either.
    if (numberStypeNew > 2 || numberStypeNew < 0) return;
    if (numberStypeNew == numberStypeLast) {
        UplevelGun();
        return;
    }
    const auto gun = [this](int i) -> GameObject* {
        return i >= 0 && static_cast<size_t>(i) < StypeGun.size()
                   ? StypeGun[static_cast<size_t>(i)].Get()
                   : nullptr;
    };
    if (GameObject* old = gun(numberStypeLast)) old->SetActive(false);
    if (GameObject* mounted = gun(numberStypeNew)) mounted->SetActive(true);
    numberStypeLast = numberStypeNew;
}

void Player::UplevelGun() {
    Player& ship = instance() ? *instance().Get() : *this;
    GameManagerBehavior* level = ship.gameManager.Get();
    if (ship.valuegun != kTopLevel) {
        ++ship.valuegun;
        if (level) level->SetPower(level->Power() + 1);
        return;
    }
    if (ship.Power && level && level->Power() <= kTopLevel - 1) level->SetPower(level->Power() + 1);
}

void Player::TakePowerBullet() {
    Show(FlyPower, true);
    Power = true;
    valuegun = kTopLevel;
}

bool Player::HitByHazard() {
    if (saveZone) {
        saveZone = false;
        Show(SaveZone, false);
        return true;
    }
    if (Transform* root = transform().parent()) root->gameObject()->SetActive(false);
    if (gameManager) gameManager->Defeat();
    return false;
}

void Player::OnTriggerEnter2D(Collider2D* other) {
    GameObject* clover = other ? other->gameObject() : nullptr;
    if (!clover || !clover->CompareTag(Tags::Clover)) return;
    Spawn(EF_TakeItem.Get(), clover->transform.position());
    StartCoroutine(RandomMoreCoin(clover));
}

Routine Player::RandomMoreCoin(Ref<GameObject> clover) {
    Recycle(clover.Get());

    // The sixth child of the in-level canvas is the good-luck banner.
    GameObject* banner = nullptr;
    if (GameObject* canvas = GameObject::Find(SceneNames::Canvas_InGame);
        canvas && canvas->transform.childCount() > 5)
        banner = canvas->transform.GetChild(5)->gameObject();
    if (FXSound::THIS()) FXSound::PlayOnce(FXSound::THIS()->BonusTime);
    if (banner) banner->SetActive(true);
    co_await WaitForSeconds{1};
    if (banner) banner->SetActive(false);

    for (int i = 0; i < kShowerCoins; ++i) {
        const float x = Random::Range(-2.3f, 2.3f);
        const float y = Random::Range(0.8f, 3.0f);
        const glm::vec3 at{x, y, 0};
        GameObject* coin = Spawn(CoinPrefab.Get(), at);
        Spawn(CoinPrefabEffect.Get(), at);
        // Which jingle plays changes nothing in play: the cosmetic stream.
        if (FXSound* fx = FXSound::THIS().Get()) {
            const int k = Random::Cosmetic().Range(0, 4);
            if (static_cast<size_t>(k) < fx->RandomCoins.size())
                FXSound::PlayOnce(fx->RandomCoins[static_cast<size_t>(k)]);
        }
        const int a = Random::Range(-2, 1);
        const int b = Random::Range(3, 5);
        if (Rigidbody2D* body = coin ? coin->GetComponent<Rigidbody2D>() : nullptr)
            body->velocity = {static_cast<float>(a), static_cast<float>(b)};
        co_await WaitForSeconds{0.2f};
        co_await WaitForSeconds{0.3f};
    }
    // Sprites and clips stay cached for the scene's life; there is nothing
    // left to release once the shower is over.
}

}  // namespace pg
