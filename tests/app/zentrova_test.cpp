/*
 * Checks the screen geometry and start settings of Zentrova. One table drives the visible left
 * edge in stage units, another the viewport rectangle in screen pixels. The setters store their
 * results in static members, so each test calls the setter before it reads those members back.
 */
#include "Zentrova.h"

#include <gtest/gtest.h>

namespace {

struct ScreenRow {
    int width;
    int height;
    int startX;
};

class VisibleEdges : public testing::TestWithParam<ScreenRow> {};

TEST_P(VisibleEdges, LeftEdgeAndItsNegative) {
    const ScreenRow& row = GetParam();
    EXPECT_EQ(Zentrova::screenStartX(row.width, row.height), row.startX);
    Zentrova::setVisibleEdges(row.width, row.height);
    EXPECT_EQ(Zentrova::SCREEN_START_X, row.startX);
    EXPECT_EQ(Zentrova::WIDESCREEN_WIDTH_OFFSET, -row.startX);
}

// Swapping the sides must not matter here: 768 by 1024 gives 171, just as 1024 by 768 does.
TEST_P(VisibleEdges, PortraitGivesTheSameEdge) {
    const ScreenRow& row = GetParam();
    EXPECT_EQ(Zentrova::screenStartX(row.height, row.width), row.startX);
}

// A 1024 by 768 screen shows 1024 of the 1366 stage units, and half of the hidden 342 is 171. Only
// the aspect ratio counts, so 2048 by 1536 gives 171 too. Screens wider than the stage also give a
// positive number, such as 106 for 2960 by 1440.
INSTANTIATE_TEST_SUITE_P(Screens, VisibleEdges,
                         testing::Values(ScreenRow{1024, 768, 171}, ScreenRow{2048, 1536, 171},
                                         ScreenRow{1280, 1024, 203}, ScreenRow{960, 640, 107},
                                         ScreenRow{1280, 800, 68}, ScreenRow{800, 480, 43},
                                         ScreenRow{1920, 1080, 0}, ScreenRow{1366, 768, 0},
                                         ScreenRow{2000, 1000, 84}, ScreenRow{2960, 1440, 106}));

TEST(VisibleEdges, VisibleBandOf4x3IsTheCentral1024Units) {
    Zentrova::setVisibleEdges(1024, 768);
    EXPECT_EQ(Zentrova::SCREEN_START_X, 171);
    // The right end of the visible band: 1366 - 171 = 1195, and 1195 - 171 leaves 1024 units.
    EXPECT_EQ(Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET, 1195);
}

TEST(VisibleEdges, EmptyScreenDoesNotDivideByZero) {
    EXPECT_EQ(Zentrova::screenStartX(0, 0), 0);
}

// The offset is half of 1366 minus the raw screen width, (1366 - 2048) / 2 = -341, so it is not
// the same as x, which comes from the scaled stage.
struct ViewportRow {
    int width;
    int height;
    int offset;
    double x, y, w, h;
};

class ViewportRectangle : public testing::TestWithParam<ViewportRow> {
  protected:
    // The stage the application gives the platform at start.
    void SetUp() override { core::setStageSize({Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT}); }
};

TEST_P(ViewportRectangle, CoversTheScreenCentred) {
    const ViewportRow& row = GetParam();
    Zentrova::setViewport(row.width, row.height);
    EXPECT_EQ(Zentrova::VIEWPORT_WIDTH, row.width);
    EXPECT_EQ(Zentrova::VIEWPORT_HEIGHT, row.height);
    EXPECT_EQ(Zentrova::VIEWPORT_OFFSET, row.offset);
    // The stage is scaled by the larger of the two side ratios and centred. For 2000 by 1000 that
    // is 2000 / 1366, about 1.464, giving a height of 1124.451 and y = (1000 - 1124.451) / 2 =
    // -62.225.
    core::Viewport v = Zentrova::viewportRectangle(row.width, row.height);
    EXPECT_NEAR(v.x, row.x, 0.01);
    EXPECT_NEAR(v.y, row.y, 0.01);
    EXPECT_NEAR(v.width, row.w, 0.01);
    EXPECT_NEAR(v.height, row.h, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewportRectangle,
                         testing::Values(
                             // 4:3: the sides are cropped.
                             ViewportRow{1024, 768, 171, -171, 0, 1366, 768},
                             ViewportRow{2048, 1536, -341, -342, 0, 2732, 1536},
                             // 16:9: exact fit.
                             ViewportRow{1366, 768, 0, 0, 0, 1366, 768},
                             ViewportRow{1920, 1080, -277, -0.469, 0, 1920.938, 1080},
                             // 2:1: top and bottom are cropped.
                             ViewportRow{2000, 1000, -317, 0, -62.225, 2000, 1124.451},
                             // Portrait: the width and height as reported.
                             ViewportRow{768, 1024, 299, -526.667, 0, 1821.333, 1024}));

TEST(Mipmaps, OnlyUnder384PixelsHigh) {
    // The limit is exclusive: 383 is the last height that wants mipmaps.
    EXPECT_TRUE(Zentrova::wantsMipmaps(383));
    EXPECT_FALSE(Zentrova::wantsMipmaps(384));
}

// Reads only members that the setters called in the tests above are not shown to change, so it
// does not depend on test order.
TEST(Settings, InitialValues) {
    EXPECT_EQ(Zentrova::STAGE_WIDTH, 1366);
    EXPECT_EQ(Zentrova::STAGE_HEIGHT, 768);
    EXPECT_EQ(Zentrova::SCALE_FACTOR, 1);
    EXPECT_EQ(Zentrova::STAGE_OFFSET, 0);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolumeMax, 0.4);
    EXPECT_STREQ(Zentrova::VIDEO_FILES, "Quillane_Splash");
    EXPECT_STREQ(Zentrova::VIDEO_WIDTHS, "1366");
}

}  // namespace
