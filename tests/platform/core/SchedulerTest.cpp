// The order in which routines and delayed calls run when several are due at
// once, and what stopping one from inside another does. Game code leans on
// both (a wave routine stopping a spawner's, a delayed call cancelling the
// next), so they are pinned here.
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "support/AllocCounter.h"

namespace pg::test {
namespace {

std::vector<std::string> journal;

// Notes its label each time its routine resumes, then does what the test asks.
class Stepper : public Behaviour {
  public:
    std::string label;
    std::function<void(int)> onResume;  // gets the resume count, from 1
    RoutineId id;

    Routine Frames(int n) {
        for (int i = 1; i <= n; ++i) {
            co_await NextFrame{};
            journal.push_back(label);
            if (onResume) onResume(i);
        }
    }
    // Notes its label before its first wait, so a start is seen in the journal.
    Routine Announced() {
        journal.push_back(label + " starts");
        co_await NextFrame{};
        journal.push_back(label);
    }
    void Go(int frames) { id = StartCoroutine(Frames(frames)); }
};

Stepper* MakeStepper(Engine& e, const char* label) {
    auto* s = e.CreateObject(label)->AddComponent<Stepper>();
    s->label = label;
    return s;
}

class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    Engine e;
};

TEST_F(SchedulerTest, RoutinesResumeInTheOrderTheyStartedNotTheOrderOfTheirObjects) {
    Stepper* a = MakeStepper(e, "a");
    Stepper* b = MakeStepper(e, "b");
    Stepper* c = MakeStepper(e, "c");
    c->Go(2);
    a->Go(2);
    b->Go(2);
    StepFrame(e);
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
}

TEST_F(SchedulerTest, ARoutineStartedDuringAResumeRunsAtOnceAndResumesFromTheNextFrame) {
    Stepper* a = MakeStepper(e, "a");
    Stepper* b = MakeStepper(e, "b");
    Stepper* d = MakeStepper(e, "d");
    a->onResume = [d](int i) {
        if (i == 1) d->StartCoroutine(d->Announced());
    };
    a->Go(2);
    b->Go(2);
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "d starts", "b"}));
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "d starts", "b", "a", "b", "d"}));
}

TEST_F(SchedulerTest, StoppingRoutinesWhileOthersResume) {
    // In one frame: a stops b, which has not resumed yet in it; c stops a,
    // which has; d stops itself and runs on to its next wait.
    Stepper* a = MakeStepper(e, "a");
    Stepper* b = MakeStepper(e, "b");
    Stepper* c = MakeStepper(e, "c");
    Stepper* d = MakeStepper(e, "d");
    Stepper* f = MakeStepper(e, "f");
    a->onResume = [b](int) { b->StopCoroutine(b->id); };
    c->onResume = [a](int) { a->StopAllCoroutines(); };
    d->onResume = [d](int) {
        d->StopAllCoroutines();
        journal.push_back("d after its stop");
    };
    for (Stepper* s : {a, b, c, d, f}) s->Go(5);
    EXPECT_EQ(e.RunningRoutineCount(), 5u);
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "d", "d after its stop", "f"}));
    EXPECT_EQ(e.RunningRoutineCount(), 2u);  // c and f
    journal.clear();
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "f"}));
}

TEST_F(SchedulerTest, AnIdStopsOnlyItsOwnRoutineOfItsOwnOwner) {
    Stepper* a = MakeStepper(e, "a");
    Stepper* b = MakeStepper(e, "b");
    a->Go(3);
    const RoutineId first = a->id;
    a->Go(3);  // a second routine on the same behaviour
    b->Go(3);
    b->StopCoroutine(first);  // not b's: ignored
    a->StopCoroutine(RoutineId{});
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a", "b"}));
    a->StopCoroutine(first);
    StepFrame(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a", "b", "a", "b"}));
    EXPECT_EQ(e.RunningRoutineCount(), 2u);
}

// Delayed calls note their names; some act on the others.
class Caller : public Behaviour {
  public:
    void Early() { journal.push_back("Early"); }
    void Late() { journal.push_back("Late"); }
    void CancelLate() {
        journal.push_back("CancelLate");
        CancelInvoke("Late");
    }
    void CallEarlyNow() {
        journal.push_back("CallEarlyNow");
        Invoke("Early", 0);
    }
    void Methods(MethodTable& m) override {
        m.Add("Early", &Caller::Early);
        m.Add("Late", &Caller::Late);
        m.Add("CancelLate", &Caller::CancelLate);
        m.Add("CallEarlyNow", &Caller::CallEarlyNow);
    }
};

TEST_F(SchedulerTest, CallsDueTogetherRunInTheOrderTheyWereMade) {
    auto* c = e.CreateObject("c")->AddComponent<Caller>();
    c->Invoke("Late", 0.08f);
    c->Invoke("Early", 0.02f);
    StepFrame(e, 0.1);  // both due in one pass
    EXPECT_EQ(journal, (std::vector<std::string>{"Late", "Early"}));
}

TEST_F(SchedulerTest, ACallCanCancelOneDueInTheSamePassAndOneItMakesWaitsForTheNext) {
    auto* c = e.CreateObject("c")->AddComponent<Caller>();
    auto* other = e.CreateObject("other")->AddComponent<Caller>();
    c->Invoke("CancelLate", 0.02f);
    c->Invoke("Late", 0.02f);
    other->Invoke("Late", 0.02f);  // another behaviour's: not cancelled
    c->Invoke("CallEarlyNow", 0.02f);
    StepFrame(e, 0.05);
    EXPECT_EQ(journal, (std::vector<std::string>{"CancelLate", "Late", "CallEarlyNow"}));
    EXPECT_TRUE(c->IsInvoking("Early"));
    EXPECT_FALSE(c->IsInvoking("Late"));
    StepFrame(e, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"CancelLate", "Late", "CallEarlyNow", "Early"}));
    EXPECT_FALSE(c->IsInvoking("Early"));
}

TEST_F(SchedulerTest, ACallDueWhileItsObjectIsOutOfPlayIsSpentUnmadeARepeatingOneGoesOn) {
    GameObject* g = e.CreateObject("c");
    auto* c = g->AddComponent<Caller>();
    c->Invoke("Early", 0.02f);
    c->InvokeRepeating("Late", 0.02f, 0.04f);
    g->SetActive(false);
    StepFrame(e, 0.02);  // both due: neither is made
    g->SetActive(true);
    EXPECT_FALSE(c->IsInvoking("Early"));
    EXPECT_TRUE(c->IsInvoking("Late"));
    StepFrame(e, 0.02);
    EXPECT_TRUE(journal.empty());
    StepFrame(e, 0.02);  // t = 0.06: the repeat
    EXPECT_EQ(journal, (std::vector<std::string>{"Late"}));
}

TEST_F(SchedulerTest, DestroyingAnObjectEndsItsRoutinesAndCalls) {
    Stepper* a = MakeStepper(e, "a");
    Stepper* b = MakeStepper(e, "b");
    auto* c = b->gameObject()->AddComponent<Caller>();
    c->InvokeRepeating("Early", 0.02f, 0.02f);
    // A handle, since b is gone by a's next resume.
    a->onResume = [target = Ref<GameObject>(b->gameObject())](int) {
        if (target) Destroy(target.Get());
    };
    a->Go(3);
    b->Go(3);
    StepFrame(e, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    StepFrame(e, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(e.RunningRoutineCount(), 1u);
}

// Starts a short routine and a delayed call every frame, as a busy level's
// bullets and effects do.
class Churner : public Behaviour {
  public:
    int ticks = 0;
    void Tick() { ++ticks; }
    void Methods(MethodTable& m) override { m.Add("Tick", &Churner::Tick); }
    Routine Blink() {
        co_await NextFrame{};
        ++ticks;
        co_await WaitForSeconds{0.05f};
        ++ticks;
    }
    void Update() override {
        StartCoroutine(Blink());
        Invoke("Tick", 0.03f);
    }
};

TEST_F(SchedulerTest, SteadyRoutinesAndCallsAllocateNothing) {
    std::vector<Churner*> churners;
    for (int i = 0; i < 100; ++i) churners.push_back(e.CreateObject("c")->AddComponent<Churner>());
    for (int i = 0; i < 30; ++i) StepFrame(e, 0.02);
    const int64_t before = HeapAllocations();
    for (int i = 0; i < 100; ++i) StepFrame(e, 0.02);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_GT(churners[0]->ticks, 200);
}

}  // namespace
}  // namespace pg::test
