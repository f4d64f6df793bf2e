#pragma once
// Plays the states of a controller (assets/anim/<controller>.json) on its
// object and the object's children: tweens transforms, colours and sprite
// frames, switches objects on and off and calls methods at event times.
// Parameters (triggers and bools) choose the transitions between states.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"

namespace pg {

class Animator : public Behaviour {
  public:
    std::string controller;             // name below assets/anim/, without ".json"
    float speed = 1;                    // multiplies every state's speed
    std::string updateMode = "normal";  // "unscaled": runs on real time (pause menus)

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;
    void OnLoaded() override;
    void Awake() override;
    void Update() override;

    // A trigger stays set until a transition that needs it is taken.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // For a parameter that game code raises and lowers whichever kind the
    // controller declares it: a trigger is set or reset, a bool is set.
    void SetSwitch(const std::string& name, bool on);
    // Jumps to a state, at a normalized time of its clip.
    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);
    // Back to the default state with every parameter at its default.
    void Rebind();

    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& name) const;
    bool IsInTransition() const { return play_.next >= 0; }
    // Time in the current state over its clip's length (2.5: halfway through
    // the third loop).
    float normalizedTime() const;
    // The parsed controller, or null while none is loaded.
    const AnimatorController* Controller() const { return ctrl_.get(); }

    // Moves playback on by dt seconds (before `speed`); Update calls it.
    void Advance(float dt);

  private:
    // Plain data, so a copy of the component copies it; Awake starts over.
    struct Playback {
        int state = -1;
        double time = 0;
        double firedTo = -1;  // events up to this state time have fired
        int next = -1;        // cross-fade target, -1 when none
        double nextTime = 0;
        double nextFiredTo = -1;
        float blend = 0;
        float blendDuration = 0;
        std::vector<uint8_t> params;
        std::vector<glm::vec4> blendFrom;  // start values of the target's tracks
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<Behaviour> graphic;  // what colour and sprite tracks drive
    };
    bool Ready();
    void PreloadFrames();
    void Enter(int state, double time);
    bool FireEvents(const AnimState& s, double from, double to, uint32_t epoch);
    bool CallEvent(const AnimEvent& e);
    bool TryTransitions();
    bool Satisfied(const AnimTransition& t) const;
    void Begin(const AnimTransition& t);
    void ApplyPose();
    Binding* Bind(int target);
    void Write(const AnimTrack& track, float clipTime);
    void WriteValue(const AnimTrack& track, const glm::vec4& value);
    void WriteKey(const AnimTrack& track, const AnimKey& key);
    glm::vec4 ReadValue(const AnimTrack& track);
    int Param(const std::string& name, bool trigger) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string loadedName_;
    Playback play_;
    std::vector<Binding> bindings_;
    Ref<GameObject> boundTo_;  // the object bindings_ were found from
    const AnimatorController* boundCtrl_ = nullptr;
    Epoch epoch_;  // also bumped by every jump
};

}  // namespace pg
