#include <gtest/gtest.h>

#include "platform/classic/vector_art.h"
#include "tests/app/coloring/coloring_fixture.h"
#include "tests/app/log_capture.h"

namespace coloring_test {
namespace {

TEST(ColoringCanvas, RegionsInOrderWithTheirPositionsAndTheOutlineAbove) {
    registerFixturePage();
    Coloring_Canvas canvas;
    canvas.Load_Page("Dimbletots", kFixturePage);
    ASSERT_EQ(canvas.Layers().size(), 2u);  // "Other" is not a region
    const Canvas_Layer& p1 = canvas.Layers()[0];
    const Canvas_Layer& p2 = canvas.Layers()[1];
    EXPECT_EQ(p1.name, "p1");
    EXPECT_EQ(p1.x, 20);
    EXPECT_EQ(p1.y, 20);
    EXPECT_NEAR(p1.width, 60, 0.5);
    EXPECT_NEAR(p1.height, 60, 0.5);
    EXPECT_EQ(p2.name, "p2");
    EXPECT_NEAR(p2.x, 60, 1);
    EXPECT_NEAR(p2.y, 20, 1);
    EXPECT_NEAR(p2.width, 60, 1);
    auto lines = canvas.Get_Lines();
    ASSERT_TRUE(lines);
    EXPECT_NEAR(lines->x(), 19, 1);  // the outline's stroke reaches 1 unit out
    EXPECT_NEAR(lines->y(), 19, 1);
    EXPECT_EQ(canvas.Get_Layer_Position(1).x, p2.x);
}

TEST(ColoringCanvas, PickTable) {
    registerFixturePage();
    Coloring_Canvas canvas;
    canvas.Load_Page("Dimbletots", kFixturePage);
    struct Case {
        double x, y;
        int region;
    } cases[] = {
        {30, 30, 0},                      // inside p1 only
        {20, 20, 0},                      // p1's top-left pixel
        {79.9, 79.9, 0},                  // p1's last pixel
        {70, 50, 0},                      // inside both: the lower number wins
        {100, 50, 1},                     // inside p2 only
        {119, 50, 1},                     // p2's right edge
        {5, 5, -1},                       // outside every region ("Other" is no region)
        {80, 85, -1},                     // below p1, outside p2
        {150, 50, -1},   {-10, -10, -1},  // off the page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.Select_Layer({c.x, c.y}), c.region) << c.x << "," << c.y;
        EXPECT_EQ(canvas.Current(), c.region);
    }
}

TEST(ColoringCanvas, MissingPageLogsAndHasNoRegionsOrOutline) {
    LogCapture log;
    Coloring_Canvas canvas;
    canvas.Load_Page("Dimbletots", 42);
    EXPECT_TRUE(log.has("Does Not Exist!"));
    EXPECT_TRUE(canvas.Layers().empty());
    EXPECT_EQ(canvas.Get_Lines(), nullptr);
    EXPECT_EQ(canvas.Select_Layer({30, 30}), -1);
}

TEST(ColoringCanvas, LoadingAgainReleasesThePreviousPage) {
    registerFixturePage();
    Coloring_Canvas canvas;
    canvas.Load_Page("Dimbletots", kFixturePage);
    auto firstLines = canvas.Get_Lines();
    auto parent = classic::Sprite::create();
    parent->addChild(firstLines);
    canvas.Select_Layer({30, 30});
    canvas.Load_Page("Dimbletots", kFixturePage);
    EXPECT_EQ(canvas.Current(), -1);
    EXPECT_EQ(parent->numChildren(), 0);  // the old outline left the holder
    EXPECT_NE(canvas.Get_Lines(), firstLines);
    EXPECT_EQ(canvas.Layers().size(), 2u);
    canvas.Dispose_Canvases();
    EXPECT_TRUE(canvas.Layers().empty());
    EXPECT_EQ(canvas.Get_Lines(), nullptr);
}

TEST(ColoringCanvas, LayerSectionIsTheRegionCoverageOfABoxCentredOnThePoint) {
    registerFixturePage();
    Coloring_Canvas canvas;
    canvas.Load_Page("Dimbletots", kFixturePage);
    canvas.Select_Layer({30, 30});
    classic::BitmapData mask(1, 1);
    core::Point point{0, 0};  // p1's corner, in region coordinates
    canvas.Get_Layer_Section(0, {10, 10}, point, mask);
    EXPECT_EQ(point.x, -5);
    EXPECT_EQ(point.y, -5);
    ASSERT_EQ(mask.width(), 10);
    EXPECT_EQ(mask.getPixel32(4, 4) >> 24, 0u);    // region (-1, -1): outside p1
    EXPECT_EQ(mask.getPixel32(5, 5) >> 24, 255u);  // region (0, 0)
    EXPECT_EQ(mask.getPixel32(9, 5) >> 24, 255u);
    EXPECT_EQ(mask.getPixel32(5, 4) >> 24, 0u);
}

// Sizes x tools: the stamp's size, alpha 9 on the picture's clear pixels and 34 on its
// opaque ones (alpha x 0.1 + 9), the tool's colour, white for the eraser.
TEST(ColoringSwatches, PreparationTable) {
    struct Case {
        int swatch;
        std::uint32_t colour;
        double size;
        int side;
    } cases[] = {
        {kSwatchBrush, kGreen, 0.5, 20},    {kSwatchBrush, kGreen, 1, 40},
        {kSwatchBrush, kGreen, 1.5, 60},    {kSwatchCrayon, 0xD51138, 0.5, 20},
        {kSwatchCrayon, 0xD51138, 1.5, 60}, {kSwatchChalk, 0xF8DD2E, 1, 40},
        {kSwatchChalk, 0xF8DD2E, 1.5, 60},  {kSwatchCrayon, 0xFFFFFF, 1, 40},  // eraser
        {kSwatchSpray, 0x4E248B, 1.5, 60},
    };
    for (const Case& c : cases) {
        Coloring_Swatches swatches(fixturePictures());
        swatches.Set_Swatchs(c.colour, c.size);
        const classic::BitmapData& s = swatches.Prepared(c.swatch);
        SCOPED_TRACE(::testing::Message() << "swatch " << c.swatch << " size " << c.size);
        ASSERT_EQ(s.width(), c.side);
        ASSERT_EQ(s.height(), c.side);
        EXPECT_EQ(s.getPixel32(0, 0), 0x09000000u | c.colour);
        EXPECT_EQ(s.getPixel32(c.side - 1, c.side / 2), 0x09000000u | c.colour);
        EXPECT_EQ(s.getPixel32(c.side / 2, c.side / 2), 0x22000000u | c.colour);  // 34
    }
}

TEST(ColoringSwatches, StarsAndGlitterPictures) {
    Coloring_Swatches swatches(fixturePictures());
    swatches.Set_Swatchs(kGreen, 1.5);
    // Stars: size - 0.8 (0.7: 28 x 28), the colour with the picture's own alpha.
    EXPECT_EQ(swatches.Prepared(4).width(), 28);
    EXPECT_EQ(swatches.Prepared(4).getPixel32(14, 14), 0xFF000000u | kGreen);
    EXPECT_EQ(swatches.Prepared(4).getPixel32(0, 0) >> 24, 0u);
    swatches.Set_Swatchs(kGreen, 0.5);
    EXPECT_EQ(swatches.Prepared(5).width(), 4);  // at least 0.1
    // Glitter: white at 0.1.
    EXPECT_EQ(swatches.Prepared(7).width(), 4);
    EXPECT_EQ(swatches.Prepared(7).getPixel32(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    swatches.Dispose_Swatches();
    EXPECT_TRUE(swatches.Prepared(0).empty());
}

}  // namespace
}  // namespace coloring_test
