#include "player/CoinController.h"

#include <algorithm>

#include "gamebase/FXSound.h"
#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace pg {

namespace {

// Where the counter is in the world. It is a HUD element laid out in canvas
// units, so its centre goes canvas -> window pixels -> world; the coin keeps
// its own depth.
bool CounterInWorld(const GameObject& counter, float depth, glm::vec3& out) {
    if (!counter.GetComponent<RectTransform>()) {
        out = counter.transform.position();
        return true;
    }
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const UiNode node = ResolveNode(counter);
    const glm::vec2 canvas = node.xf.Apply(node.rect.centre());
    const ScreenState& screen = CurrentScreen();
    const Viewport vp = screen.GameViewport();
    const float scale = screen.CanvasScale();
    const glm::vec3 world =
        camera->ScreenToWorldPoint({vp.x + canvas.x * scale, vp.y + canvas.y * scale, 0});
    out = {world.x, world.y, depth};
    return true;
}

}  // namespace

void CoinController::ShowFirstChild(bool on) {
    if (gameObject()->transform.childCount() > 0)
        gameObject()->transform.GetChild(0)->gameObject()->SetActive(on);
}

void CoinController::Prewarm(GameObject* coin, size_t count) {
    Pool& pool = Engine::Current().pool;
    pool.Prewarm(coin, count);
    // A boss's burst of coins can be taken almost all at once, each with its
    // own effect.
    if (const auto* c = coin ? coin->GetComponent<CoinController>() : nullptr)
        pool.Prewarm(c->EF_TakeItem.Get(), std::max<size_t>(2, count / 2));
}

void CoinController::OnEnable() {
    endCoinPositon = GameObject::FindWithTag(Tags::Finish);
    ShowFirstChild(false);
    CircleCollider2D* collider = gameObject()->GetComponentInChildren<CircleCollider2D>(true);
    if (!moveSpecial) {
        if (collider) collider->SetEnabled(true);
        return;
    }
    if (collider) collider->SetEnabled(false);
    ShowFirstChild(true);
    StartCoroutine(MoveCoin());
}

void CoinController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = other ? other->gameObject() : nullptr;
    if (!ship || !ship->CompareTag(Tags::Player)) return;
    // Out of reach from now on: a ship that chases the flying coin must not
    // count it twice.
    if (CircleCollider2D* collider = gameObject()->GetComponentInChildren<CircleCollider2D>(true))
        collider->SetEnabled(false);
    ShowFirstChild(true);
    DestroyCoinPool();
    StartCoroutine(MoveCoin());
    Spawn(EF_TakeItem.Get(), ship->transform.position());
    if (FXSound* fx = FXSound::THIS().Get()) {
        // Which of the two clinks plays changes nothing in play.
        const int k = Random::Cosmetic().Range(0, 1);
        if (static_cast<size_t>(k) < fx->coinPickup.size())
            FXSound::PlayOnce(fx->coinPickup[static_cast<size_t>(k)]);
    }
}

void CoinController::DestroyCoinPool() {
    StartCoroutine(DisableCoin(gameObject(), timeDelay));
}

Routine CoinController::DisableCoin(Ref<GameObject> obj, float delay) {
    // Counted at the touch: the level may end before the coin lands.
    ++GameManagerBehavior::CoinsEarn();
    co_await WaitForSeconds{delay};
    // Recycling switches the coin off, which ends its flight too.
    Recycle(obj.Get());
}

Routine CoinController::MoveCoin() {
    float t = 0;
    // The first step runs where the flight began (a contact or a spawn); the
    // later ones each follow a physics step.
    float step = Time::deltaTime();
    while (t < 1) {
        t += step;
        const Ref<GameObject> counter = endCoinPositon;
        if (!counter) co_return;  // no counter in this scene: the coin stays
        Transform& self = transform();
        const glm::vec3 from = self.position();
        glm::vec3 to;
        if (!CounterInWorld(*counter.Get(), from.z, to)) co_return;
        self.SetPosition(from + std::min(t, 1.0f) * (to - from));
        co_await WaitForFixedUpdate{};
        step = Time::fixedDeltaTime();
    }
    moveSpecial = false;
    gameObject()->SetActive(false);
}

}  // namespace pg
