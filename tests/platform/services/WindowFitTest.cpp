// The window's first size on a display: as asked when it fits, made smaller
// both ways alike when it does not (a --window wider than the display was
// left wider, and SDL centred it off the screen's left edge).
#include <gtest/gtest.h>

#include "platform/backend/desktop/WindowFit.h"

namespace pg {
namespace {

TEST(WindowFit, AWindowTooBigEitherWayShrinksToNineTenthsKeepingItsShape) {
    struct Case {
        const char* name;
        WindowSize asked, usable, want;
    };
    const Case cases[] = {
        {"fits", {540, 960}, {1920, 1080}, {540, 960}},
        {"too tall", {540, 960}, {1920, 800}, {405, 720}},
        {"too wide", {1280, 720}, {1080, 1920}, {972, 546}},
        {"too wide and too tall", {2000, 2000}, {1000, 500}, {450, 450}},
        {"exactly nine tenths", {900, 450}, {1000, 500}, {900, 450}},
        {"no usable area told", {1280, 720}, {0, 0}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowSize got = FitWindow(c.asked, c.usable);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
        EXPECT_LE(got.w, c.usable.w > 0 ? c.usable.w : got.w);
        EXPECT_LE(got.h, c.usable.h > 0 ? c.usable.h : got.h);
    }
}

}  // namespace
}  // namespace pg
