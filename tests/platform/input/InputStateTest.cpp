// This frame's pointer, touch and key state from the back end's events.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace pg {
namespace {

using E = InputEvent;

// Feeds lists of pointer and key events to the engine's Input, one BeginFrame per frame, and
// compares what the static queries then report. Play runs a table of pointer frames through one
// fresh Engine, so held buttons, live touches and the last position carry from row to row and the
// order of rows matters. The movement and key tests call BeginFrame themselves because they read
// values that the pointer rows don't hold.
struct PointerFrame {
    std::vector<InputEvent> events;
    // Three separate answers for button 0, not one state: a press and release within a frame makes
    // all three true.
    bool down, held, up;
    glm::vec2 position;
    // Finger id and phase in GetTouch index order; the whole vector is compared, so an extra,
    // missing or reordered touch fails too.
    std::vector<std::pair<int32_t, TouchPhase>> touches;
};

void Play(const std::vector<PointerFrame>& frames) {
    Engine engine;
    Input& input = engine.Get<Input>();
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const PointerFrame& want = frames[f];
        // An empty list still has to go in: it is what turns last frame's down edge off and a
        // Moved touch into Stationary.
        input.BeginFrame(want.events);
        EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
        EXPECT_EQ(Input::GetMouseButton(0), want.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
        EXPECT_EQ(glm::vec2(Input::mousePosition()), want.position);
        std::vector<std::pair<int32_t, TouchPhase>> touches;
        for (int i = 0; i < Input::touchCount(); ++i)
            touches.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
        EXPECT_EQ(touches, want.touches);
    }
}

constexpr auto Began = TouchPhase::Began, Moved = TouchPhase::Moved,
               Stationary = TouchPhase::Stationary, Ended = TouchPhase::Ended;

// The phase follows the position, not the event: the second move to {110, 200} leaves the touch
// Stationary. The release moves the pointer to {120, 210}, where it stays after the Ended touch
// has gone.
TEST(InputStateTest, PressMoveHoldRelease) {
    Play({
        {{E::PointerDown({100, 200})}, true, true, false, {100, 200}, {{0, Began}}},
        {{E::PointerMove({110, 200})}, false, true, false, {110, 200}, {{0, Moved}}},
        {{}, false, true, false, {110, 200}, {{0, Stationary}}},
        {{E::PointerMove({110, 200})}, false, true, false, {110, 200}, {{0, Stationary}}},
        {{E::PointerUp({120, 210})}, false, false, true, {120, 210}, {{0, Ended}}},
        {{}, false, false, false, {120, 210}, {}},
        {{E::PointerMove({5, 6})}, false, false, false, {5, 6}, {}},  // hovering
    });
}

// A touch has one phase per frame, so a tap shows Began first and Ended a frame later, while the
// mouse reports both edges at once. When a release and a new press share a frame, Began replaces
// the old press's Ended.
TEST(InputStateTest, PressAndReleaseInsideOneFrameBothRegister) {
    Play({
        {{E::PointerDown({10, 10}), E::PointerUp({12, 10})},
         true,
         true,
         true,
         {12, 10},
         {{0, Began}}},
        {{}, false, false, false, {12, 10}, {{0, Ended}}},
        {{}, false, false, false, {12, 10}, {}},
        // Release of one press and the next press in one frame.
        {{E::PointerDown({1, 1})}, true, true, false, {1, 1}, {{0, Began}}},
        {{E::PointerUp({1, 1}), E::PointerDown({2, 2})}, true, true, true, {2, 2}, {{0, Began}}},
        {{}, false, true, false, {2, 2}, {{0, Stationary}}},
    });
}

// Finger 8 moves to {60, 50} while the mouse stays with finger 7 at {10, 10}. After 7 lifts, 8
// moves the position but presses no button; only the new finger 9 does.
TEST(InputStateTest, OnlyTheFirstFingerDownPlaysTheMouse) {
    Play({
        {{E::PointerDown({10, 10}, 7)}, true, true, false, {10, 10}, {{7, Began}}},
        {{E::PointerDown({50, 50}, 8)},
         false,
         true,
         false,
         {10, 10},
         {{7, Stationary}, {8, Began}}},
        {{E::PointerMove({60, 50}, 8)},
         false,
         true,
         false,
         {10, 10},
         {{7, Stationary}, {8, Moved}}},
        {{E::PointerUp({10, 10}, 7)}, false, false, true, {10, 10}, {{7, Ended}, {8, Stationary}}},
        {{E::PointerMove({70, 50}, 8)}, false, false, false, {70, 50}, {{8, Moved}}},
        // With the first finger gone, the next new one takes over.
        {{E::PointerDown({30, 30}, 9)}, true, true, false, {30, 30}, {{8, Stationary}, {9, Began}}},
        // A release for a finger never seen down changes nothing.
        {{E::PointerUp({0, 0}, 4)},
         false,
         true,
         false,
         {30, 30},
         {{8, Stationary}, {9, Stationary}}},
    });
}

TEST(InputStateTest, TouchMovementSinceLastFrame) {
    Engine engine;
    Input& input = engine.Get<Input>();
    input.BeginFrame({E::PointerDown({10, 10})});
    // The delta spans the whole frame: {10, 10} to {20, 14} gives {10, 4}, not the last event's
    // {5, 4}.
    input.BeginFrame({E::PointerMove({15, 10}), E::PointerMove({20, 14})});
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 14));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 4));
    input.BeginFrame({});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

// Back and Escape share one key state, so BackUp ends the hold even after a KeyDown of Escape, and
// the KeyUp that follows finds nothing to release.
TEST(InputStateTest, BackKeyIsEscapeAndKeysReportTheirEdges) {
    Engine engine;
    Input& input = engine.Get<Input>();
    struct KeyFrame {
        std::vector<InputEvent> events;
        bool down, held, up, anyDown;
    };
    const KeyFrame frames[] = {
        {{E::BackDown()}, true, true, false, true},
        {{}, false, true, false, false},
        {{E::KeyDown(KeyCode::Escape)}, false, true, false, false},  // auto-repeat
        {{E::BackUp()}, false, false, true, false},
        {{E::KeyUp(KeyCode::Escape)}, false, false, false, false},
        {{E::KeyDown(KeyCode::Escape), E::KeyUp(KeyCode::Escape)}, true, true, true, true},
        {{E::KeyDown(KeyCode::Space)}, false, false, false, true},
        {{E::KeyDown(static_cast<KeyCode>(9999)), E::KeyDown(KeyCode::None)},
         false,
         false,
         false,
         false},
    };
    int n = 0;
    for (const KeyFrame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        input.BeginFrame(f.events);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), f.up);
        EXPECT_EQ(Input::anyKeyDown(), f.anyDown);
    }
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_TRUE(Input::anyKey());
    // Space is still held but has no new edge, so only the pointer press can make this true.
    input.BeginFrame({E::PointerDown({1, 1})});
    EXPECT_TRUE(Input::anyKeyDown()) << "a press counts as a key for 'tap to continue'";
}

}  // namespace
}  // namespace pg
