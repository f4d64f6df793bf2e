#include "platform/ui/PrizeWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace pg {

namespace {

float Linear(float t) {
    return t;
}
float OutSine(float t) {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float OutCubic(float t) {
    return 1 - std::pow(1 - t, 3.0f);
}
float OutQuart(float t) {
    return 1 - std::pow(1 - t, 4.0f);
}
float OutQuint(float t) {
    return 1 - std::pow(1 - t, 5.0f);
}
float OutExpo(float t) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

using EaseFn = float (*)(float);

EaseFn FindEasing(std::string_view name) {
    struct Named {
        std::string_view name;
        EaseFn fn;
    };
    static constexpr Named kEasings[] = {
        {"Linear", &Linear},     {"OutSine", &OutSine},   {"OutQuad", &OutQuad},
        {"OutCubic", &OutCubic}, {"OutQuart", &OutQuart}, {"OutQuint", &OutQuint},
        {"OutExpo", &OutExpo},
    };
    for (const Named& e : kEasings)
        if (e.name == name) return e.fn;
    return nullptr;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Uniform in [0, 1) with double precision, so weights as small as a
// millionth of the total still get their share.
double Unit(RandomStream& stream) {
    return static_cast<double>(stream.NextU64() >> 11) * 0x1p-53;
}

}  // namespace

void PrizeWheel::AddResultListener(std::function<void(int)> listener) {
    if (listener) listeners.value.push_back(std::move(listener));
}

Transform& PrizeWheel::Turned() const {
    if (GameObject* g = wheel.Get()) return g->transform;
    return transform();
}

void PrizeWheel::SetTurn(float clockwise) {
    Turned().localEulerAngles.z = -clockwise;
}

int PrizeWheel::SliceUnderPointer() const {
    if (slices.empty()) return -1;
    const float width = 360.0f / static_cast<float>(slices.size());
    // Turning clockwise by a brings the art a degrees counter-clockwise of
    // the pointer under it.
    const float art = Wrap360(Turned().localEulerAngles.z - angleOffset);
    const int i = static_cast<int>(art / width);
    return i < static_cast<int>(slices.size()) ? i : 0;
}

bool PrizeWheel::Spin() {
    if (motion.value.spinning) return false;
    const std::string& who = gameObject()->name;
    auto refuse = [&](std::string_view why) {
        DeviceLog().warn("prize wheel {}: spin refused, {}", EscapeForLog(who), why);
        return false;
    };
    // Nothing would turn it or pay it until it came back.
    if (!isActiveAndEnabled()) return refuse("it is not in play");
    if (slices.empty()) return refuse("it has no slices");
    double total = 0;
    for (const WheelSlice& s : slices) {
        if (!std::isfinite(s.weight) || s.weight < 0)
            return refuse("a slice weight is negative or not a number");
        total += s.weight;
    }
    if (total <= 0) return refuse("every slice weight is zero");
    if (forcedResult < -1 || forcedResult >= static_cast<int>(slices.size()))
        return refuse("the forced result is not a slice");
    if (!std::isfinite(duration) || duration < 0) return refuse("the duration is negative");
    if (turns < 0) return refuse("the number of turns is negative");
    const EaseFn ease = FindEasing(easing);
    if (!ease) return refuse("the easing is unknown");

    int chosen = forcedResult;
    if (chosen < 0) {
        // A forced result draws nothing, so it leaves the gameplay stream as is.
        const double r = Unit(Random::Gameplay()) * total;
        double upTo = 0;
        for (size_t i = 0; i < slices.size(); ++i) {
            if (slices[i].weight <= 0) continue;
            upTo += slices[i].weight;
            chosen = static_cast<int>(i);
            if (r < upTo) break;
        }
    }

    // Where in the slice it stops is only looks, so the cosmetic stream.
    const float width = 360.0f / static_cast<float>(slices.size());
    const float spread = std::clamp(landingSpread, 0.0f, 1.0f);
    const float within = 0.5f + spread * (Random::Cosmetic().Value() - 0.5f);
    const float art = angleOffset + (static_cast<float>(chosen) + within) * width;

    Motion& m = motion.value;
    m.from = Wrap360(-Turned().localEulerAngles.z);
    // The clockwise turn that brings `art` under the pointer, after the whole
    // turns asked for.
    const float stop = Wrap360(-art);
    float to = stop + 360.0f * static_cast<float>(turns);
    while (to < m.from + 360.0f * static_cast<float>(turns)) to += 360.0f;
    m.to = to;
    m.elapsed = 0;
    m.slice = chosen;
    m.ease = ease;
    m.spinning = true;
    SetTurn(m.from);
    return true;
}

void PrizeWheel::Update() {
    Motion& m = motion.value;
    if (!m.spinning) return;
    m.elapsed += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (m.elapsed >= duration) {
        Land();
        return;
    }
    const float t = m.elapsed / duration;
    SetTurn(m.from + (m.to - m.from) * m.ease(t));
}

void PrizeWheel::FinishSpin() {
    if (motion.value.spinning) Land();
}

void PrizeWheel::Land() {
    Motion& m = motion.value;
    m.spinning = false;
    SetTurn(Wrap360(m.to));
    const int slice = m.slice;
    const Ref<PrizeWheel> self(this);
    // Handlers may start the next spin or take the wheel out of play; go by
    // index (they may even edit the slices), stop once it is gone.
    for (size_t i = 0; self && static_cast<size_t>(slice) < slices.size() &&
                       i < slices[static_cast<size_t>(slice)].onResult.size();
         ++i)
        slices[static_cast<size_t>(slice)].onResult[i].Invoke();
    for (size_t i = 0; self && i < listeners.value.size(); ++i) {
        auto call = listeners.value[i];
        call(slice);
    }
}

}  // namespace pg
