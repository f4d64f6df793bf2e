#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"

namespace pg {

using nlohmann::json;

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
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimKey& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

const AnimKey& AnimTrack::KeyAt(float t) const {
    return keys[KeyIndex(keys, t)];
}

glm::vec4 AnimTrack::Evaluate(float t) const {
    const size_t i = KeyIndex(keys, t);
    const AnimKey& a = keys[i];
    if (i + 1 >= keys.size() || t <= a.time) return a.value;
    const AnimKey& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return glm::mix(a.value, b.value, Ease(a.easing, (t - a.time) / span));
}

const AnimTrack* AnimState::FindTrack(int target, AnimProperty property) const {
    for (const AnimTrack& t : tracks)
        if (t.target == target && t.property == property) return &t;
    return nullptr;
}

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

// Reads one controller document, naming the JSON pointer of every fault.
class Reader {
  public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& at, const std::string& what) const {
        throw DataError(file_, at, what);
    }

    void Object(const json& v, const std::string& at,
                std::initializer_list<const char*> allowed) const {
        if (!v.is_object()) Fail(at, "expected an object");
        for (const auto& [key, value] : v.items()) {
            (void)value;
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) Fail(PointerTo(at, key), "unknown member");
        }
    }
    const json& Required(const json& obj, const std::string& at, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(at, std::string("missing \"") + key + "\"");
        return *it;
    }
    const json& Array(const json& v, const std::string& at) const {
        if (!v.is_array()) Fail(at, "expected an array");
        return v;
    }
    float Number(const json& v, const std::string& at) const {
        if (!v.is_number()) Fail(at, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(at, "expected a finite number");
        return static_cast<float>(d);
    }
    float NonNegative(const json& v, const std::string& at) const {
        const float f = Number(v, at);
        if (f < 0) Fail(at, "expected a number >= 0");
        return f;
    }
    bool Bool(const json& v, const std::string& at) const {
        if (!v.is_boolean()) Fail(at, "expected true or false");
        return v.get<bool>();
    }
    std::string String(const json& v, const std::string& at) const {
        if (!v.is_string()) Fail(at, "expected a string");
        return v.get<std::string>();
    }
    // An array of minN to maxN numbers (or a single number when allowNumber);
    // returns how many were read.
    int Vector(const json& v, const std::string& at, glm::vec4& out, bool allowNumber, int minN,
               int maxN) const {
        if (allowNumber && v.is_number()) {
            out.x = Number(v, at);
            return 1;
        }
        const int n = v.is_array() ? static_cast<int>(v.size()) : -1;
        if (n < minN || n > maxN)
            Fail(at, std::string("expected ") + (allowNumber ? "a number or " : "") +
                         "an array of " + std::to_string(minN) + " to " + std::to_string(maxN) +
                         " numbers");
        for (size_t i = 0; i < v.size(); ++i)
            out[static_cast<int>(i)] = Number(v[i], PointerTo(at, i));
        return n;
    }

  private:
    const std::string& file_;
};

AnimProperty ReadProperty(const Reader& r, const json& v, const std::string& at) {
    const std::string s = r.String(v, at);
    static const std::pair<const char*, AnimProperty> kNames[] = {
        {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation},
        {"scale", AnimProperty::Scale},       {"color", AnimProperty::Color},
        {"alpha", AnimProperty::Alpha},       {"sprite", AnimProperty::Sprite},
        {"active", AnimProperty::Active},
    };
    for (const auto& [name, p] : kNames)
        if (s == name) return p;
    r.Fail(at, "expected one of position, rotation, scale, color, alpha, sprite, active");
}

Easing ReadEasing(const Reader& r, const json& v, const std::string& at) {
    const std::string s = r.String(v, at);
    static const std::pair<const char*, Easing> kNames[] = {
        {"linear", Easing::Linear},   {"step", Easing::Step},           {"easeIn", Easing::EaseIn},
        {"easeOut", Easing::EaseOut}, {"easeInOut", Easing::EaseInOut},
    };
    for (const auto& [name, e] : kNames)
        if (s == name) return e;
    r.Fail(at, "expected one of linear, step, easeIn, easeOut, easeInOut");
}

int PathIndex(AnimatorController& c, const std::string& path) {
    for (size_t i = 0; i < c.paths.size(); ++i)
        if (c.paths[i] == path) return static_cast<int>(i);
    c.paths.push_back(path);
    return static_cast<int>(c.paths.size()) - 1;
}

void ReadKeyValue(const Reader& r, const json& v, const std::string& at, AnimTrack& track,
                  AnimKey& key) {
    int n = 0;
    switch (track.property) {
        case AnimProperty::Position:
            n = r.Vector(v, at, key.value, false, 2, 3);
            break;
        case AnimProperty::Scale:
            n = r.Vector(v, at, key.value, true, 2, 3);
            if (n == 1) {  // a number scales x and y alike
                key.value.y = key.value.x;
                n = 2;
            }
            break;
        case AnimProperty::Color:
            n = r.Vector(v, at, key.value, false, 3, 4);
            break;
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            key.value.x = r.Number(v, at);
            n = 1;
            break;
        case AnimProperty::Sprite:
            key.text = r.String(v, at);
            n = 1;
            break;
        case AnimProperty::Active:
            key.value.x = r.Bool(v, at) ? 1.0f : 0.0f;
            n = 1;
            break;
    }
    if (track.keys.empty()) {
        track.components = n;
    } else if (n != track.components) {
        r.Fail(at,
               "expected " + std::to_string(track.components) + " components like the first key");
    }
}

AnimTrack ReadTrack(const Reader& r, const json& v, const std::string& at, AnimatorController& c) {
    r.Object(v, at, {"path", "property", "keys"});
    AnimTrack track;
    std::string path;
    if (auto it = v.find("path"); it != v.end()) path = r.String(*it, PointerTo(at, "path"));
    track.target = PathIndex(c, path);
    track.property = ReadProperty(r, r.Required(v, at, "property"), PointerTo(at, "property"));
    const std::string keysAt = PointerTo(at, "keys");
    const json& keys = r.Array(r.Required(v, at, "keys"), keysAt);
    if (keys.empty()) r.Fail(keysAt, "expected at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kAt = PointerTo(keysAt, i);
        r.Object(keys[i], kAt, {"time", "value", "easing"});
        AnimKey key;
        key.time = r.NonNegative(r.Required(keys[i], kAt, "time"), PointerTo(kAt, "time"));
        if (!track.keys.empty() && key.time < track.keys.back().time)
            r.Fail(PointerTo(kAt, "time"), "expected keys in time order");
        ReadKeyValue(r, r.Required(keys[i], kAt, "value"), PointerTo(kAt, "value"), track, key);
        if (auto it = keys[i].find("easing"); it != keys[i].end())
            key.easing = ReadEasing(r, *it, PointerTo(kAt, "easing"));
        if (track.Discrete()) key.easing = Easing::Step;
        track.keys.push_back(std::move(key));
    }
    return track;
}

AnimEvent ReadEvent(const Reader& r, const json& v, const std::string& at) {
    r.Object(v, at, {"time", "method", "arg"});
    AnimEvent e;
    e.time = r.NonNegative(r.Required(v, at, "time"), PointerTo(at, "time"));
    e.method = r.String(r.Required(v, at, "method"), PointerTo(at, "method"));
    if (e.method.empty()) r.Fail(PointerTo(at, "method"), "expected a method name");
    if (auto it = v.find("arg"); it != v.end()) {
        const std::string argAt = PointerTo(at, "arg");
        if (it->is_string()) {
            e.stringArg = it->get<std::string>();
            e.hasString = true;
        } else {
            e.floatArg = r.Number(*it, argAt);
            e.intArg = static_cast<int>(std::lround(e.floatArg));
        }
    }
    return e;
}

AnimState ReadState(const Reader& r, const json& v, const std::string& at, AnimatorController& c) {
    r.Object(v, at, {"name", "clip", "loop", "speed"});
    AnimState s;
    s.name = r.String(r.Required(v, at, "name"), PointerTo(at, "name"));
    if (s.name.empty() || s.name == "any")
        r.Fail(PointerTo(at, "name"), "expected a state name other than \"any\"");
    if (auto it = v.find("loop"); it != v.end()) s.loop = r.Bool(*it, PointerTo(at, "loop"));
    if (auto it = v.find("speed"); it != v.end())
        s.speed = r.NonNegative(*it, PointerTo(at, "speed"));
    float end = 0;
    if (auto it = v.find("clip"); it != v.end()) {
        const std::string clipAt = PointerTo(at, "clip");
        r.Object(*it, clipAt, {"length", "tracks", "events"});
        if (auto t = it->find("tracks"); t != it->end()) {
            const std::string tAt = PointerTo(clipAt, "tracks");
            r.Array(*t, tAt);
            for (size_t i = 0; i < t->size(); ++i) {
                s.tracks.push_back(ReadTrack(r, (*t)[i], PointerTo(tAt, i), c));
                end = std::max(end, s.tracks.back().keys.back().time);
            }
        }
        if (auto e = it->find("events"); e != it->end()) {
            const std::string eAt = PointerTo(clipAt, "events");
            r.Array(*e, eAt);
            for (size_t i = 0; i < e->size(); ++i) {
                s.events.push_back(ReadEvent(r, (*e)[i], PointerTo(eAt, i)));
                end = std::max(end, s.events.back().time);
            }
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        s.length = end;
        if (auto l = it->find("length"); l != it->end()) {
            s.length = r.NonNegative(*l, PointerTo(clipAt, "length"));
            if (s.length < end)
                r.Fail(PointerTo(clipAt, "length"),
                       "expected at least the time of the last key or event");
        }
    }
    return s;
}

int StateRef(const Reader& r, const AnimatorController& c, const json& v, const std::string& at,
             bool allowAny) {
    const std::string name = r.String(v, at);
    if (allowAny && name == "any") return -1;
    const int i = c.FindState(name);
    if (i < 0) r.Fail(at, "no state named \"" + name + "\"");
    return i;
}

AnimTransition ReadTransition(const Reader& r, const json& v, const std::string& at,
                              const AnimatorController& c) {
    r.Object(v, at, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimTransition t;
    t.from = StateRef(r, c, r.Required(v, at, "from"), PointerTo(at, "from"), true);
    t.to = StateRef(r, c, r.Required(v, at, "to"), PointerTo(at, "to"), false);
    if (auto it = v.find("conditions"); it != v.end()) {
        const std::string cAt = PointerTo(at, "conditions");
        r.Array(*it, cAt);
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string one = PointerTo(cAt, i);
            const json& cv = (*it)[i];
            r.Object(cv, one, {"trigger", "bool", "value"});
            AnimCondition cond;
            const bool isTrigger = cv.contains("trigger");
            if (isTrigger == cv.contains("bool"))
                r.Fail(one, "expected either \"trigger\" or \"bool\"");
            const char* key = isTrigger ? "trigger" : "bool";
            const std::string name = r.String(cv[key], PointerTo(one, key));
            cond.parameter = c.FindParameter(name);
            if (cond.parameter < 0)
                r.Fail(PointerTo(one, key), "no parameter named \"" + name + "\"");
            if (c.parameters[static_cast<size_t>(cond.parameter)].trigger != isTrigger)
                r.Fail(PointerTo(one, key),
                       "\"" + name + "\" is a " + (isTrigger ? "bool" : "trigger"));
            if (isTrigger) {
                if (cv.contains("value"))
                    r.Fail(PointerTo(one, "value"), "a trigger takes no value");
            } else {
                cond.value = r.Bool(r.Required(cv, one, "value"), PointerTo(one, "value"));
            }
            t.conditions.push_back(cond);
        }
    }
    if (auto it = v.find("exitTime"); it != v.end()) {
        t.hasExitTime = true;
        t.exitTime = r.NonNegative(*it, PointerTo(at, "exitTime"));
    }
    if (auto it = v.find("duration"); it != v.end())
        t.duration = r.NonNegative(*it, PointerTo(at, "duration"));
    if (auto it = v.find("canTransitionToSelf"); it != v.end())
        t.canTransitionToSelf = r.Bool(*it, PointerTo(at, "canTransitionToSelf"));
    return t;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    const std::string& file) {
    const json doc = ParseDataFile(text, file);
    const Reader r(file);
    r.Object(doc, "", {"parameters", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->file = file;

    if (auto it = doc.find("parameters"); it != doc.end()) {
        r.Array(*it, "/parameters");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string at = PointerTo("/parameters", i);
            const json& pv = (*it)[i];
            r.Object(pv, at, {"name", "type", "default"});
            AnimParameter p;
            p.name = r.String(r.Required(pv, at, "name"), PointerTo(at, "name"));
            if (p.name.empty()) r.Fail(PointerTo(at, "name"), "expected a parameter name");
            if (c->FindParameter(p.name) >= 0)
                r.Fail(PointerTo(at, "name"), "a second parameter named \"" + p.name + "\"");
            const std::string type = r.String(r.Required(pv, at, "type"), PointerTo(at, "type"));
            if (type != "trigger" && type != "bool")
                r.Fail(PointerTo(at, "type"), "expected \"trigger\" or \"bool\"");
            p.trigger = type == "trigger";
            if (auto d = pv.find("default"); d != pv.end()) {
                if (p.trigger) r.Fail(PointerTo(at, "default"), "a trigger has no default");
                p.defaultValue = r.Bool(*d, PointerTo(at, "default"));
            }
            c->parameters.push_back(std::move(p));
        }
    }

    const json& states = r.Array(r.Required(doc, "", "states"), "/states");
    if (states.empty()) r.Fail("/states", "expected at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = PointerTo("/states", i);
        AnimState s = ReadState(r, states[i], at, *c);
        if (c->FindState(s.name) >= 0)
            r.Fail(PointerTo(at, "name"), "a second state named \"" + s.name + "\"");
        c->states.push_back(std::move(s));
    }

    if (auto it = doc.find("defaultState"); it != doc.end())
        c->defaultState = StateRef(r, *c, *it, "/defaultState", false);

    if (auto it = doc.find("transitions"); it != doc.end()) {
        r.Array(*it, "/transitions");
        for (size_t i = 0; i < it->size(); ++i)
            c->transitions.push_back(ReadTransition(r, (*it)[i], PointerTo("/transitions", i), *c));
        // Transitions from any state are tried before those of the current one.
        std::stable_partition(c->transitions.begin(), c->transitions.end(),
                              [](const AnimTransition& t) { return t.from < 0; });
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Load(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end() && it->second) return it->second;
    const std::string relative = "anim/" + name + ".json";
    const std::string file = AssetFileName(relative);
    std::string text;
    if (!Assets::Read(relative, text)) throw DataError(file, "", "file not found");
    auto c = AnimatorController::Parse(text, file);
    cache_[name] = c;
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Get(const std::string& name) {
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
