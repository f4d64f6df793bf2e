#pragma once
// A prize wheel: equal slices drawn on a sprite that turns under a fixed
// pointer. A spin picks its slice by the slices' weights from the gameplay
// stream (the result changes play), turns the wheel a few times, eases out
// with that slice under the pointer and then runs the slice's result calls
// once. The wheel is a menu, so by default it turns on real time and still
// spins while the game is paused at time scale 0.
//
// Geometry: at rotation 0 slice 0 begins `angleOffset` degrees clockwise of
// the pointer and the slices follow clockwise, each 360/n degrees wide. The
// wheel turns clockwise (its z rotation goes down).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

struct WheelSlice {
    float weight = 1;                  // relative chance; 0 never wins
    std::vector<MethodCall> onResult;  // run once when the wheel stops here

    void Fields(FieldVisitor& v) {
        v("weight", weight);
        v("onResult", onResult);
    }
};

class PrizeWheel : public Behaviour {
  public:
    std::vector<WheelSlice> slices;
    float duration = 4;     // seconds from start to stop
    int turns = 5;          // whole turns before the last one
    Ref<GameObject> wheel;  // what turns; null: this object
    // Linear, OutSine, OutQuad, OutCubic, OutQuart, OutQuint or OutExpo.
    std::string easing = "OutCubic";
    float angleOffset = 0;
    // Share of a slice's width the pointer may stop in, about its middle.
    float landingSpread = 0.7f;
    bool unscaledTime = true;
    // A slice index every spin lands on, or -1 for a weighted-random slice.
    int forcedResult = -1;

    void Fields(FieldVisitor& v) override {
        v("slices", slices);
        v("duration", duration);
        v("turns", turns);
        v("wheel", wheel);
        v("easing", easing);
        v("angleOffset", angleOffset);
        v("landingSpread", landingSpread);
        v("unscaledTime", unscaledTime);
        v("forcedResult", forcedResult);
    }
    void Methods(MethodTable& m) override {
        m.Add("Spin", &PrizeWheel::SpinFromData);
        m.Add("SetForcedResult", &PrizeWheel::SetForcedResult);
    }
    void Update() override;
    // A spin's result belongs to the player once it has begun: a wheel taken
    // out of play mid-spin stops on its slice at once and pays it.
    void OnDisable() override { FinishSpin(); }

    // Starts a spin; false and nothing changes while one runs (silently), or
    // when the wheel is out of play or its data cannot be spun (one log line).
    bool Spin();
    void SpinFromData() { Spin(); }
    void SetForcedResult(int slice) { forcedResult = slice; }
    // Ends a running spin now: the wheel jumps to its stop and the result runs.
    void FinishSpin();

    bool IsSpinning() const { return motion.value.spinning; }
    // The slice of the spin under way or of the last one; -1 before any.
    int ChosenSlice() const { return motion.value.slice; }
    // The slice under the pointer at the wheel's present rotation.
    int SliceUnderPointer() const;

    // Code listeners get the slice index after the data calls. A copy has none.
    void AddResultListener(std::function<void(int)> listener);
    void RemoveAllListeners() { listeners.value.clear(); }

    struct Motion {
        bool spinning = false;
        int slice = -1;
        float elapsed = 0;
        float from = 0;  // clockwise turn in degrees
        float to = 0;
        float (*ease)(float) = nullptr;
    };
    ResetOnCopy<Motion> motion;
    ResetOnCopy<std::vector<std::function<void(int)>>> listeners;

  private:
    Transform& Turned() const;
    void SetTurn(float clockwise);
    void Land();
};

}  // namespace pg
