/*
 * Plays a controller's states on an object and its children. Each step moves the state clock,
 * writes the pose, fires the events passed and then looks for a transition. Ready() loads the
 * controller and enters the default state, so calls that change parameters or state go through it
 * first. A transition either cuts through Enter() or fades: Begin() starts a second clock,
 * ApplyPose() mixes both poses, and Advance() makes the second state current at the end. Handlers
 * can change all this mid-step, which epoch_ reveals.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/anim/ColorTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {

namespace {

// A frame long enough to wrap a short looping clip many times still fires
// each event a bounded number of times.
constexpr int kMaxLoopsPerStep = 64;

// Wraps a looping clip and holds any other at its end: with length 2, time 5 reads at 1 or at 2. A
// zero length returns early, as fmod by zero gives NaN.
float ClipTime(const AnimState& s, double time) {
    if (s.length <= 0) return 0;
    if (s.loop) return static_cast<float>(std::fmod(time, static_cast<double>(s.length)));
    return static_cast<float>(std::min(time, static_cast<double>(s.length)));
}

void WarnOnce(const AnimatorController& c, const std::string& what, const std::string& name) {
    // One line per file and name is enough, whichever engine meets it.
    static std::mutex mutex;
    static std::vector<std::string> warned;
    std::string key = c.file + '\n' + what + '\n' + name;
    {
        const std::lock_guard lock(mutex);
        if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
        warned.push_back(std::move(key));
    }
    DeviceLog().warn("animator {}: {} {}", EscapeForLog(c.file), what, EscapeForLog(name));
}

}  // namespace

void Animator::Fields(FieldVisitor& v) {
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
}

void Animator::Methods(MethodTable& m) {
    m.Add("SetTrigger", &Animator::SetTrigger);
    m.Add("ResetTrigger", &Animator::ResetTrigger);
    m.Add("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    m.Add("Rebind", &Animator::Rebind);
}

void Animator::OnLoaded() {
    // Parse the controller now, not when the first copy plays, and size the
    // playing state: copies inherit the sizes, so a pool instance's first
    // activation allocates nothing.
    if (controller.empty()) return;
    loadedName_ = controller;
    ctrl_ = Engine::Current().Get<AnimatorControllers>().Get(controller);
    play_.state = -1;
    if (!ctrl_) return;
    play_.params.resize(ctrl_->parameters.size());
    size_t tracks = 0;
    for (const AnimState& s : ctrl_->states) tracks = std::max(tracks, s.tracks.size());
    play_.blendFrom.resize(tracks);
    bindings_.resize(ctrl_->paths.size());
    PreloadFrames();
}

void Animator::PreloadFrames() {
    // The frames a sprite track shows are drawn at the size of the sprite
    // they replace: have them ready before the first one shows.
    Renderer& renderer = Engine::Current().Get<Renderer>();
    for (const AnimState& s : ctrl_->states)
        for (const AnimTrack& track : s.tracks) {
            if (track.property != AnimProperty::Sprite) continue;
            const std::string& path = ctrl_->paths[static_cast<size_t>(track.target)];
            const Transform* t = path.empty() ? &transform() : transform().Find(path);
            const auto* shown = t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
            if (!shown) continue;
            for (const AnimKey& key : track.keys) renderer.Preload(key.text, shown->DrawnSize());
        }
}

void Animator::Awake() {
    // Every instance, also a reused pool instance, starts from the default
    // state whatever state the component it was copied from was in.
    loadedName_.clear();
    Rebind();
}

// Loads the controller when its name changes, and enters the default state when none is playing.
// The name is remembered before the lookup, so a failed load is not retried on every call. A state
// of -1 also puts the parameters back to their defaults, which Rebind() relies on.
bool Animator::Ready() {
    if (loadedName_ != controller) {
        loadedName_ = controller;
        ctrl_ = controller.empty() ? nullptr
                                   : Engine::Current().Get<AnimatorControllers>().Get(controller);
        play_.state = -1;
    }
    if (!ctrl_) return false;
    if (play_.state < 0) {
        play_.params.resize(ctrl_->parameters.size());
        for (size_t i = 0; i < ctrl_->parameters.size(); ++i)
            play_.params[i] = ctrl_->parameters[i].defaultValue ? 1 : 0;
        Enter(ctrl_->defaultState, 0);
    }
    return true;
}

// Dropping boundTo_ makes Bind() look up its targets afresh. The epoch moves here as well as in
// Enter(), because without a controller no state is entered.
void Animator::Rebind() {
    play_.state = -1;
    boundTo_ = nullptr;
    ++epoch_.value;
    if (Ready()) ApplyPose();
}

void Animator::Enter(int state, double time) {
    ++epoch_.value;
    play_.state = state;
    play_.time = time;
    // Events fire for times after firedTo, so -1 lets an event at exactly 0 fire, while a start at
    // 1.5 skips those up to and including 1.5.
    play_.firedTo = time > 0 ? time : -1;
    play_.next = -1;
    play_.blend = 0;
    play_.blendDuration = 0;
}

// Gives -1, after a warning, for an unknown name or one of the other kind; callers check for that
// before indexing.
int Animator::Param(const std::string& name, bool trigger) const {
    const int i = ctrl_->FindParameter(name);
    if (i < 0) {
        WarnOnce(*ctrl_, "has no parameter", name);
    } else if (ctrl_->parameters[static_cast<size_t>(i)].trigger != trigger) {
        WarnOnce(*ctrl_, trigger ? "used as a trigger:" : "used as a bool:", name);
        return -1;
    }
    return i;
}

// Ready() must come first: it may reset the parameters, which would wipe a trigger set before it.
// The trigger then stays set until a transition uses it or something resets it.
void Animator::SetTrigger(const std::string& name) {
    if (!Ready()) return;
    if (int i = Param(name, true); i >= 0) play_.params[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!Ready()) return;
    if (int i = Param(name, true); i >= 0) play_.params[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!Ready()) return;
    if (int i = Param(name, false); i >= 0) play_.params[static_cast<size_t>(i)] = value ? 1 : 0;
}

// Drives a parameter of either kind: a trigger is set or reset, and anything else goes to
// SetBool(), which also warns about an unknown name.
void Animator::SetSwitch(const std::string& name, bool on) {
    if (!Ready()) return;
    const int i = ctrl_->FindParameter(name);
    if (i >= 0 && ctrl_->parameters[static_cast<size_t>(i)].trigger) {
        if (on) {
            SetTrigger(name);
        } else {
            ResetTrigger(name);
        }
        return;
    }
    SetBool(name, on);
}

// Being const, this cannot call Ready(): before a state is entered it answers false, even for a
// parameter whose default is true.
bool Animator::GetBool(const std::string& name) const {
    if (!ctrl_ || play_.state < 0) return false;
    const int i = Param(name, false);
    return i >= 0 && play_.params[static_cast<size_t>(i)] != 0;
}

void Animator::Play(const std::string& state) {
    Play(state, 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Ready()) return;
    const int s = ctrl_->FindState(state);
    if (s < 0) {
        WarnOnce(*ctrl_, "has no state", state);
        return;
    }
    // Half of a 2 s state starts at 1 s. Negative input starts at 0; a value above 1 is kept, and
    // a looping clip wraps it. Enter() also drops a running fade.
    Enter(s, std::max(0.0f, normalizedTime) * ctrl_->states[static_cast<size_t>(s)].length);
    ApplyPose();
}

// During a fade this still names the outgoing state; the new name appears once Advance() completes
// the fade.
const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return ctrl_ && play_.state >= 0 ? ctrl_->states[static_cast<size_t>(play_.state)].name : none;
}

bool Animator::IsInState(const std::string& name) const {
    return ctrl_ && GetCurrentStateName() == name;
}

// Not wrapped: 5 s into a 2 s loop gives 2.5, so exit times can count whole loops. A zero-length
// state reports 1, so an exit time up to 1 passes at once.
float Animator::normalizedTime() const {
    if (!ctrl_ || play_.state < 0) return 0;
    const float len = ctrl_->states[static_cast<size_t>(play_.state)].length;
    return len > 0 ? static_cast<float>(play_.time / len) : 1.0f;
}

void Animator::Update() {
    Advance(updateMode == "unscaled" ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float dt) {
    if (!Ready()) return;
    // Event handlers may recycle this object, respawn it (which assigns over
    // this component) or jump to another state: hold the controller and stop
    // as soon as the epoch moves.
    const std::shared_ptr<const AnimatorController> keep = ctrl_;
    const uint32_t epoch = epoch_.value;
    dt = std::max(0.0f, dt) * std::max(0.0f, speed);

    // The pose first, so a handler at the end of a clip sees its last frame.
    const double from = play_.firedTo;
    play_.time += static_cast<double>(dt) * ctrl_->states[static_cast<size_t>(play_.state)].speed;
    play_.firedTo = play_.time;
    const double nextFrom = play_.nextFiredTo;
    if (play_.next >= 0) {
        play_.nextTime +=
            static_cast<double>(dt) * ctrl_->states[static_cast<size_t>(play_.next)].speed;
        play_.nextFiredTo = play_.nextTime;
        // The fade follows the animator's speed alone, while each clock above also follows its own
        // state's speed.
        play_.blend += dt;
    }
    ApplyPose();

    if (!FireEvents(ctrl_->states[static_cast<size_t>(play_.state)], from, play_.time, epoch))
        return;
    // While fading, both states fire events and no transition is tested, so a trigger set
    // meanwhile waits until a step after the fade.
    if (play_.next >= 0) {
        if (!FireEvents(ctrl_->states[static_cast<size_t>(play_.next)], nextFrom, play_.nextTime,
                        epoch))
            return;
        if (play_.blend >= play_.blendDuration) {
            const int next = play_.next;
            const double t = play_.nextTime;
            Enter(next, t);
            // The target keeps the time it reached while fading, and its events up to t have
            // fired. For a t of 0, Enter() sets -1, which would fire an event at 0 again.
            play_.firedTo = t;
            ApplyPose();
        }
        return;
    }
    if (TryTransitions()) ApplyPose();
}

// Fires the events with state times in (from, to], once per loop crossed.
bool Animator::FireEvents(const AnimState& s, double from, double to, uint32_t epoch) {
    if (s.events.empty() || to <= from) return true;
    auto alive = [&] { return epoch_.value == epoch && isActiveAndEnabled(); };
    const double len = s.length;
    if (!s.loop || len <= 0) {
        for (const AnimEvent& e : s.events) {
            if (e.time > from && e.time <= to) {
                CallEvent(e);
                if (!alive()) return false;
            }
        }
        return true;
    }
    // With length 1, an event at 0.25 and a step from 0.9 to 2.3, cycles 0 to 2 are tried: 0.25 is
    // already past, 1.25 and 2.25 fire.
    double cycle = from < 0 ? 0 : std::floor(from / len);
    // Events in cycles beyond the limit are dropped, not postponed, since Advance() has already
    // moved firedTo to the end of the step.
    for (int n = 0; n < kMaxLoopsPerStep; ++n, cycle += 1) {
        const double base = cycle * len;
        if (base > to) break;
        for (const AnimEvent& e : s.events) {
            const double t = base + e.time;
            if (t > from && t <= to) {
                CallEvent(e);
                if (!alive()) return false;
            }
        }
    }
    return true;
}

bool Animator::CallEvent(const AnimEvent& e) {
    MethodArg arg;
    arg.i = e.intArg;
    arg.f = e.floatArg;
    if (e.hasString) arg.s = &e.stringArg;
    GameObject* g = gameObject();
    // In the loop CallMethod() stands before the ||, so the remaining components still get the
    // call after one has answered.
    bool any = false;
    // By index: a handler may add components.
    for (size_t i = 0; g && i < g->Components().size(); ++i)
        any = g->Components()[i]->CallMethod(e.method, arg) || any;
    if (!any) WarnOnce(*ctrl_, "event has no receiver:", e.method);
    return any;
}

bool Animator::Satisfied(const AnimTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimCondition& c : t.conditions)
        if ((play_.params[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
    return true;
}

// List order is priority: the first transition that fits is taken, one per step. A negative from
// means any state. In state 2, a transition from 1 is passed over, and one from -1 to 2 needs
// canTransitionToSelf.
bool Animator::TryTransitions() {
    for (const AnimTransition& t : ctrl_->transitions) {
        if (t.from >= 0 ? t.from != play_.state : t.to == play_.state && !t.canTransitionToSelf)
            continue;
        if (!Satisfied(t)) continue;
        // Only the transition taken uses up its triggers; one that fails another condition leaves
        // them set for a later step.
        for (const AnimCondition& c : t.conditions)
            if (ctrl_->parameters[static_cast<size_t>(c.parameter)].trigger)
                play_.params[static_cast<size_t>(c.parameter)] = 0;
        Begin(t);
        return true;
    }
    return false;
}

void Animator::Begin(const AnimTransition& t) {
    // A cut skips the fade, which also keeps ApplyPose() from dividing by a zero duration.
    if (t.duration <= 0) {
        Enter(t.to, 0);
        return;
    }
    play_.next = t.to;
    play_.nextTime = 0;
    play_.nextFiredTo = -1;
    play_.blend = 0;
    play_.blendDuration = t.duration;
    const AnimState& to = ctrl_->states[static_cast<size_t>(t.to)];
    // Records where each continuous track of the target starts from, since the outgoing state may
    // not drive that property. Slots of discrete tracks are left as they were; ApplyPose() does
    // not read them.
    play_.blendFrom.resize(to.tracks.size());
    for (size_t i = 0; i < to.tracks.size(); ++i)
        if (!to.tracks[i].Discrete()) play_.blendFrom[i] = ReadValue(to.tracks[i]);
}

// ---- pose ----

Animator::Binding* Animator::Bind(int target) {
    GameObject* self = gameObject();
    if (!self) return nullptr;
    if (boundTo_.Get() != self || boundCtrl_ != ctrl_.get()) {
        // Found again for every new owner: a copy's cache would name the
        // children of the object it was copied from.
        bindings_.assign(ctrl_->paths.size(), Binding{});
        boundTo_ = self;
        boundCtrl_ = ctrl_.get();
    }
    Binding& b = bindings_[static_cast<size_t>(target)];
    // A target that was not found is searched for again on each call, so a child added later is
    // picked up. The cached graphic belongs to the previous object and is cleared with it.
    if (!b.object) {
        const std::string& path = ctrl_->paths[static_cast<size_t>(target)];
        Transform* t = path.empty() ? &self->transform : self->transform.Find(path);
        b.object = t ? t->gameObject() : nullptr;
        b.graphic = nullptr;
    }
    return b.object ? &b : nullptr;
}

void Animator::ApplyPose() {
    if (!ctrl_ || play_.state < 0) return;
    const AnimState& cur = ctrl_->states[static_cast<size_t>(play_.state)];
    const float tc = ClipTime(cur, play_.time);
    if (play_.next < 0) {
        for (const AnimTrack& track : cur.tracks) Write(track, tc);
        return;
    }
    const AnimState& nx = ctrl_->states[static_cast<size_t>(play_.next)];
    const float tn = ClipTime(nx, play_.nextTime);
    // At 0.05 s into a 0.2 s fade this is 0.25. The clamp matters on the last step, where blend
    // can pass the duration before Advance() ends the fade.
    const float w = std::clamp(play_.blend / play_.blendDuration, 0.0f, 1.0f);
    // Properties that only the outgoing state drives keep its full value until the fade ends.
    for (const AnimTrack& track : cur.tracks)
        if (!nx.FindTrack(track.target, track.property)) Write(track, tc);
    for (size_t i = 0; i < nx.tracks.size(); ++i) {
        const AnimTrack& track = nx.tracks[i];
        const AnimTrack* src = cur.FindTrack(track.target, track.property);
        if (track.Discrete()) {
            // Frames and switches cannot fade: the stronger state wins.
            if (src && w < 0.5f) {
                WriteKey(*src, src->KeyAt(tc));
            } else {
                WriteKey(track, track.KeyAt(tn));
            }
            continue;
        }
        // Starts from Begin()'s snapshot, but takes the outgoing clip's present value where it
        // drives the same property, so that clip keeps moving as it fades.
        glm::vec4 from = play_.blendFrom[i];
        if (src) {
            const glm::vec4 v = src->Evaluate(tc);
            for (int c = 0; c < src->components; ++c) from[c] = v[c];
        }
        WriteValue(track, glm::mix(from, track.Evaluate(tn), w));
    }
}

void Animator::Write(const AnimTrack& track, float clipTime) {
    if (track.Discrete()) {
        WriteKey(track, track.KeyAt(clipTime));
    } else {
        WriteValue(track, track.Evaluate(clipTime));
    }
}

// A track writes only its own components: a two-component position leaves z alone, and a
// three-component colour leaves alpha. Rotation and alpha carry their single value in x.
void Animator::WriteValue(const AnimTrack& track, const glm::vec4& v) {
    Binding* b = Bind(track.target);
    if (!b) return;
    Transform& t = b->object->transform;
    switch (track.property) {
        case AnimProperty::Position:
            for (int c = 0; c < track.components; ++c) t.localPosition[c] = v[c];
            return;
        case AnimProperty::Rotation:
            t.localEulerAngles.z = v.x;
            return;
        case AnimProperty::Scale:
            for (int c = 0; c < track.components; ++c) t.localScale[c] = v[c];
            return;
        case AnimProperty::Color:
        case AnimProperty::Alpha:
            break;
        case AnimProperty::Sprite:
        case AnimProperty::Active:
            return;
    }
    if (!b->graphic) b->graphic = FindColorTarget(*b->object);
    glm::vec4* color = b->graphic ? TargetColor(*b->graphic) : nullptr;
    if (!color) return;
    if (track.property == AnimProperty::Alpha) {
        color->a = v.x;
    } else {
        for (int c = 0; c < track.components; ++c) (*color)[c] = v[c];
    }
}

void Animator::WriteKey(const AnimTrack& track, const AnimKey& key) {
    Binding* b = Bind(track.target);
    if (!b) return;
    if (track.property == AnimProperty::Active) {
        b->object->SetActive(key.value.x > 0.5f);
        return;
    }
    if (!b->graphic) b->graphic = FindColorTarget(*b->object);
    std::string* sprite = b->graphic ? TargetSprite(*b->graphic) : nullptr;
    if (sprite && *sprite != key.text) *sprite = key.text;
}

// Returns values in the layout WriteValue() expects, with rotation and alpha in x, so ApplyPose()
// can mix them directly with what a track evaluates to.
glm::vec4 Animator::ReadValue(const AnimTrack& track) {
    Binding* b = Bind(track.target);
    if (!b) return glm::vec4(0);
    const Transform& t = b->object->transform;
    switch (track.property) {
        case AnimProperty::Position:
            return glm::vec4(t.localPosition, 0);
        case AnimProperty::Rotation:
            return glm::vec4(t.localEulerAngles.z, 0, 0, 0);
        case AnimProperty::Scale:
            return glm::vec4(t.localScale, 0);
        default:
            break;
    }
    if (!b->graphic) b->graphic = FindColorTarget(*b->object);
    const glm::vec4* color = b->graphic ? TargetColor(*b->graphic) : nullptr;
    if (!color) return glm::vec4(1);
    return track.property == AnimProperty::Alpha ? glm::vec4(color->a, 0, 0, 0) : *color;
}

}  // namespace pg
