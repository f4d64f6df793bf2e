#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "levelplay/SceneNames.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

constexpr float kHalfWidth = 3.2f;
constexpr float kLowY = -5.4f, kHighY = -2.0f, kRestY = -4.3f;
constexpr float kFingerSpeed = 11;  // world units per second, a quick but human hand
constexpr float kLookAhead = 0.9f;  // seconds of predicted flight
constexpr float kShipRadius = 0.45f;

enum class Kind { None, Threat, BigThreat, Enemy, Pickup };

Kind KindOf(const GameObject& g) {
    for (const auto& c : g.Components()) {
        const std::string_view t = c->Type().name;
        if (t == "BulletEnemy" || t == "BulletDuoiPlayer") return Kind::Threat;
        if (t == "EffectTNT") return Kind::BigThreat;
        if (t == "MoveItem" || t == "CoinController") return Kind::Pickup;
    }
    if (g.CompareTag(Tags::enemy) || g.CompareTag(Tags::boss)) return Kind::Enemy;
    if (g.CompareTag(Tags::Clover)) return Kind::Pickup;
    return Kind::None;
}

}  // namespace

Autopilot::Autopilot(HeadlessBackend& backend) : backend_(backend) {
    threats_.reserve(512);
    pickups_.reserve(128);
    targets_.reserve(128);
    lastPosition_.reserve(8192);
    lastSeen_.reserve(8192);
}

glm::vec2 Autopilot::VelocityOf(uint32_t slot, glm::vec2 now, float dt) {
    if (slot >= lastPosition_.size()) {
        lastPosition_.resize(slot + 1024, glm::vec2(0));
        lastSeen_.resize(slot + 1024, 0);
    }
    glm::vec2 v{0, 0};
    if (lastSeen_[slot] + 1 == frame_ && dt > 0) v = (now - lastPosition_[slot]) / dt;
    lastPosition_[slot] = now;
    lastSeen_[slot] = frame_;
    return v;
}

void Autopilot::Gather(Engine& engine, float dt) {
    threats_.clear();
    pickups_.clear();
    targets_.clear();
    for (const auto& o : engine.Objects()) {
        const GameObject& g = *o;
        if (!g.activeInHierarchy() || g.IsDestroyed()) continue;
        const Kind kind = KindOf(g);
        if (kind == Kind::None) continue;
        const glm::vec3 p3 = g.transform.position();
        const glm::vec2 p{p3.x, p3.y};
        const glm::vec2 v = VelocityOf(g.Slot(), p, dt);
        switch (kind) {
            case Kind::Threat:
                threats_.push_back({p, v, 0.2f});
                break;
            case Kind::BigThreat:
                threats_.push_back({p, v, 1.2f});
                break;
            case Kind::Pickup:
                pickups_.push_back({p, v, 0.3f});
                break;
            case Kind::Enemy:
                // A chicken low on the screen or moving fast is diving: keep clear.
                // Those above in formation are what we shoot at.
                if (p.y < kHighY + 1.5f || glm::length(v) > 2.5f) {
                    threats_.push_back({p, v, g.CompareTag(Tags::boss) ? 1.4f : 0.55f});
                } else {
                    targets_.push_back(p);
                }
                break;
            case Kind::None:
                break;
        }
    }
}

float Autopilot::Cost(glm::vec2 c, glm::vec2 from) const {
    float cost = 0;
    for (const Body& t : threats_) {
        for (float s = 0; s <= kLookAhead; s += 0.1f) {
            // Where we would be on the way there, against where it will be.
            const float k =
                std::min(1.0f, s * kFingerSpeed / std::max(0.01f, glm::length(c - from)));
            const glm::vec2 me = from + (c - from) * k;
            const glm::vec2 it = t.position + t.velocity * s;
            const float d = glm::length(me - it) - t.radius - kShipRadius;
            if (d < 0.6f) cost += (0.6f - d) * (0.6f - d) * 60.0f / (1 + 2 * s);
        }
    }
    for (const Body& p : pickups_) {
        const glm::vec2 soon = p.position + p.velocity * 0.3f;
        if (soon.y < kHighY + 1) cost -= 3.0f / (1 + glm::length(c - soon));
    }
    // Under the nearest column of the formation, to keep shooting.
    float best = 1e9f;
    for (const glm::vec2& t : targets_) best = std::min(best, std::abs(t.x - c.x));
    if (best < 1e8f) cost += 0.25f * best;
    cost += 0.4f * (c.y - kRestY) * (c.y - kRestY);
    cost += 0.05f * glm::length(c - from);
    return cost;
}

void Autopilot::Lift() {
    if (!pressed_) return;
    Camera* cam = Camera::main();
    backend_.PointerUp(glm::vec2(cam ? cam->WorldToScreenPoint({finger_, 0}) : glm::vec3(0)));
    pressed_ = false;
}

void Autopilot::Steer(Engine& engine, float dt) {
    ++frame_;
    Gather(engine, dt);
    GameObject* ship = engine.Find(SceneNames::Player_ingame);
    Camera* cam = Camera::main();
    if (!ship || !cam) {
        if (pressed_) {
            backend_.PointerUp(
                glm::vec2(cam ? glm::vec2(cam->WorldToScreenPoint({finger_, 0})) : glm::vec2(0)));
            pressed_ = false;
        }
        return;
    }
    const glm::vec3 s3 = ship->transform.position();
    const glm::vec2 shipPos{s3.x, s3.y};
    // An advert that covered the game lifted the finger for it.
    if (pressed_ && !engine.Get<Input>().PointerHeld()) pressed_ = false;
    if (!pressed_) {
        // Put the finger down on the ship: the drag starts there. Never on
        // a panel's button over it, which the lift would click.
        const glm::vec2 at(cam->WorldToScreenPoint({shipPos, 0}));
        if (engine.Get<UiSystem>().PointerOverUi(at)) return;
        finger_ = shipPos;
        backend_.PointerDown(at);
        pressed_ = true;
        return;
    }
    glm::vec2 best = finger_;
    float bestCost = Cost(finger_, finger_);
    for (float x = -kHalfWidth; x <= kHalfWidth + 1e-3f; x += 0.2f) {
        for (float y = kLowY; y <= kHighY + 1e-3f; y += 0.35f) {
            const glm::vec2 c{x, y};
            if (glm::length(c - finger_) > 2.5f) continue;
            const float cost = Cost(c, finger_);
            if (cost < bestCost) {
                bestCost = cost;
                best = c;
            }
        }
    }
    const glm::vec2 step = best - finger_;
    const float maxStep = kFingerSpeed * dt;
    finger_ += glm::length(step) > maxStep ? step * (maxStep / glm::length(step)) : step;
    backend_.PointerMove(glm::vec2(cam->WorldToScreenPoint({finger_, 0})));
}

}  // namespace pg
