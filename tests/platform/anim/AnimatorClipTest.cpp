// What a clip does to its objects over time: tracks and events.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/core/Pool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pg::test {
namespace {

using AnimatorTracks = AnimFixture;

// Samples four tracks with different easings at chosen times. A key's easing shapes the segment
// that starts at that key, so the easeIn on the key at 1 s bends the move from 1 to 2 s, and the
// step on the key at 2 s holds that value until 3 s.
TEST_F(AnimatorTracks, TracksTweenTheirPropertiesWithTheKeysEasing) {
    WriteController("tween", R"({
        "states": [{"name": "Go", "clip": {"tracks": [
            {"property": "position", "keys": [
                {"time": 0, "value": [0, 0]}, {"time": 1, "value": [4, -2], "easing": "easeIn"},
                {"time": 2, "value": [8, -2], "easing": "step"}, {"time": 3, "value": [0, 0]}]},
            {"path": "Body", "property": "rotation", "keys": [
                {"time": 0, "value": 0, "easing": "easeOut"}, {"time": 2, "value": 90}]},
            {"path": "Body", "property": "scale", "keys": [
                {"time": 0, "value": 1, "easing": "easeInOut"}, {"time": 2, "value": 3}]},
            {"path": "Body/Sprite", "property": "color", "keys": [
                {"time": 0, "value": [1, 0, 0, 1]}, {"time": 2, "value": [0, 0, 1, 0.5]}]}
        ]}}]
    })");
    GameObject* g = Object();
    // Non-zero z values on position and scale would show a track that writes a default z along
    // with x and y.
    g->transform.localPosition.z = 7;  // a 2D track leaves z alone
    GameObject* body = engine.CreateObject("Body", &g->transform);
    body->transform.localScale.z = 5;
    GameObject* sprite = engine.CreateObject("Sprite", &body->transform);
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    // The children and the renderer exist before this call because its Rebind applies the first
    // pose, which has to find them by path.
    Animator* anim = Animate(g, "tween");

    struct Case {
        float time;
        glm::vec3 position;
        float rotation;
        float scale;
        glm::vec4 color;
    };
    // At 0.5 s the two-second tracks are at u = 0.25. The easeOut gives 1 - 0.75² = 0.4375, so 90
    // * 0.4375 = 39.375 degrees; the easeInOut gives 2 * 0.25² = 0.125, so the scale is 1 + 2 *
    // 0.125 = 1.25. At 1.5 s the position is halfway through its second segment, where easeIn
    // gives 0.25 and x = 4 + 4 * 0.25 = 5.
    const Case cases[] = {
        {0.0f, {0, 0, 7}, 0, 1, {1, 0, 0, 1}},
        {0.5f,
         {2, -1, 7},
         39.375f,
         1.25f,
         {0.75f, 0, 0.25f, 0.875f}},  // linear, easeOut, easeInOut
        {1.0f, {4, -2, 7}, 67.5f, 2, {0.5f, 0, 0.5f, 0.75f}},
        {1.5f,
         {5, -2, 7},
         84.375f,
         2.75f,
         {0.25f, 0, 0.75f, 0.625f}},                 // easeIn from the second key
        {2.5f, {8, -2, 7}, 90, 3, {0, 0, 1, 0.5f}},  // step holds
        {4.0f, {0, 0, 7}, 90, 3, {0, 0, 1, 0.5f}},   // past the end: last keys
    };
    float at = 0;
    for (const Case& c : cases) {
        // Advance takes a delta while the table holds absolute times, so the previous time is
        // subtracted. The first case advances by 0 and checks the pose at the start. The cases
        // must stay in rising time order, or the delta turns negative.
        anim->Advance(c.time - at);
        at = c.time;
        SCOPED_TRACE(testing::Message() << "t=" << c.time);
        const glm::vec3 p = g->transform.localPosition;
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        // Exact comparison, as z is left untouched and not computed; the animated components get a
        // tolerance for float error.
        EXPECT_EQ(p.z, c.position.z);
        EXPECT_NEAR(body->transform.localEulerAngles.z, c.rotation, 1e-3f);
        EXPECT_NEAR(body->transform.localScale.x, c.scale, 1e-4f);
        EXPECT_NEAR(body->transform.localScale.y, c.scale, 1e-4f);
        EXPECT_EQ(body->transform.localScale.z, 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sr->color[i], c.color[i], 1e-4f) << "component " << i;
    }
}

// Sprite and active tracks switch at their keys with nothing in between, while alpha is
// interpolated. The clip is longer than its last sprite key, so the loop point comes from the
// length of 0.4 s.
TEST_F(AnimatorTracks, AlphaSpriteFramesAndActiveStepOnTheirTargets) {
    WriteController("frames", R"({
        "states": [{"name": "Flap", "loop": true, "clip": {"length": 0.4, "tracks": [
            {"property": "sprite", "keys": [{"time": 0, "value": "wing_up"}, {"time": 0.2, "value": "wing_down"}]},
            {"path": "Label", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0}]},
            {"path": "Icon", "property": "sprite", "keys": [{"time": 0, "value": "a"}, {"time": 0.3, "value": "b"}]},
            {"path": "Spark", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.1, "value": true}]}
        ]}}]
    })");
    GameObject* g = Object();
    auto* sr = g->AddComponent<SpriteRenderer>();
    GameObject* label = engine.CreateObject("Label", &g->transform);
    auto* text = label->AddComponent<Text>();
    // Three different colour channels, so that an alpha track writing a whole colour would be
    // noticed.
    text->color = {0.2f, 0.4f, 0.6f, 1};
    GameObject* icon = engine.CreateObject("Icon", &g->transform);
    auto* image = icon->AddComponent<Image>();
    GameObject* spark = engine.CreateObject("Spark", &g->transform);
    Animator* anim = Animate(g, "frames");

    // Read before the first Advance: Rebind inside Animate has already applied the pose at time 0,
    // including switching Spark off.
    EXPECT_EQ(sr->sprite, "wing_up");
    EXPECT_FALSE(spark->activeSelf());
    anim->Advance(0.15f);
    EXPECT_TRUE(spark->activeSelf()) << "an inactive child is still found and switched on";
    EXPECT_EQ(sr->sprite, "wing_up");
    anim->Advance(0.1f);  // 0.25
    EXPECT_EQ(sr->sprite, "wing_down");
    EXPECT_EQ(image->sprite, "a");
    // At 0.25 s of 0.4 s the alpha has fallen by 0.625, leaving 0.375.
    EXPECT_NEAR(text->color.a, 0.375f, 1e-4f);
    EXPECT_EQ(glm::vec3(text->color), glm::vec3(0.2f, 0.4f, 0.6f)) << "alpha leaves the colour";
    anim->Advance(0.1f);  // 0.35
    EXPECT_EQ(image->sprite, "b");
    anim->Advance(0.1f);  // 0.45: looped to 0.05
    EXPECT_EQ(sr->sprite, "wing_up");
    EXPECT_EQ(image->sprite, "a");
    EXPECT_FALSE(spark->activeSelf());
    // The loop keeps the remainder instead of restarting at 0: 0.45 - 0.4 = 0.05 s, and 1 - 0.05 /
    // 0.4 = 0.875. Spark is off again because 0.05 s lies before its key at 0.1 s.
    EXPECT_NEAR(text->color.a, 0.875f, 1e-4f);
}

// Both states hold constant values, so a change seen during the fade comes from the blend and not
// from a moving track.
TEST_F(AnimatorTracks, ACrossFadeBlendsFromWhereThePropertiesWere) {
    WriteController("fade", R"({
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [
            {"name": "A", "loop": true, "clip": {"tracks": [{"property": "position", "keys": [{"time": 0, "value": [2, 0]}]}]}},
            {"name": "B", "loop": true, "clip": {"tracks": [
                {"property": "position", "keys": [{"time": 0, "value": [6, 4]}]},
                {"property": "rotation", "keys": [{"time": 0, "value": 80}]}]}}
        ],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"trigger": "go"}], "duration": 0.5}]
    })");
    GameObject* g = Object();
    // State A has no rotation track, so this value stays in place until the fade to B begins and
    // serves as the starting point for B's rotation.
    g->transform.localEulerAngles.z = 20;
    Animator* anim = Animate(g, "fade");
    anim->SetTrigger("go");
    // A zero step is enough to take the transition and leaves the fade at its very start, so the
    // next 0.25 s is exactly half of the 0.5 s duration.
    anim->Advance(0);
    EXPECT_TRUE(anim->IsInTransition());
    anim->Advance(0.25f);
    // Halfway between A's (2, 0) and B's (6, 4) is (4, 2); the rotation is likewise halfway from
    // 20 to 80, which is 50.
    EXPECT_NEAR(g->transform.localPosition.x, 4, 1e-4f);
    EXPECT_NEAR(g->transform.localPosition.y, 2, 1e-4f);
    EXPECT_NEAR(g->transform.localEulerAngles.z, 50, 1e-3f)
        << "B's rotation fades in from the object's own";
    anim->Advance(0.25f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsInState("B"));
    EXPECT_NEAR(g->transform.localPosition.x, 6, 1e-4f);
}

// Shared setup for the event tests. Both pointers stay null until Make has run, so a test calls it
// before touching them.
struct AnimatorEvents : AnimFixture {
    EventLog* log = nullptr;
    Animator* anim = nullptr;
    void Make(const std::string& json) {
        // The file has to be written before Animate, whose Rebind looks the controller up by name.
        // The log goes on the same object as the animator, where the event methods are looked for.
        WriteController("events", json);
        GameObject* g = Object();
        log = g->AddComponent<EventLog>();
        anim = Animate(g, "events");
    }
};

// A 1 s loop with events at its start, middle and end.
const char* kLoopEvents = R"({
    "states": [{"name": "Loop", "loop": true, "clip": {"length": 1, "events": [
        {"time": 0.5, "method": "Mark", "arg": "mid"},
        {"time": 0, "method": "Mark", "arg": "start"},
        {"time": 1, "method": "Mark", "arg": "end"}
    ]}}]
})";

// Checks which events each step crosses. The clip lists its middle event first, so the expected
// order also shows that events fire by time and not in file order.
TEST_F(AnimatorEvents, EachCrossingFiresOnceInOrderAlsoAcrossLoops) {
    Make(kLoopEvents);
    using V = std::vector<std::string>;
    struct Step {
        float dt;
        V fired;
    };
    // Running times are 0.25, 0.5, 0.75, 1.25, 1.25 and 3.75 s. The event at 0 fires with the
    // first step, and the one at 0.5 fires on the step that lands on it but is not repeated by the
    // next. The last step runs from 1.25 to 3.75 and passes the middle at 1.5, 2.5 and 3.5, with
    // two wraps in between.
    const Step steps[] = {
        {0.25f, {"start"}},
        {0.25f, {"mid"}},  // lands exactly on it
        {0.25f, {}},
        {0.5f, {"end", "start"}},  // wraps: the end of one pass, the start of the next
        {0, {}},
        {2.5f, {"mid", "end", "start", "mid", "end", "start", "mid"}},  // one long frame
    };
    for (const Step& s : steps) {
        // Cleared per step, so the comparison covers what this step fired and not the history.
        log->calls.clear();
        anim->Advance(s.dt);
        EXPECT_EQ(log->calls, s.fired) << "after +" << s.dt;
    }
}

// The first step runs far past both events and the second starts beyond them, so a clip that
// wrapped or rescanned its events would add entries. Number arguments reach Count as an int and
// are logged as text.
TEST_F(AnimatorEvents, AClipThatDoesNotLoopFiresItsEventsOnce) {
    Make(R"({"states": [{"name": "Once", "clip": {"events": [
        {"time": 0.1, "method": "Count", "arg": 1}, {"time": 0.2, "method": "Count", "arg": 2}]}}]})");
    anim->Advance(5);
    anim->Advance(5);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"1", "2"}));
    anim->Play("Once");
    // Play goes back to the start, and 0.15 s passes the event at 0.1 s but not the one at 0.2 s,
    // hence a single new "1".
    anim->Advance(0.15f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"1", "2", "1"}))
        << "playing it again fires again";
}

// The 0.3 s step covers both of A's events, but the handler changes state at the first. The rest
// of that step is dropped: "late" does not fire, and B's event at time 0 waits for the next
// Advance.
TEST_F(AnimatorEvents, AnEventThatJumpsElsewhereEndsTheFrameOfTheOldState) {
    Make(R"({"states": [
        {"name": "A", "clip": {"events": [{"time": 0.1, "method": "Jump"}, {"time": 0.2, "method": "Mark", "arg": "late"}]}},
        {"name": "B", "clip": {"events": [{"time": 0, "method": "Mark", "arg": "b"}]}}
    ]})");
    log->onJump = [this](EventLog&) { anim->Play("B"); };
    anim->Advance(0.3f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"jump"}));
    anim->Advance(0.1f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"jump", "b"}));
}

// Recycles its object and spawns the same template at once, which hands the
// very same instance back and assigns over the animator mid-event.
class Respawner : public Behaviour {
  public:
    Ref<GameObject> proto;
    // Static because a respawn assigns over the component's own fields, so a log kept as a member
    // would not survive the event it records. It outlives a single test as well, so users clear it
    // first.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void Fields(FieldVisitor& v) override { v("proto", proto); }
    void Methods(MethodTable& m) override {
        m.Add("Respawn", &Respawner::Respawn);
        m.Add("Mark", &Respawner::Mark);
    }
    void Respawn() {
        Log().push_back("respawn");
        // The template pointer is copied to a local before recycling, so the spawn does not depend
        // on a field of an object that has just gone back to the pool.
        GameObject* p = proto.Get();
        Recycle(gameObject());
        Spawn(p);
    }
    void Mark(const std::string& s) { Log().push_back(s); }
};

// Destroying the playback state from inside an event is the hard case: the animator must notice
// after the handler returns that its pass is no longer the current one.
TEST_F(AnimFixture, AHandlerThatRespawnsItsObjectLeavesAFreshAnimator) {
    WriteController("respawn", R"({"states": [{"name": "A", "clip": {"events": [
        {"time": 0.1, "method": "Respawn"}, {"time": 0.2, "method": "Mark", "arg": "late"}]}}]})");
    GameObject* proto = engine.CreateDormant("Fx", nullptr, true);
    proto->AddComponent<Animator>()->controller = "respawn";
    proto->AddComponent<Respawner>()->proto.SetTemplate(proto);  // as "@Fx" in data
    Respawner::Log().clear();
    GameObject* fx = Spawn(proto);
    auto* anim = fx->GetComponent<Animator>();
    // Covers both events in one step. The respawn at 0.1 s ends the pass, so "late" at 0.2 s is
    // not logged, and the remaining 0.2 s is not played on the fresh copy, whose time is still 0.
    anim->Advance(0.3f);
    ASSERT_TRUE(fx->activeSelf());
    EXPECT_EQ(Respawner::Log(), (std::vector<std::string>{"respawn"})) << "the old pass ends there";
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    // The same pointer is still good because the pool returned the same instance. The fresh pass
    // reaches 0.1 s again and respawns a second time.
    anim->Advance(0.15f);
    EXPECT_EQ(Respawner::Log(), (std::vector<std::string>{"respawn", "respawn"}));
}

// The shipped coin effect: its end event recycles the effect, which the next
// spawn reuses from the start, mid-frame or not.
class EffectEnd : public Behaviour {
  public:
    int ends = 0;
    void Methods(MethodTable& m) override { m.Add("OnEffectEnd", &EffectEnd::OnEffectEnd); }
    void OnEffectEnd() {
        // Counted before the object is recycled. The test reads the count afterwards from the
        // inactive object, and expects 1 in both rounds, so a spawn has to reset it.
        ++ends;
        Recycle(gameObject());
    }
};

TEST_F(AnimFixture, CoinCollectEffectRunsToItsEndAndReturnsToThePool) {
    GameObject* proto = engine.CreateDormant("CoinCollect", nullptr, true);
    proto->AddComponent<Animator>()->controller = "coin_collect";
    proto->AddComponent<EffectEnd>();
    GameObject* sprite = engine.CreateDormant("Sprite", proto, true);
    sprite->AddComponent<SpriteRenderer>()->sprite = "spark";

    // The second round checks that the reused copy is put back to its first pose: the first round
    // leaves the sprite's alpha at 0, yet it must read 1 right after the spawn.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameObject* fx = Spawn(proto, {1, 2, 0});
        auto* sr = fx->transform.Find("Sprite")->gameObject()->GetComponent<SpriteRenderer>();
        EXPECT_NEAR(fx->transform.Find("Sprite")->localScale.x, 0.6f, 1e-4f);
        EXPECT_EQ(sr->color.a, 1);
        int frames = 0;
        // The cap ends the loop if the end event does not arrive; the active check below then
        // fails instead of the test hanging.
        while (fx->activeSelf() && frames < 100) {
            StepFrame(engine, 1.0 / 60);
            ++frames;
        }
        EXPECT_FALSE(fx->activeSelf());
        // 0.4 * 60 + 1 = 25 frames, with a tolerance of 2 for rounding and for the frame in which
        // the event lands.
        EXPECT_NEAR(frames, 0.4 * 60 + 1, 2) << "ends after its 0.4 s clip";
        EXPECT_EQ(fx->GetComponent<EffectEnd>()->ends, 1) << "fresh copy per spawn";
        EXPECT_EQ(fx->transform.localPosition, glm::vec3(1, 2, 0)) << "the root is not animated";
        EXPECT_NEAR(sr->color.a, 0, 1e-4f);
    }
}

// Plays the shipped controller from the assets root, as no file of that name is written to the
// scratch root.
TEST_F(AnimFixture, HitFlashBlinksAndComesBack) {
    GameObject* g = Object("Chicken");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->color = {1, 1, 1, 1};
    Animator* anim = Animate(g, "hit_flash");
    anim->Advance(0.5f);
    EXPECT_EQ(sr->color, glm::vec4(1));
    anim->SetTrigger("Hit");
    anim->Advance(0.01f);
    EXPECT_LT(sr->color.g, 0.5f);
    anim->Advance(0.1f);
    anim->SetTrigger("Hit");  // hit again mid-flash: it starts over
    anim->Advance(0.01f);
    EXPECT_LT(sr->color.g, 0.5f);
    // Thirty frames of 1/60 s give about 0.5 s, enough for the restarted flash to finish and
    // return to Normal by itself.
    for (int i = 0; i < 30; ++i) anim->Advance(1.0f / 60);
    EXPECT_TRUE(anim->IsInState("Normal"));
    EXPECT_EQ(sr->color, glm::vec4(1));
}

}  // namespace
}  // namespace pg::test
