#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "gamebase/SceneNames.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

constexpr float kLeft = -3.2f, kCellWidth = 0.2f;  // columns
constexpr float kLowY = -5.4f, kRowHeight = 0.3f;  // rows, up to -2.1
constexpr float kRestY = -4.4f;
constexpr float kStep = 0.05f;      // seconds between planned places
constexpr float kFingerSpeed = 13;  // world units per second, a quick but human hand
constexpr float kShipRadius = 0.45f;
constexpr float kShotSpeed = 11;  // the ship's slowest shots, for leading a moving target
constexpr float kMargin = 0.55f;  // room wanted around every threat
// How far ahead a chaser's reach is feared: further out, the ship will
// have moved and the chaser with it.
constexpr float kChaseTrust = 0.35f;
constexpr float kCurveTrust = 0.5f;  // seconds a seen turn is expected to go on

glm::vec2 CellCentre(int cell) {
    return {kLeft + static_cast<float>(cell % Autopilot::kColumns) * kCellWidth,
            kLowY + static_cast<float>(cell / Autopilot::kColumns) * kRowHeight};
}

enum class Kind { None, Threat, Chaser, BigThreat, Enemy, Boss, Pickup };

Kind KindOf(const GameObject& g) {
    for (const auto& c : g.Components()) {
        const std::string_view t = c->Type().name;
        if (t == "BulletEnemy") return Kind::Threat;
        // A homing shot: seen turning its nose after the ship.
        if (t == "BulletDuoiPlayer") return Kind::Chaser;
        if (t == "EffectTNT") return Kind::BigThreat;
        if (t == "MoveItem" || t == "CoinController") return Kind::Pickup;
    }
    if (g.CompareTag(Tags::boss)) return Kind::Boss;
    if (g.CompareTag(Tags::enemy)) return Kind::Enemy;
    if (g.CompareTag(Tags::Clover)) return Kind::Pickup;
    return Kind::None;
}

}  // namespace

Autopilot::Autopilot(HeadlessBackend& backend) : backend_(backend) {
    threats_.reserve(512);
    pickups_.reserve(128);
    danger_.resize(static_cast<size_t>(kSteps + 1) * kCells);
    value_.resize(danger_.size());
    const float reach = kFingerSpeed * kStep;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (glm::length(glm::vec2(dx * kCellWidth, dy * kRowHeight)) <= reach + 1e-4f)
                moves_.emplace_back(dx, dy);
    lastPosition_.reserve(8192);
    lastVelocity_.reserve(8192);
    lastAccel_.reserve(8192);
    hasVelocity_.reserve(8192);
    lastSeen_.reserve(8192);
}

void Autopilot::MotionOf(uint32_t slot, glm::vec2 now, float dt, glm::vec2& v, glm::vec2& a) {
    if (slot >= lastPosition_.size()) {
        const size_t n = slot + 1024;
        lastPosition_.resize(n, glm::vec2(0));
        lastVelocity_.resize(n, glm::vec2(0));
        lastAccel_.resize(n, glm::vec2(0));
        lastSeen_.resize(n, 0);
        hasVelocity_.resize(n, 0);
    }
    const bool seen = lastSeen_[slot] + 1 == frame_ && dt > 0;
    v = seen ? (now - lastPosition_[slot]) / dt : glm::vec2(0);
    a = glm::vec2(0);
    // A recycled object that jumped across the screen is a new one.
    if (glm::length(v) > 40) {
        v = glm::vec2(0);
    } else if (seen && hasVelocity_[slot]) {
        // Smoothed: frame-to-frame differences of a steady turn are noisy.
        a = 0.5f * lastAccel_[slot] + 0.5f * (v - lastVelocity_[slot]) / dt;
        if (glm::length(a) > 60) a = glm::vec2(0);
    }
    lastPosition_[slot] = now;
    lastVelocity_[slot] = v;
    lastAccel_[slot] = a;
    hasVelocity_[slot] = seen;
    lastSeen_[slot] = frame_;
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
        glm::vec2 v, a;
        MotionOf(g.Slot(), p, dt, v, a);
        if (std::abs(p.x - centre.x) > 3.6f + 0.3f || std::abs(p.y - centre.y) > halfHeight + 0.3f)
            continue;
        // Where a shot fired now meets it.
        const float flight = std::max(0.0f, p.y - ship.y) / kShotSpeed;
        const float meetX = p.x + v.x * flight;
        switch (kind) {
            case Kind::Threat:
                threats_.push_back({p, v, 0.18f});
                break;
            case Kind::Chaser:
                threats_.push_back({p, v, 0.15f, glm::vec2(0), true});
                break;
            case Kind::BigThreat:
                threats_.push_back({p, v, 1.2f});
                break;
            case Kind::Pickup:
                pickups_.push_back({p, v, 0.3f});
                break;
            case Kind::Boss:
                threats_.push_back({p, v, 1.15f, a});
                if (std::abs(meetX - ship.x) < bossBest) {
                    bossBest = std::abs(meetX - ship.x);
                    bossAim = meetX;
                }
                break;
            case Kind::Enemy:
                // A chicken flies into the ship as surely as an egg does.
                threats_.push_back({p, v, 0.5f, a});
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

void Autopilot::Weigh() {
    // What holds at every moment: under the target, away from the sides
    // (room to dodge), low on the screen.
    std::array<float, kCells> still;
    for (int cell = 0; cell < kCells; ++cell) {
        const glm::vec2 c = CellCentre(cell);
        float cost = aimX_ ? aimWeight_ * std::abs(*aimX_ - c.x) : 0.1f * std::abs(c.x);
        const float side = std::max(0.0f, std::abs(c.x) - 2.5f);
        cost += 3.0f * side * side + 0.4f * (c.y - kRestY) * (c.y - kRestY);
        still[static_cast<size_t>(cell)] = cost;
    }
    for (int k = 0; k <= kSteps; ++k) {
        const float t = static_cast<float>(k) * kStep;
        // Nearer moments are surer.
        const float sure = 1 / (1 + 1.5f * t);
        float* row = &danger_[static_cast<size_t>(k) * kCells];
        for (int cell = 0; cell < kCells; ++cell) row[cell] = still[static_cast<size_t>(cell)];
        for (const Body& b : threats_) {
            const float bend = std::min(t, kCurveTrust);
            // A chaser can be wherever its speed takes it by then.
            const glm::vec2 at =
                b.chases ? b.position
                         : b.position + b.velocity * t + b.accel * (bend * (t - 0.5f * bend));
            const float reach =
                b.radius + kShipRadius +
                (b.chases ? glm::length(b.velocity) * std::min(t, kChaseTrust) : 0.0f);
            const float room = reach + kMargin;
            const int c0 =
                std::max(0, static_cast<int>(std::ceil((at.x - room - kLeft) / kCellWidth)));
            const int c1 = std::min(
                kColumns - 1, static_cast<int>(std::floor((at.x + room - kLeft) / kCellWidth)));
            const int r0 =
                std::max(0, static_cast<int>(std::ceil((at.y - room - kLowY) / kRowHeight)));
            const int r1 = std::min(
                kRows - 1, static_cast<int>(std::floor((at.y + room - kLowY) / kRowHeight)));
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    const int cell = r * kColumns + c;
                    const float d = glm::length(CellCentre(cell) - at) - reach;
                    if (d >= kMargin) continue;
                    float cost = 60.0f * (kMargin - d) * (kMargin - d);
                    if (d < 0) cost += 400.0f;
                    row[cell] += cost * sure;
                }
            }
        }
        for (const Body& p : pickups_) {
            const glm::vec2 at = p.position + p.velocity * t;
            for (int cell = 0; cell < kCells; ++cell) {
                const float d = glm::length(CellCentre(cell) - at);
                if (d < 1.5f) row[cell] -= 0.3f * (1.5f - d) * sure;
            }
        }
    }
}

glm::vec2 Autopilot::Plan(glm::vec2 from) {
    // Backwards from the last moment: the cheapest way on from each place.
    std::copy_n(&danger_[static_cast<size_t>(kSteps) * kCells], kCells,
                &value_[static_cast<size_t>(kSteps) * kCells]);
    for (int k = kSteps - 1; k >= 1; --k) {
        const float* next = &value_[static_cast<size_t>(k + 1) * kCells];
        const float* here = &danger_[static_cast<size_t>(k) * kCells];
        float* out = &value_[static_cast<size_t>(k) * kCells];
        for (int cell = 0; cell < kCells; ++cell) {
            const int c = cell % kColumns, r = cell / kColumns;
            float best = 1e30f;
            for (const glm::ivec2 m : moves_) {
                const int nc = c + m.x, nr = r + m.y;
                if (nc < 0 || nc >= kColumns || nr < 0 || nr >= kRows) continue;
                best = std::min(best, next[nr * kColumns + nc]);
            }
            out[cell] = here[cell] + best;
        }
    }
    // The first step: any cell the finger reaches in one step.
    const float reach = kFingerSpeed * kStep;
    const float* first = &value_[kCells];
    glm::vec2 best = from;
    float bestValue = 1e30f;
    for (int cell = 0; cell < kCells; ++cell) {
        const glm::vec2 c = CellCentre(cell);
        const float d = glm::length(c - from);
        if (d > reach + 0.5f * kCellWidth) continue;
        // Ties go to the nearer place, so a safe ship stays put.
        const float v = first[cell] + 0.02f * d;
        if (v < bestValue) {
            bestValue = v;
            best = c;
        }
    }
    return best;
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
    Weigh();
    const glm::vec2 best = Plan(finger_);
    const glm::vec2 step = best - finger_;
    const float maxStep = kFingerSpeed * dt;
    finger_ += glm::length(step) > maxStep ? step * (maxStep / glm::length(step)) : step;
    backend_.PointerMove(glm::vec2(cam->WorldToScreenPoint({finger_, 0})));
}

}  // namespace pg
