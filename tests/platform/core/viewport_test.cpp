/*
 * Checks how a stage is fitted over an output of another shape and how points convert between the
 * two. The stage size is shared state in core, so each test sets it before calling cover, which
 * takes only the output size.
 */
#include "platform/core/viewport.h"

#include <gtest/gtest.h>

namespace {

struct ViewportCase {
    int w, h;
    double x, y, width, height;
};

TEST(ViewportTest, CoversTheOutputKeepingProportionsAndCentres) {
    core::setStageSize({1366, 768});
    // The larger of the two scales wins and the excess is split evenly. For 2000x1000, 2000/1366
    // beats 1000/768, so the height becomes 768 * 1.46413 = 1124.45 and y is (1000 - 1124.45) / 2
    // = -62.226.
    const ViewportCase cases[] = {
        {1366, 768, 0, 0, 1366, 768},
        {1024, 768, -171, 0, 1366, 768},  // 4:3: sides cropped
        {2048, 1536, -342, 0, 2732, 1536},
        {1920, 1080, -0.469, 0, 1920.94, 1080},   // not exactly 16:9: the height decides
        {2000, 1000, 0, -62.226, 2000, 1124.45},  // 2:1: top and bottom cropped
        {683, 384, 0, 0, 683, 384},
    };
    for (const auto& c : cases) {
        core::Viewport v = core::Viewport::cover(c.w, c.h);
        EXPECT_NEAR(v.x, c.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.y, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(v.width, c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(v.height, c.height, 0.01) << c.w << "x" << c.h;
    }
}

TEST(ViewportTest, StageAndDeviceCoordinatesRoundTrip) {
    core::setStageSize({1366, 768});
    core::Viewport v = core::Viewport::cover(1024, 768);
    EXPECT_NEAR(v.toDeviceX(171), 0.0, 1e-9);  // the visible band starts at stage x 171
    EXPECT_NEAR(v.toStageX(v.toDeviceX(683.25)), 683.25, 1e-9);
    EXPECT_NEAR(v.toStageY(v.toDeviceY(100)), 100, 1e-9);
}

}  // namespace
