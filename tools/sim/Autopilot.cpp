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
constexpr float kLowY = -5.4f, kHighY = -2.0f, kRestY = -4.4f;
constexpr float kFingerSpeed = 13;  // world units per second, a quick but human hand
constexpr float kReach = 2.5f;      // how far one plan looks for a better place
constexpr float kLookAhead = 1.2f;  // seconds of predicted flight
constexpr float kShipRadius = 0.45f;
constexpr float kShotSpeed = 11;  // the ship's slowest shots, for leading a moving target
constexpr float kMargin = 0.55f;  // room wanted around every threat

enum class Kind { None, Threat, BigThreat, Enemy, Boss, Pickup };

Kind KindOf(const GameObject& g) {
    for (const auto& c : g.Components()) {
        const std::string_view t = c->Type().name;
        if (t == "BulletEnemy" || t == "BulletDuoiPlayer") return Kind::Threat;
        if (t == "EffectTNT") return Kind::BigThreat;
        if (t == "MoveItem" || t == "CoinController") return Kind::Pickup;
    }
    if (g.CompareTag(Tags::boss)) return Kind::Boss;
    if (g.CompareTag(Tags::enemy)) return Kind::Enemy;
    if (g.CompareTag(Tags::Clover)) return Kind::Pickup;
    return Kind::None;
}

// The closest two straight flights come within [from, to] seconds: `gap`
// is where one stands from the other at time 0, `closing` how that changes a
// second. Returns the distance and sets `when`.
float ClosestApproach(glm::vec2 gap, glm::vec2 closing, float from, float to, float& when) {
    const float speed2 = glm::dot(closing, closing);
    float s = speed2 > 1e-6f ? -glm::dot(gap, closing) / speed2 : from;
    s = std::clamp(s, from, to);
    when = s;
    return glm::length(gap + closing * s);
}

}  // namespace

Autopilot::Autopilot(HeadlessBackend& backend) : backend_(backend) {
    threats_.reserve(512);
    pickups_.reserve(128);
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
    // A recycled object that jumped across the screen is a new one.
    if (glm::length(v) > 40) v = glm::vec2(0);
    lastPosition_[slot] = now;
    lastSeen_[slot] = frame_;
    return v;
}

void Autopilot::Gather(Engine& engine, float dt, glm::vec2 ship) {
    threats_.clear();
    pickups_.clear();
    aimX_.reset();
    // Only what is on screen: the camera's width and the window's height.
    const Camera* cam = Camera::main();
    const float halfHeight = cam ? cam->HalfHeight() : 6.4f;
    const glm::vec3 c3 = cam ? cam->gameObject()->transform.position() : glm::vec3(0);
    const glm::vec2 centre{c3.x, c3.y};
    float bossBest = 1e9f, bossAim = 0;
    float flockBest = 1e9f, flockAim = 0;
    for (const auto& o : engine.Objects()) {
        const GameObject& g = *o;
        if (!g.activeInHierarchy() || g.IsDestroyed()) continue;
        const Kind kind = KindOf(g);
        if (kind == Kind::None) continue;
        const glm::vec3 p3 = g.transform.position();
        const glm::vec2 p{p3.x, p3.y};
        const glm::vec2 v = VelocityOf(g.Slot(), p, dt);
        if (std::abs(p.x - centre.x) > 3.6f + 0.3f || std::abs(p.y - centre.y) > halfHeight + 0.3f)
            continue;
        // Where a shot fired now meets it.
        const float flight = std::max(0.0f, p.y - ship.y) / kShotSpeed;
        const float meetX = p.x + v.x * flight;
        switch (kind) {
            case Kind::Threat:
                threats_.push_back({p, v, 0.18f});
                break;
            case Kind::BigThreat:
                threats_.push_back({p, v, 1.2f});
                break;
            case Kind::Pickup:
                pickups_.push_back({p, v, 0.3f});
                break;
            case Kind::Boss:
                threats_.push_back({p, v, 1.15f});
                if (std::abs(meetX - ship.x) < bossBest) {
                    bossBest = std::abs(meetX - ship.x);
                    bossAim = meetX;
                }
                break;
            case Kind::Enemy:
                // A chicken flies into the ship as surely as an egg does.
                threats_.push_back({p, v, 0.5f});
                // Shoot at those above the ship, the nearest across first.
                if (p.y > ship.y + 1.5f) {
                    const float cost = std::abs(meetX - ship.x) + 0.15f * (p.y - ship.y);
                    if (cost < flockBest) {
                        flockBest = cost;
                        flockAim = meetX;
                    }
                }
                break;
            case Kind::None:
                break;
        }
    }
    if (bossBest < 1e8f) {
        aimX_ = bossAim;
        aimWeight_ = 0.9f;
    } else if (flockBest < 1e8f) {
        aimX_ = flockAim;
        aimWeight_ = 0.45f;
    }
}

float Autopilot::Cost(glm::vec2 c, glm::vec2 from) const {
    float cost = 0;
    // The finger goes straight there at full speed, then stays.
    const float travel = glm::length(c - from);
    const float arrive = std::min(kLookAhead, travel / kFingerSpeed);
    const glm::vec2 u = travel > 1e-4f ? (c - from) * (kFingerSpeed / travel) : glm::vec2(0);
    for (const Body& t : threats_) {
        const float reach = t.radius + kShipRadius;
        // Far from anywhere this plan can take the ship: no danger.
        if (glm::length(t.position - from) - glm::length(t.velocity) * kLookAhead - kReach >
            reach + kMargin)
            continue;
        float when = 0, later = 0;
        float d = ClosestApproach(from - t.position, u - t.velocity, 0, arrive, when);
        const float d2 = ClosestApproach(c - t.position, -t.velocity, arrive, kLookAhead, later);
        if (d2 < d) {
            d = d2;
            when = later;
        }
        d -= reach;
        if (d < 0) cost += 400.0f / (1 + 2 * when);
        if (d < kMargin) cost += 60.0f * (kMargin - d) * (kMargin - d) / (1 + when);
    }
    for (const Body& p : pickups_) {
        const glm::vec2 soon = p.position + p.velocity * 0.3f;
        if (soon.y < kHighY + 1.5f) cost -= 3.0f / (1 + glm::length(c - soon));
    }
    if (aimX_) cost += aimWeight_ * std::abs(*aimX_ - c.x);
    // Keep room to dodge: away from the sides and the bottom.
    const float side = std::max(0.0f, std::abs(c.x) - 2.5f);
    cost += 3.0f * side * side;
    cost += 0.4f * (c.y - kRestY) * (c.y - kRestY);
    cost += 0.05f * travel;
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
    Gather(engine, dt, shipPos);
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
    for (float x = -kHalfWidth; x <= kHalfWidth + 1e-3f; x += 0.16f) {
        for (float y = kLowY; y <= kHighY + 1e-3f; y += 0.3f) {
            const glm::vec2 c{x, y};
            if (glm::length(c - finger_) > kReach) continue;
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
