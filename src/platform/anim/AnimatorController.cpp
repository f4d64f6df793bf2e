/*
 * Turns a controller's JSON text into the tables playback reads, and evaluates keyframe tracks at
 * a given time. Parse reads parameters, states and then transitions, an order that matters because
 * transitions name the other two and store them as indices. The readers check what playback relies
 * on, such as at least one state, at least one key per track and keys in time order. Parsed
 * controllers are cached by name and shared read-only; Get turns a DataError into a logged null,
 * while Load lets it through.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"

namespace pg {

// Maps the fraction of the way between two keys to a blend weight. Step stays at 0, holding the
// left key's value until the next key takes over. At 0.5 EaseIn gives 0.25 and EaseOut 0.75;
// EaseInOut joins two parabolas in the middle, giving 0.125 at 0.25 and 0.875 at 0.75.
float Ease(Easing e, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (e) {
        case Easing::Linear:
            return u;
        case Easing::Step:
            return 0;
        case Easing::EaseIn:
            return u * u;
        case Easing::EaseOut:
            return 1 - (1 - u) * (1 - u);
        case Easing::EaseInOut:
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    }
    return u;
}

namespace {

// Index of the last key whose time is <= t (0 when t is before all keys).
size_t KeyIndex(const std::vector<AnimKey>& keys, float t) {
    // Among keys that share a time the last one wins: for times 0, 1, 1, 2 and t = 1 the search
    // stops at index 3, so the result is 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimKey& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

// Needs at least one key; ReadTrack refuses an empty list.
const AnimKey& AnimTrack::KeyAt(float t) const {
    return keys[KeyIndex(keys, t)];
}

glm::vec4 AnimTrack::Evaluate(float t) const {
    const size_t i = KeyIndex(keys, t);
    const AnimKey& a = keys[i];
    // Outside the range of the keys the nearest key's value holds, without extrapolation.
    if (i + 1 >= keys.size() || t <= a.time) return a.value;
    const AnimKey& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // The left key's easing shapes the whole span. With keys at 1 and 3 holding 0 and 10, EaseIn
    // and t = 1.5, the fraction is 0.25, its weight 0.0625 and the result 0.625.
    return glm::mix(a.value, b.value, Ease(a.easing, (t - a.time) / span));
}

// Null tells a cross-fade that this state does not drive the target. Comparing indices is enough
// because PathIndex gives equal paths the same one.
const AnimTrack* AnimState::FindTrack(int target, AnimProperty property) const {
    for (const AnimTrack& t : tracks)
        if (t.target == target && t.property == property) return &t;
    return nullptr;
}

// Gives -1 when nothing matches. ReadState uses that to refuse a second state of the same name, so
// the first match is not ambiguous.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

AnimProperty ReadProperty(const JsonValue& v) {
    return v.OneOf<AnimProperty>({
        {"position", AnimProperty::Position},
        {"rotation", AnimProperty::Rotation},
        {"scale", AnimProperty::Scale},
        {"color", AnimProperty::Color},
        {"alpha", AnimProperty::Alpha},
        {"sprite", AnimProperty::Sprite},
        {"active", AnimProperty::Active},
    });
}

Easing ReadEasing(const JsonValue& v) {
    return v.OneOf<Easing>({
        {"linear", Easing::Linear},
        {"step", Easing::Step},
        {"easeIn", Easing::EaseIn},
        {"easeOut", Easing::EaseOut},
        {"easeInOut", Easing::EaseInOut},
    });
}

// Adds a path on first sight and reuses its index afterwards, so tracks in different states that
// drive one object share a binding in Animator. Paths are appended and not removed, which keeps
// earlier indices valid.
int PathIndex(AnimatorController& c, const std::string& path) {
    for (size_t i = 0; i < c.paths.size(); ++i)
        if (c.paths[i] == path) return static_cast<int>(i);
    c.paths.push_back(path);
    return static_cast<int>(c.paths.size()) - 1;
}

// An array of minN to maxN numbers, or a single number where allowed;
// returns how many were read.
int ReadVector(const JsonValue& v, glm::vec4& out, bool allowNumber, size_t minN, size_t maxN) {
    if (allowNumber) {
        if (v.Json().is_number()) {
            out.x = v.Float();
            return 1;
        }
        if (!v.Json().is_array())
            v.Fail("expected a number or an array of " + std::to_string(minN) + " to " +
                   std::to_string(maxN) + " numbers");
    }
    // Holds four numbers, so maxN must not be larger. A shorter array leaves the remaining
    // components of out as they were.
    float values[4];
    const size_t n = v.Floats(std::span<float>(values, maxN), minN);
    for (size_t i = 0; i < n; ++i) out[static_cast<glm::length_t>(i)] = values[i];
    return static_cast<int>(n);
}

// Has to run before the key joins the track, because an empty key list marks the first key. Its
// component count binds the rest: after [1, 2], a value of [1, 2, 3] is refused, since playback
// writes the same number of components for the whole track.
void ReadKeyValue(const JsonValue& v, AnimTrack& track, AnimKey& key) {
    int n = 0;
    switch (track.property) {
        case AnimProperty::Position:
            n = ReadVector(v, key.value, false, 2, 3);
            break;
        case AnimProperty::Scale:
            n = ReadVector(v, key.value, true, 2, 3);
            // Counted as two components, a plain number can stand beside [x, y] keys in one track,
            // and playback leaves z alone.
            if (n == 1) {  // a number scales x and y alike
                key.value.y = key.value.x;
                n = 2;
            }
            break;
        case AnimProperty::Color:
            n = ReadVector(v, key.value, false, 3, 4);
            break;
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            key.value.x = v.Float();
            n = 1;
            break;
        case AnimProperty::Sprite:
            key.text = v.String();
            n = 1;
            break;
        case AnimProperty::Active:
            // Stored as a number so that it fits the common key value; WriteKey turns it back by
            // comparing with 0.5.
            key.value.x = v.Bool() ? 1.0f : 0.0f;
            n = 1;
            break;
    }
    if (track.keys.empty()) {
        track.components = n;
    } else if (n != track.components) {
        v.Fail("expected " + std::to_string(track.components) + " components like the first key");
    }
}

AnimTrack ReadTrack(const JsonValue& v, AnimatorController& c) {
    JsonObject o(v, {"path", "property", "keys"});
    AnimTrack track;
    std::string path;
    // Without a path the track drives the animator's own object, which is what an empty path means
    // to Bind.
    if (auto p = o.Optional("path")) path = p->String();
    track.target = PathIndex(c, path);
    track.property = ReadProperty(o.Required("property"));
    const JsonValue keys = o.Required("keys");
    if (keys.Size() == 0) keys.Fail("expected at least one key");
    for (size_t i = 0; i < keys.Size(); ++i) {
        JsonObject k(keys.Item(i), {"time", "value", "easing"});
        AnimKey key;
        const JsonValue time = k.Required("time");
        key.time = time.NonNegative();
        // Equal times pass and make the value jump at that moment. Going backwards would break the
        // binary search in KeyIndex.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            time.Fail("expected keys in time order");
        ReadKeyValue(k.Required("value"), track, key);
        if (auto e = k.Optional("easing")) key.easing = ReadEasing(*e);
        // An easing given for a discrete track is still read and checked, then replaced, as its
        // values cannot be blended.
        if (track.Discrete()) key.easing = Easing::Step;
        track.keys.push_back(std::move(key));
    }
    return track;
}

AnimEvent ReadEvent(const JsonValue& v) {
    JsonObject o(v, {"time", "method", "arg"});
    AnimEvent e;
    e.time = o.Required("time").NonNegative();
    const JsonValue method = o.Required("method");
    e.method = method.String();
    if (e.method.empty()) method.Fail("expected a method name");
    if (auto arg = o.Optional("arg")) {
        // The JSON type decides what the handler is offered: text alone, or a number in both float
        // and int form.
        if (arg->Json().is_string()) {
            e.stringArg = arg->String();
            e.hasString = true;
        } else if (arg->Json().is_number()) {
            e.floatArg = arg->Float();
            // Rounded to the nearest int for int handlers; beyond int is no value.
            if (!(std::fabs(e.floatArg) < 2147483648.0f)) arg->Fail("number out of range");
            // The range check lets through just what fits an int, and turns NaN away because it
            // asks for a true less-than. Halves round away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            e.intArg = static_cast<int>(std::lround(e.floatArg));
        } else {
            arg->Fail("expected a number or a string");
        }
    }
    return e;
}

AnimState ReadState(const JsonValue& v, AnimatorController& c) {
    JsonObject o(v, {"name", "clip", "loop", "speed"});
    AnimState s;
    const JsonValue name = o.Required("name");
    s.name = name.String();
    // The name "any" is reserved because StateRef reads it as the source of a transition that
    // applies whatever state is playing.
    if (s.name.empty() || s.name == "any") name.Fail("expected a state name other than \"any\"");
    if (c.FindState(s.name) >= 0) name.Fail("a second state named \"" + s.name + "\"");
    s.loop = o.Bool("loop", false);
    if (auto speed = o.Optional("speed")) s.speed = speed->NonNegative();
    float end = 0;
    if (auto clipValue = o.Optional("clip")) {
        JsonObject clip(*clipValue, {"length", "tracks", "events"});
        if (auto tracks = clip.Optional("tracks")) {
            for (size_t i = 0; i < tracks->Size(); ++i) {
                s.tracks.push_back(ReadTrack(tracks->Item(i), c));
                end = std::max(end, s.tracks.back().keys.back().time);
            }
        }
        if (auto events = clip.Optional("events")) {
            for (size_t i = 0; i < events->Size(); ++i) {
                s.events.push_back(ReadEvent(events->Item(i)));
                end = std::max(end, s.events.back().time);
            }
            // FireEvents walks this list in order, so sorting makes events due in the same loop
            // fire by time. Being stable, the sort keeps file order for equal times.
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        // The clip ends at its last key or event unless the file gives a length. With the last key
        // at 1.5, a length of 2 holds the final values for half a second, while a length of 1 is
        // refused because the end would be cut off.
        s.length = end;
        if (auto length = clip.Optional("length")) {
            s.length = length->NonNegative();
            if (s.length < end) length->Fail("expected at least the time of the last key or event");
        }
    }
    return s;
}

// Gives the state's index, or -1 for "any", which TryTransitions recognises by from being
// negative. The states must already be in c, so Parse calls this after reading them.
int StateRef(const AnimatorController& c, const JsonValue& v, bool allowAny) {
    const std::string& name = v.String();
    if (allowAny && name == "any") return -1;
    const int i = c.FindState(name);
    if (i < 0) v.Fail("no state named \"" + name + "\"");
    return i;
}

AnimCondition ReadCondition(const JsonValue& v, const AnimatorController& c) {
    JsonObject o(v, {"trigger", "bool", "value"});
    AnimCondition cond;
    const bool isTrigger = o.Has("trigger");
    // Equal answers mean that both keys are present or neither is, and both cases are refused.
    if (isTrigger == o.Has("bool")) o.Fail("expected either \"trigger\" or \"bool\"");
    const JsonValue name = o.Required(isTrigger ? "trigger" : "bool");
    cond.parameter = c.FindParameter(name.String());
    if (cond.parameter < 0) name.Fail("no parameter named \"" + name.String() + "\"");
    // The kind has to match because TryTransitions resets a tested parameter according to its
    // declaration, not according to the condition.
    if (c.parameters[static_cast<size_t>(cond.parameter)].trigger != isTrigger)
        name.Fail("\"" + name.String() + "\" is a " + (isTrigger ? "bool" : "trigger"));
    if (isTrigger) {
        if (auto value = o.Optional("value")) value->Fail("a trigger takes no value");
    } else {
        // A bool condition has to say which value it waits for; a trigger condition keeps the
        // default of AnimCondition.
        cond.value = o.Required("value").Bool();
    }
    return cond;
}

AnimTransition ReadTransition(const JsonValue& v, const AnimatorController& c) {
    JsonObject o(v, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimTransition t;
    t.from = StateRef(c, o.Required("from"), true);
    t.to = StateRef(c, o.Required("to"), false);
    // The conditions are joined by "and". With none, and no exit time either, the transition is
    // ready as soon as its source state plays.
    if (auto conditions = o.Optional("conditions"))
        for (size_t i = 0; i < conditions->Size(); ++i)
            t.conditions.push_back(ReadCondition(conditions->Item(i), c));
    if (auto exit = o.Optional("exitTime")) {
        t.hasExitTime = true;
        t.exitTime = exit->NonNegative();
    }
    if (auto duration = o.Optional("duration")) t.duration = duration->NonNegative();
    t.canTransitionToSelf = o.Bool("canTransitionToSelf", false);
    return t;
}

AnimParameter ReadParameter(const JsonValue& v, const AnimatorController& c) {
    JsonObject o(v, {"name", "type", "default"});
    AnimParameter p;
    const JsonValue name = o.Required("name");
    p.name = name.String();
    if (p.name.empty()) name.Fail("expected a parameter name");
    // The new parameter is not in the list yet, so the search covers just the earlier ones.
    if (c.FindParameter(p.name) >= 0) name.Fail("a second parameter named \"" + p.name + "\"");
    p.trigger = o.Required("type").OneOf<bool>({{"trigger", true}, {"bool", false}});
    if (auto d = o.Optional("default")) {
        if (p.trigger) d->Fail("a trigger has no default");
        p.defaultValue = d->Bool();
    }
    return p;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    const std::string& file) {
    const nlohmann::json doc = ParseDataFile(text, file);
    JsonObject root(JsonValue(doc, file), {"parameters", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->file = file;

    if (auto parameters = root.Optional("parameters"))
        for (size_t i = 0; i < parameters->Size(); ++i)
            c->parameters.push_back(ReadParameter(parameters->Item(i), *c));

    const JsonValue states = root.Required("states");
    if (states.Size() == 0) states.Fail("expected at least one state");
    for (size_t i = 0; i < states.Size(); ++i) {
        // ReadState also adds the paths of its tracks to the controller, which is why the
        // controller is filled in place and becomes read-only on return.
        c->states.push_back(ReadState(states.Item(i), *c));
    }

    // Resolved after the whole list is read, so the default may be a state from anywhere in it.
    if (auto d = root.Optional("defaultState")) c->defaultState = StateRef(*c, *d, false);

    // Order is priority, since TryTransitions takes the first one that fits. Both groups keep
    // their file order: A to B, any to C, B to A becomes any to C, A to B, B to A.
    if (auto transitions = root.Optional("transitions")) {
        for (size_t i = 0; i < transitions->Size(); ++i)
            c->transitions.push_back(ReadTransition(transitions->Item(i), *c));
        // Transitions from any state are tried before those of the current one.
        std::stable_partition(c->transitions.begin(), c->transitions.end(),
                              [](const AnimTransition& t) { return t.from < 0; });
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Load(const std::string& name) {
    // A null entry comes from a failed Get. Load tries the file again in that case, and a success
    // replaces the null.
    if (auto it = cache_.find(name); it != cache_.end() && it->second) return it->second;
    const std::string relative = "anim/" + name + ".json";
    const std::string file = AssetFileName(relative);
    std::string text;
    if (!Assets::Read(relative, text)) throw DataError(file, "", "no such file");
    auto c = AnimatorController::Parse(text, file);
    cache_[name] = c;
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Get(const std::string& name) {
    // A cached null is returned as it is, so further animators that name a broken controller
    // neither read the file nor log again.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    try {
        return Load(name);
    } catch (const DataError& e) {
        DeviceLog().error("animator controller: {}", EscapeForLog(e.what()));
        cache_[name] = nullptr;  // tried once; the log says why
        return nullptr;
    }
}

}  // namespace pg
