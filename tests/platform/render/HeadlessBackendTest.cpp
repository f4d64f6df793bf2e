// The headless back end: injected input arrives once, in order, with a clock
// that moves a fixed step per frame; drawing only when asked for.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"

namespace pg {
namespace {

TEST(HeadlessBackend, InjectedInputArrivesOnceInOrder) {
    HeadlessBackend b(720, 1280);
    b.PointerDown({10, 20});
    // One Back call becomes a press and a release, so these four calls are polled as five events,
    // with the pair staying between the move and the pointer up.
    b.PointerMove({30, 40});
    b.Back();
    b.PointerUp({50, 60}, 3);
    std::vector<InputEvent> ev;
    EXPECT_TRUE(b.Poll(ev));
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(ev[1].position, glm::vec2(30, 40));
    EXPECT_EQ(ev[2].type, InputEvent::Type::BackDown);
    EXPECT_EQ(ev[3].type, InputEvent::Type::BackUp);
    EXPECT_EQ(ev[4].pointerId, 3);
    // Emptied by hand so that any event seen next must come from the second Poll.
    ev.clear();
    b.Poll(ev);
    EXPECT_TRUE(ev.empty());
    b.RequestQuit();
    EXPECT_FALSE(b.Poll(ev));
}

TEST(HeadlessBackend, ClockSizeFocusAndDevice) {
    HeadlessBackend silent(720, 1280);
    EXPECT_EQ(silent.OutputSize(), glm::ivec2(720, 1280));
    // Without the third constructor argument there is no renderer, and so RenderToPng has nothing
    // to write and returns false.
    EXPECT_EQ(silent.Renderer(), nullptr);
    EXPECT_FALSE(silent.RenderToPng(::testing::TempDir() + "never.png"));
    std::vector<InputEvent> ev;
    silent.SetFrameSeconds(0.25);
    // Each Poll moves the clock one step: 4 × 0.25 = 1.0, and binary floating point holds 0.25
    // exactly.
    for (int i = 0; i < 4; ++i) silent.Poll(ev);
    EXPECT_DOUBLE_EQ(silent.Now(), 1.0);
    silent.SetFocused(false);
    EXPECT_FALSE(silent.Focused());

    UseSdlOffscreenDevices();
    HeadlessBackend drawn(90, 160, true);
    ASSERT_NE(drawn.Renderer(), nullptr);
    EXPECT_EQ(drawn.Renderer()->OutputSize(), glm::ivec2(90, 160));
}

}  // namespace
}  // namespace pg
