/*
 * Checks when coroutines and calls delayed by name resume, mostly by frame number. Small
 * behaviours hold the routines and record each resume from Engine::Current(). Each test builds its
 * own Engine, starts work on those behaviours, advances it with StepFrame and compares what was
 * recorded. The frame count starts at 0 and runs on through a test, so later expectations build on
 * the frames already stepped. Endings are checked with RunningRoutineCount() or by stepping on to
 * see that nothing more is recorded.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace pg::test {
namespace {

// Runs a routine given at construction and notes when it resumes.
class Waiter : public Behaviour {
  public:
    std::vector<double> resumedAt;
    std::vector<uint64_t> resumedFrame;
    bool finished = false;

    // Every routine of one Waiter writes to the same lists, so nested routines show up as one
    // merged sequence.
    void Note() {
        resumedAt.push_back(Engine::Current().time.time);
        resumedFrame.push_back(Engine::Current().time.frameCount);
    }
    // The second wait begins in the frame where the first ended, so the two resumes fall at N and
    // 2N frames.
    Routine GameSeconds(float s) {
        co_await WaitForSeconds{s};
        Note();
        co_await WaitForSeconds{s};
        Note();
        finished = true;
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        Note();
        finished = true;
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            Note();
        }
        finished = true;
    }
    Routine Inner() {
        co_await NextFrame{};
        Note();
    }
    // The second Inner starts in the frame the first one ends and then waits for the next, so
    // Outer takes two frames in all.
    Routine Outer() {
        co_await Inner();
        co_await Inner();
        finished = true;
    }
    // A child that never waits hands back at once; one that waits inside
    // its own child resumes both parents when it ends.
    Routine Quick() {
        Note();
        co_return;
    }
    Routine Middle() {
        co_await Quick();
        co_await Inner();
        Note();
    }
    Routine Deep() {
        co_await Middle();
        co_await Quick();
        finished = true;
    }
};

// With 0.02 s frames, one game second takes 50 / timeScale frames: 50 at scale 1, 100 at scale
// 0.5.
struct ScaleCase {
    float timeScale;
    int framesForOneSecond;  // at 50 frames per real second; -1: never
};

class RoutineScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineScaleTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    const ScaleCase c = GetParam();
    Engine e;
    auto* game = e.CreateObject("g")->AddComponent<Waiter>();
    auto* real = e.CreateObject("r")->AddComponent<Waiter>();
    e.time.timeScale = c.timeScale;
    game->StartCoroutine(game->GameSeconds(1));
    real->StartCoroutine(real->RealSeconds(1));
    // The cap ends the loop at scale 0, where the game routine cannot finish. Scale 0.5 needs 200
    // frames for its two waits, and even the shortest run, 100 frames at scale 1, is long enough
    // for the real-time wait to end at frame 50.
    for (int i = 0; i < 400 && !game->finished; ++i) StepFrame(e, 0.02);
    if (c.framesForOneSecond < 0) {
        EXPECT_TRUE(game->resumedFrame.empty());
    } else {
        ASSERT_EQ(game->resumedFrame.size(), 2u);
        EXPECT_EQ(game->resumedFrame[0], static_cast<uint64_t>(c.framesForOneSecond));
        EXPECT_EQ(game->resumedFrame[1], static_cast<uint64_t>(2 * c.framesForOneSecond));
    }
    ASSERT_EQ(real->resumedFrame.size(), 1u);
    EXPECT_EQ(real->resumedFrame[0], 50u);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1, 50}, ScaleCase{0.5f, 100},
                                           ScaleCase{0, -1}));

TEST(Routine, TimeScaleZeroFreezesPhysicsSteps) {
    Engine e;
    // The log is a static shared by all tests in the program, so entries from earlier ones must go
    // first.
    test::CallLog().clear();
    e.CreateObject("a")->AddComponent<Recorder>();
    e.time.timeScale = 0;
    for (int i = 0; i < 10; ++i) StepFrame(e, 0.02);
    int fixed = 0;
    for (auto& s : CallLog()) fixed += s == "r:FixedUpdate";
    EXPECT_EQ(fixed, 0);
    EXPECT_DOUBLE_EQ(e.time.time, 0);
    e.time.timeScale = 1;
    StepFrame(e, 0.02);
    fixed = 0;
    for (auto& s : CallLog()) fixed += s == "r:FixedUpdate";
    // The count covers the whole log, frozen frames included. Exactly 1 shows that the 0.2 s spent
    // at scale 0 was not saved up and caught up as ten extra steps.
    EXPECT_EQ(fixed, 1);
}

TEST(Routine, NextFrameResumesOncePerFrameAndNestedRoutinesChain) {
    Engine e;
    auto* w = e.CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Frames(3));
    EXPECT_TRUE(w->resumedFrame.empty());  // started at frame 0, waits for the next
    for (int i = 0; i < 5; ++i) StepFrame(e);
    EXPECT_EQ(w->resumedFrame, (std::vector<uint64_t>{1, 2, 3}));

    auto* n = e.CreateObject("n")->AddComponent<Waiter>();
    n->StartCoroutine(n->Outer());
    for (int i = 0; i < 3; ++i) StepFrame(e);
    EXPECT_TRUE(n->finished);
    // Five frames have passed when Outer starts, so its two Inner waits end in frames 6 and 7; the
    // third step, frame 8, adds nothing.
    EXPECT_EQ(n->resumedFrame, (std::vector<uint64_t>{6, 7}));
    EXPECT_EQ(e.RunningRoutineCount(), 0u);

    auto* d = e.CreateObject("d")->AddComponent<Waiter>();
    d->StartCoroutine(d->Deep());
    EXPECT_EQ(d->resumedFrame, (std::vector<uint64_t>{8}));  // Quick ran inside the start
    EXPECT_FALSE(d->finished);
    StepFrame(e);
    EXPECT_TRUE(d->finished);
    // Inner, Middle after it and the second Quick, all in the frame Inner woke.
    EXPECT_EQ(d->resumedFrame, (std::vector<uint64_t>{8, 9, 9, 9}));
    EXPECT_EQ(e.RunningRoutineCount(), 0u);
}

TEST(Routine, DeactivatingAnAncestorEndsRoutinesAndReactivatingDoesNotRestart) {
    Engine e;
    GameObject* root = e.CreateObject("root");
    auto* w = e.CreateObject("w", &root->transform)->AddComponent<Waiter>();
    w->StartCoroutine(w->Frames(100));
    StepFrame(e);
    EXPECT_EQ(w->resumedFrame.size(), 1u);
    root->SetActive(false);
    // The routine belongs to the child, yet switching off the parent ends it at once, before
    // another frame is stepped.
    EXPECT_EQ(e.RunningRoutineCount(), 0u);
    root->SetActive(true);
    for (int i = 0; i < 3; ++i) StepFrame(e);
    EXPECT_EQ(w->resumedFrame.size(), 1u);
}

// A routine that deactivates its own object while running must end safely.
class SelfStopper : public Behaviour {
  public:
    int after = 0;
    Routine Run() {
        co_await NextFrame{};
        gameObject()->SetActive(false);
        ++after;  // still runs: the frame is freed only once it suspends
        co_await NextFrame{};
        ++after;
    }
};

TEST(Routine, RoutineThatDeactivatesItsOwnObject) {
    Engine e;
    auto* s = e.CreateObject("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    for (int i = 0; i < 4; ++i) StepFrame(e);
    // 0 would mean the routine was cut off inside SetActive, 2 that it resumed again after its
    // object left play.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(e.RunningRoutineCount(), 0u);
}

class Invoker : public Behaviour {
  public:
    std::vector<uint64_t> calls;
    void Ping() { calls.push_back(Engine::Current().time.frameCount); }
    // Invoke, IsInvoking and CancelInvoke refer to the method by the string registered here.
    void Methods(MethodTable& m) override { m.Add("Ping", &Invoker::Ping); }
};

TEST(Routine, DelayedCallsByName) {
    Engine e;
    auto* inv = e.CreateObject("i")->AddComponent<Invoker>();
    inv->Invoke("Ping", 0.1f);
    inv->InvokeRepeating("Ping", 0.2f, 0.2f);
    EXPECT_TRUE(inv->IsInvoking("Ping"));
    for (int i = 0; i < 30; ++i) StepFrame(e, 0.02);  // 0.6 s
    // The single call comes at 0.1 s, frame 5; the repeating one first at 0.2 s, frame 10, then
    // every 10 frames.
    EXPECT_EQ(inv->calls, (std::vector<uint64_t>{5, 10, 20, 30}));
    inv->CancelInvoke("Ping");
    EXPECT_FALSE(inv->IsInvoking("Ping"));
    for (int i = 0; i < 20; ++i) StepFrame(e, 0.02);
    // The 20 extra frames cover 0.4 s, enough for two more repeats at frames 40 and 50 had the
    // cancel not worked.
    EXPECT_EQ(inv->calls.size(), 4u);
    inv->Invoke("NoSuchMethod", 0);  // logged, not fatal
}

TEST(Routine, WaitForFixedUpdateResumesAfterAPhysicsStep) {
    Engine e;
    struct Fixed : Behaviour {
        std::vector<double> at;
        Routine Run() {
            for (int i = 0; i < 3; ++i) {
                co_await WaitForFixedUpdate{};
                at.push_back(Engine::Current().time.fixedTime);
            }
        }
    };
    auto* f = e.CreateObject("f")->AddComponent<Fixed>();
    f->StartCoroutine(f->Run());
    // Each resume reaches its next wait in time for the following step, so all three waits end
    // within this one frame, at fixed times 0.02, 0.04 and 0.06.
    StepFrame(e, 0.06);  // three physics steps in one frame
    ASSERT_EQ(f->at.size(), 3u);
    EXPECT_NEAR(f->at[0], 0.02, 1e-9);
    EXPECT_NEAR(f->at[2], 0.06, 1e-9);
}

}  // namespace
}  // namespace pg::test
