// Parameters, transitions and the life of an animator's playback.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/core/Pool.h"
#include "platform/render/SpriteRenderer.h"

namespace pg::test {
namespace {

// Idle -> Walk while "moving"; any -> Hit on "hit"; Hit back to Idle at the
// end of its 0.5 s clip; "go" moves Walk -> Run and Run -> Idle.
const char* kLocomotion = R"({
    // parameters with their defaults
    "parameters": [
        {"name": "moving", "type": "bool"},
        {"name": "grounded", "type": "bool", "default": true},
        {"name": "hit", "type": "trigger"},
        {"name": "go", "type": "trigger"}
    ],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "loop": true, "clip": {"length": 1}},
        {"name": "Walk", "loop": true, "clip": {"length": 1}},
        {"name": "Run", "loop": true, "clip": {"length": 1}},
        {"name": "Hit", "clip": {"length": 0.5}}
    ],
    "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"bool": "moving", "value": true}, {"bool": "grounded", "value": true}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"bool": "moving", "value": false}]},
        {"from": "Walk", "to": "Run", "conditions": [{"trigger": "go"}]},
        {"from": "Run", "to": "Idle", "conditions": [{"trigger": "go"}]},
        {"from": "Hit", "to": "Idle", "exitTime": 1},
        {"from": "any", "to": "Hit", "conditions": [{"trigger": "hit"}]}
    ]
})";

// Gives the tests an animator already in Idle on the locomotion controller. Most tests call
// Advance directly for exact steps; those about enabling and time scale go through StepFrame, so
// that the engine drives it.
struct AnimatorStateTest : AnimFixture {
    Animator* anim = nullptr;
    void SetUp() override {
        // The base has to run first: it empties and creates the scratch folder the controller is
        // written to. The JSON contains a // line, so the parser must accept comments.
        AnimFixture::SetUp();
        WriteController("loco", kLocomotion);
        anim = Animate(Object(), "loco");
    }
};

// Moves both bools away from their defaults, leaves Idle and raises a trigger, so that Rebind has
// something of each kind to undo.
TEST_F(AnimatorStateTest, ParametersStartAtTheirDefaultsAndRebindRestoresThem) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(anim->GetBool("moving"));
    EXPECT_TRUE(anim->GetBool("grounded"));
    anim->SetBool("grounded", false);
    anim->SetBool("moving", true);
    EXPECT_TRUE(anim->GetBool("moving"));
    EXPECT_FALSE(anim->GetBool("grounded"));
    EXPECT_FALSE(anim->GetBool("nonsense"));  // unknown names read false
    // Idle -> Walk needs both bools, so grounded goes back to true before the step.
    anim->SetBool("grounded", true);
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsInState("Walk"));

    anim->SetTrigger("go");
    anim->Rebind();
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(anim->GetBool("moving"));
    EXPECT_TRUE(anim->GetBool("grounded"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    anim->SetBool("moving", true);
    // Two steps on purpose: the first goes from Idle to Walk, and a surviving "go" would move on
    // to Run in the second.
    anim->Advance(0.1f);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Walk")) << "the trigger set before Rebind must be gone";
}

TEST_F(AnimatorStateTest, BoolConditionsMustAllHoldAndAreReadEveryFrame) {
    anim->SetBool("grounded", false);
    anim->SetBool("moving", true);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));  // only one of two conditions
    anim->SetBool("grounded", true);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Walk"));
    // Time moves on before transitions are tried, and the new state starts at 0. The 0.1 s of this
    // step was spent in Idle and is not carried over.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);  // a state starts at its beginning
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Walk"));  // bools are not consumed
    anim->SetBool("moving", false);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

// Walk -> Run and Run -> Idle wait for the same trigger, so one that was not used up would show as
// a return to Idle on a following step.
TEST_F(AnimatorStateTest, ATriggerIsConsumedByTheTransitionItFires) {
    anim->SetBool("moving", true);
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsInState("Walk"));
    anim->SetTrigger("go");
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run"));
    // Run -> Idle needs the same trigger: it was used up on the way in.
    for (int i = 0; i < 5; ++i) anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run"));
    anim->SetTrigger("go");
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorStateTest, ATriggerNoTransitionCanTakeWaitsAndResetTriggerDropsIt) {
    anim->SetTrigger("go");  // Idle has no "go" transition
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetBool("moving", true);
    // Both "moving" and the waiting "go" could lead onward, but one Advance takes one transition:
    // this step ends in Walk, the next in Run.
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsInState("Walk"));
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run")) << "the waiting trigger fires as soon as it can";

    // "moving" is still true, so Walk has no way back to Idle, and staying in Walk shows that the
    // reset trigger is gone.
    anim->Play("Walk");
    anim->SetTrigger("go");
    anim->ResetTrigger("go");
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Walk"));
}

// SetSwitch lets a caller drive a parameter without knowing its type. For a bool it stores the
// value; for a trigger true raises it and false takes a pending one back.
TEST_F(AnimatorStateTest, ASwitchSetsABoolOrRaisesAndDropsATriggerAsDeclared) {
    anim->SetSwitch("moving", true);  // a bool: held
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->GetBool("moving"));
    ASSERT_TRUE(anim->IsInState("Walk"));
    anim->SetSwitch("go", true);  // a trigger: fires once
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run"));
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run")) << "used up by its transition";
    anim->SetSwitch("go", true);
    anim->SetSwitch("go", false);  // dropped before it could fire
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Run"));
    // Run has no transition on "moving", so the bool is read back directly here.
    anim->SetSwitch("moving", false);
    EXPECT_FALSE(anim->GetBool("moving"));
}

// Hit -> Idle has an exit time and no conditions, so the clip's progress alone decides when it
// leaves.
TEST_F(AnimatorStateTest, ExitTimeLeavesWhenTheClipReachesIt) {
    anim->SetTrigger("hit");
    // A zero step enters Hit at time 0 without using up any of its clip, which keeps the sums
    // below exact.
    anim->Advance(0);
    ASSERT_TRUE(anim->IsInState("Hit"));
    struct Step {
        float dt;
        const char* state;
    };
    // 0.5 s clip, exit at normalized 1.
    for (const Step& s : {Step{0.25f, "Hit"}, Step{0.125f, "Hit"}, Step{0.125f, "Idle"}}) {
        anim->Advance(s.dt);
        EXPECT_TRUE(anim->IsInState(s.state))
            << "after +" << s.dt << " in " << anim->GetCurrentStateName();
    }
}

// Reaches Hit from Run, which has no transition of its own to it, then raises the trigger again
// while Hit is playing.
TEST_F(AnimatorStateTest, AnyStateTransitionsLeaveEveryStateButDoNotReenterTheirTarget) {
    anim->SetBool("moving", true);
    anim->Advance(0.1f);
    anim->SetTrigger("go");
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsInState("Run"));
    anim->SetTrigger("hit");
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsInState("Hit"));
    anim->Advance(0.25f);
    anim->SetTrigger("hit");  // Hit -> Hit is not allowed here
    // Played time is 0.25 + 0.125 = 0.375 s of 0.5 s, or 0.75 normalized. That stays short of the
    // exit at 1, and a restart would read 0 instead.
    anim->Advance(0.125f);
    EXPECT_TRUE(anim->IsInState("Hit"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f) << "the state must not have restarted";
}

// The any-state transition comes last in the file, after Idle -> Walk, so its win is due to its
// kind and not to its place in the list.
TEST_F(AnimatorStateTest, AnyStateTransitionsAreTriedFirst) {
    anim->SetBool("moving", true);  // Idle -> Walk would also hold
    anim->SetTrigger("hit");
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Hit"));
}

// Disabling the component and deactivating the object are tried in turn; neither may rewind the
// state or let time pass.
TEST_F(AnimatorStateTest, DisabledItHoldsItsStateAndGoesOnWhenEnabledAgain) {
    anim->SetTrigger("hit");
    StepFrame(engine, 0.1);
    ASSERT_TRUE(anim->IsInState("Hit"));
    StepFrame(engine, 0.1);
    const float t = anim->normalizedTime();
    anim->SetEnabled(false);
    // These ten frames make 1 s, twice the length of Hit. Had the animator kept running it would
    // be back in Idle.
    for (int i = 0; i < 10; ++i) StepFrame(engine, 0.1);
    anim->SetEnabled(true);
    EXPECT_TRUE(anim->IsInState("Hit"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), t);
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Hit")) << "reactivating the object keeps the state too";
    StepFrame(engine, 0.1);
    EXPECT_GT(anim->normalizedTime(), t);
}

// Two animators on one controller differ in update mode alone. The clip is 1 s long, so normalized
// time reads as seconds, and differences are compared so the starting offset does not matter.
TEST_F(AnimatorStateTest, GameTimeDrivesItUnlessItRunsUnscaled) {
    Animator* menu = Animate(Object("Menu"), "loco");
    menu->updateMode = "unscaled";
    StepFrame(engine, 0.1);
    const float a0 = anim->normalizedTime();
    const float m0 = menu->normalizedTime();
    engine.time.timeScale = 0;
    StepFrame(engine, 0.25);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), a0) << "paused game time";
    EXPECT_NEAR(menu->normalizedTime() - m0, 0.25f, 1e-5f);
    engine.time.timeScale = 1;
    anim->speed = 2;
    // Speed multiplies the scaled delta: 0.25 s * 2 = 0.5. One frame of this size stays within the
    // 1 s loop, so no wrap disturbs the difference.
    StepFrame(engine, 0.25);
    EXPECT_NEAR(anim->normalizedTime() - a0, 0.5f, 1e-5f);
}

TEST_F(AnimatorStateTest, PlayJumpsAndUnknownStatesAreIgnored) {
    // The second argument is a normalized start, so 0.5 means 0.25 s into this 0.5 s clip. The
    // unknown name that follows leaves the current state playing.
    anim->Play("Hit", 0.5f);
    EXPECT_TRUE(anim->IsInState("Hit"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->Play("Nowhere");
    EXPECT_TRUE(anim->IsInState("Hit"));
}

// A template with an animator on a hit flash: each spawn, new or reused from
// the pool, starts in the default state at the default pose with default
// parameters, and shares the one parsed controller.
TEST_F(AnimatorStateTest, PooledAndInstantiatedCopiesStartFresh) {
    // No transition reads "angry"; it is there to show whether a set bool leaks into a copy. Each
    // state has its own colour, so the renderer tells which pose was applied.
    WriteController("flash", R"({
        "parameters": [{"name": "hit", "type": "trigger"}, {"name": "angry", "type": "bool"}],
        "defaultState": "Calm",
        "states": [
            {"name": "Calm", "loop": true, "clip": {"length": 1, "tracks": [{"property": "color", "keys": [{"time": 0, "value": [0.5, 0.5, 0.5, 1]}]}]}},
            {"name": "Flash", "clip": {"tracks": [{"property": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 1, "value": [1, 1, 1, 1]}]}]}}
        ],
        "transitions": [{"from": "any", "to": "Flash", "conditions": [{"trigger": "hit"}]}]
    })");
    GameObject* proto = engine.CreateDormant("Chicken", nullptr, true);
    proto->AddComponent<SpriteRenderer>();
    proto->AddComponent<Animator>()->controller = "flash";

    GameObject* a = Spawn(proto);
    auto* animA = a->GetComponent<Animator>();
    ASSERT_TRUE(animA->IsInState("Calm"));
    animA->SetBool("angry", true);
    animA->SetTrigger("hit");
    // The step enters Flash at its start, so the colour is the first key's pure red with no tween
    // towards white.
    animA->Advance(0.25f);
    ASSERT_TRUE(animA->IsInState("Flash"));
    ASSERT_EQ(a->GetComponent<SpriteRenderer>()->color, glm::vec4(1, 0, 0, 1));

    // A copy of the object mid-flash.
    GameObject* twin = engine.Instantiate(*a);
    auto* animTwin = twin->GetComponent<Animator>();
    EXPECT_TRUE(animTwin->IsInState("Calm"));
    EXPECT_FALSE(animTwin->GetBool("angry"));
    // Pointer equality: the copies use one parsed controller, so playback state has to live in the
    // animator and not in the controller.
    EXPECT_EQ(animTwin->Controller(), animA->Controller());
    animTwin->Advance(0.25f);
    EXPECT_EQ(twin->GetComponent<SpriteRenderer>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1))
        << "its tracks drive its own renderer";
    // The original keeps its red, so the twin's step has not written to the renderer it was copied
    // from.
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->color, glm::vec4(1, 0, 0, 1));

    animA->SetTrigger("hit");  // pending when it goes back to the pool
    Recycle(a);
    GameObject* b = Spawn(proto);
    // Asserted first, since the checks below say nothing about reuse unless this is the recycled
    // instance.
    ASSERT_EQ(b, a) << "the pool hands the same instance back";
    auto* animB = b->GetComponent<Animator>();
    EXPECT_TRUE(animB->IsInState("Calm"));
    EXPECT_FALSE(animB->GetBool("angry"));
    EXPECT_FLOAT_EQ(animB->normalizedTime(), 0);
    // Read before an Advance: without a pose at spawn, the red left from the last use would be
    // visible for a frame.
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1))
        << "the default pose is applied on spawn";
    // One step is enough to expose a leftover trigger, because any -> Flash can be taken from
    // Calm.
    animB->Advance(0.25f);
    EXPECT_TRUE(animB->IsInState("Calm")) << "the trigger must not survive recycling";
}

}  // namespace
}  // namespace pg::test
