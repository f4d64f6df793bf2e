// Arbitrary bytes as a scene file, loaded into a fresh engine. A bad file
// must end in a DataError and nothing else: no crash, no leak, no undefined
// behaviour, nothing of the failed scene left in play. A good one is woken,
// run for a frame and copied, so its resolved references get exercised too.
// Templates come from the data tests' fixtures (self references, templates
// inside templates, a cycle, broken files).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace {

using namespace pg;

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
        m.Add("Scale", &Counter::Scale);
    }
    void Add(int n) { hits = n; }
    void Scale(float f) { hits = static_cast<int>(f > 0 && f < 1000 ? f : 0); }
};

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

// A field of every kind the loader reads, with the names the fixture
// templates use.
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
    int32_t mode = 0;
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
    // Touches what the references lead to, so a bad one shows up under ASan.
    void Start() override {
        onClick.Invoke();
        if (target) touched += target->name.size();
        if (peer) peer->count += 1;
        if (label) touched += label->text.size();
    }
    size_t touched = 0;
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Types::Register<Label>("Label");
    Types::Register<Counter>("Counter");
    Types::Register<Probe>("Probe");
    Types::Register<Spawner>("Spawner");
    Assets::SetRoots({PG_FUZZ_ASSETS});
    DeviceLog().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    std::vector<GameObject*> roots;
    try {
        roots = LoadObjectsFromString(engine, text, "fuzz.json");
    } catch (const DataError&) {
        for (const auto& o : engine.Objects())
            if (!o->IsDestroyed() || o->activeInHierarchy()) __builtin_trap();
        return 0;
    }
    engine.BeginFrame(0.02);
    engine.RunStarts();
    engine.BeginFrame(0.02);
    engine.RunStarts();
    engine.RunUpdates();
    if (!roots.empty()) engine.Instantiate(*roots.front());
    engine.EndFrame();
    return 0;
}
