// The screen's orientation on the desktop: the window's shape, unless a
// test or tool says what the device reports.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"

namespace pg {
namespace {

TEST(ScreenOrientation, TheWindowsShapeStandsForTheScreenAndTheDeviceUnlessSet) {
    ScreenState screen;
    screen.width = 1280;
    screen.height = 720;
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_STREQ(OrientationName(screen.Orientation()), "Landscape");
    EXPECT_EQ(screen.DeviceOrientationNow(), DeviceOrientation::LandscapeLeft);
    screen.width = 720;
    screen.height = 720;  // square is not wider than tall
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
    EXPECT_STREQ(OrientationName(screen.Orientation()), "Portrait");
    EXPECT_EQ(screen.DeviceOrientationNow(), DeviceOrientation::Portrait);
    screen.orientationSet = ScreenOrientation::PortraitUpsideDown;
    screen.deviceOrientationSet = DeviceOrientation::FaceUp;
    EXPECT_STREQ(OrientationName(screen.Orientation()), "PortraitUpsideDown");
    EXPECT_EQ(screen.DeviceOrientationNow(), DeviceOrientation::FaceUp);
}

}  // namespace
}  // namespace pg
