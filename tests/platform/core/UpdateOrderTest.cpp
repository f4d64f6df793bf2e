// The update steps call behaviours in the order the engine lists objects
// (creation order), then component order, whatever happens to them in play:
// recycling, components added later, and handlers that switch others on or
// off in the middle of a step.
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"

namespace pg::test {
namespace {

std::vector<std::string> Take() {
    auto out = CallLog();
    CallLog().clear();
    return out;
}

using Log = std::vector<std::string>;

// Notes its Update, then runs what the test gave it, once.
class Actor : public Behaviour {
  public:
    std::string label;
    std::function<void()> once;
    void Update() override {
        CallLog().push_back(label + ":Update");
        if (auto f = std::move(once)) {
            once = nullptr;
            f();
        }
    }
};

// Only a FixedUpdate, which it notes.
class Stepper : public Behaviour {
  public:
    std::string label;
    void FixedUpdate() override { CallLog().push_back(label + ":FixedUpdate"); }
};

class Quiet : public Behaviour {};

Actor* AddActor(GameObject* g, std::string label) {
    auto* a = g->AddComponent<Actor>();
    a->label = std::move(label);
    return a;
}

TEST(UpdateOrder, KnowsWhichTypesHaveWhichHandler) {
    struct Case {
        const TypeInfo& type;
        bool update, fixedUpdate;
    } cases[] = {
        {TypeOf<Actor>(), true, false},
        {TypeOf<Stepper>(), false, true},
        {TypeOf<Quiet>(), false, false},
        {TypeOf<Recorder>(), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.hasUpdate, c.update) << Types::ReadableName(c.type);
        EXPECT_EQ(c.type.hasFixedUpdate, c.fixedUpdate) << Types::ReadableName(c.type);
    }
}

TEST(UpdateOrder, CreationOrderThenComponentOrder) {
    CallLog().clear();
    Engine e;
    GameObject* first = e.CreateObject("first");
    GameObject* second = e.CreateObject("second");
    // Started in a later frame and added after the second object's, yet
    // the first object's components come first.
    AddActor(second, "s0");
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"s0:Update"}));
    AddActor(first, "f0");
    first->AddComponent<Quiet>();
    AddActor(first, "f2");
    AddActor(second, "s1");
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"f0:Update", "f2:Update", "s0:Update", "s1:Update"}));

    // A pooled object keeps its place when it comes back: before any object
    // made after it.
    GameObject* proto = e.CreateDormant("proto", nullptr, true);
    AddActor(proto, "p");
    GameObject* pooled = Spawn(proto);
    GameObject* later = e.CreateObject("later");
    AddActor(later, "l");
    StepFrame(e);
    Take();
    Recycle(pooled);
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"f0:Update", "f2:Update", "s0:Update", "s1:Update", "l:Update"}));
    EXPECT_EQ(Spawn(proto), pooled);
    StepFrame(e);
    EXPECT_EQ(Take(),
              (Log{"f0:Update", "f2:Update", "s0:Update", "s1:Update", "p:Update", "l:Update"}));
}

// Object a's Update changes the others; b lies before a, c and d after it.
TEST(UpdateOrder, ChangesDuringTheStepCountFromTheEntryBeingCalled) {
    struct Case {
        const char* what;
        std::function<void(GameObject* b, GameObject* c, GameObject* d)> act;
        Log thisFrame, nextFrame;
    } cases[] = {
        {"one after it switched off is skipped",
         [](auto*, auto* c, auto*) { c->SetActive(false); },
         {"b:Update", "a:Update", "d:Update"},
         {"b:Update", "a:Update", "d:Update"}},
        {"one after it switched back on is called",
         [](auto*, auto* c, auto*) { c->SetActive(true); },
         {"a:Update", "c:Update", "d:Update"},
         {"a:Update", "c:Update", "d:Update"}},
        {"one before it switched back on waits for the next step",
         [](auto* b, auto*, auto*) { b->SetActive(true); },
         {"a:Update", "d:Update"},
         {"b:Update", "a:Update", "d:Update"}},
        {"one after it destroyed is skipped",
         [](auto*, auto*, auto* d) { Destroy(d); },
         {"b:Update", "a:Update", "c:Update"},
         {"b:Update", "a:Update", "c:Update"}},
        {"a behaviour disabled and enabled again is called once",
         [](GameObject*, GameObject*, GameObject* d) {
             auto* actor = d->GetComponent<Actor>();
             actor->SetEnabled(false);
             actor->SetEnabled(true);
         },
         {"b:Update", "a:Update", "c:Update", "d:Update"},
         {"b:Update", "a:Update", "c:Update", "d:Update"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CallLog().clear();
        Engine e;
        GameObject* b = e.CreateObject("b");
        GameObject* a = e.CreateObject("a");
        GameObject* c = e.CreateObject("c");
        GameObject* d = e.CreateObject("d");
        AddActor(b, "b");
        Actor* actor = AddActor(a, "a");
        AddActor(c, "c");
        AddActor(d, "d");
        StepFrame(e);
        // b and c start off for the cases that switch them back on.
        const bool on = std::string(k.what).find("back on") == std::string::npos;
        b->SetActive(on);
        c->SetActive(on);
        StepFrame(e);
        Take();
        actor->once = [&] { k.act(b, c, d); };
        StepFrame(e);
        EXPECT_EQ(Take(), k.thisFrame);
        StepFrame(e);
        EXPECT_EQ(Take(), k.nextFrame);
    }
}

TEST(UpdateOrder, FixedStepsCallOnlyFixedUpdates) {
    CallLog().clear();
    Engine e;
    GameObject* g = e.CreateObject("g");
    AddActor(g, "a");
    g->AddComponent<Stepper>()->label = "s";
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), (Log{"s:FixedUpdate", "a:Update"}));
    StepFrame(e, 0.04);
    EXPECT_EQ(Take(), (Log{"s:FixedUpdate", "s:FixedUpdate", "a:Update"}));
}

// A scene loaded from inside an update frees every object of the old one
// while the step is under way; the step ends without touching them.
TEST(UpdateOrder, ASceneLoadedInsideAnUpdateEndsTheStepSafely) {
    CallLog().clear();
    Engine e;
    e.scenes.builder = [](Engine& eng, const std::string&) {
        GameObject* g = eng.CreateDormant("fresh", nullptr, false);
        AddActor(g, "fresh");
        return std::vector<GameObject*>{g};
    };
    GameObject* a = e.CreateObject("a");
    Actor* actor = AddActor(a, "a");
    AddActor(e.CreateObject("b"), "b");
    StepFrame(e);
    Take();
    actor->once = [&e] { e.scenes.LoadNow("Next"); };
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"a:Update"}));
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"fresh:Update"}));
}

}  // namespace
}  // namespace pg::test
