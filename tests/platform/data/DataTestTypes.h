/*
 * Gives the data tests behaviours whose fields and methods a scene file can set and name.
 * RegisterDataTestTypes must run before a load, since it ties the type names used in JSON to these
 * classes. Fields then hands the visitor each member under its key, and Methods lists what a
 * MethodCall may name. Probe notes its waking in the WakeLog all tests share, so what it holds
 * depends on what was loaded before.
 */
#pragma once
// Small behaviours for the data tests: between them they have a field of
// every kind the loader reads, and they record when they wake.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace pg::datatest {

// What woke, in order, with what its target was at that moment.
inline std::vector<std::string>& WakeLog() {
    // Being local to an inline function, this is one log for the whole program, however many files
    // include the header.
    static std::vector<std::string> log;
    return log;
}

class Label : public Behaviour {
  public:
    std::string text;
    void Fields(FieldVisitor& v) override { v("text", text); }
    void Methods(MethodTable& m) override { m.Add("SetText", &Label::SetText); }
    void SetText(const std::string& s) { text = s; }
};

class Counter : public Behaviour {
  public:
    int hits = 0;
    void Fields(FieldVisitor& v) override { v("hits", hits); }
    void Methods(MethodTable& m) override {
        m.Add("Add", &Counter::Add);
        m.Add("Bump", &Counter::Bump);
    }
    void Add(int n) { hits += n; }
    void Bump() { ++hits; }
};

// Read from JSON as a number, not a name: 2 selects Fast, while the string "Fast" is refused with
// "expected an integer".
enum class Mode : int32_t { Off, Slow, Fast };

// A plain struct, not a component, so its Fields is not virtual.
struct Wave {
    int count = 0;
    float delay = 0;
    Ref<GameObject> spawn;
    void Fields(FieldVisitor& v) {
        v("count", count);
        v("delay", delay);
        v("spawn", spawn);
    }
};

class Probe : public Behaviour {
  public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string text;
    glm::vec2 offset{0};
    glm::vec3 dir{0};
    glm::vec4 colour{0};
    Mode mode = Mode::Off;
    std::vector<float> weights;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Label> label;
    std::vector<Ref<GameObject>> prefabs;
    MethodCall onClick;
    std::vector<Wave> waves;
    Wave first;

    void Fields(FieldVisitor& v) override {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("speed", speed);
        v("precise", precise);
        v("text", text);
        v("offset", offset);
        v("dir", dir);
        v("colour", colour);
        v("mode", mode);
        v("weights", weights);
        v("target", target);
        v("peer", peer);
        v("label", label);
        v("prefabs", prefabs);
        v("onClick", onClick);
        v("waves", waves);
        v("first", first);
    }
    void Awake() override {
        // Gives "P>T" for a Probe on P whose target is T, and "P>-" when the target is null.
        WakeLog().push_back(gameObject()->name + ">" + (target ? target->name : "-"));
    }
};

class Spawner : public Behaviour {
  public:
    Ref<GameObject> prefab;
    Ref<GameObject> muzzle;
    Ref<Label> display;
    void Fields(FieldVisitor& v) override {
        v("prefab", prefab);
        v("muzzle", muzzle);
        v("display", display);
    }
};

// These strings are also what a reference names after its colon, as in "/P/Kid:Label".
inline void RegisterDataTestTypes() {
    Types::Register<Label>("Label");
    Types::Register<Counter>("Counter");
    Types::Register<Probe>("Probe");
    Types::Register<Spawner>("Spawner");
}

}  // namespace pg::datatest
