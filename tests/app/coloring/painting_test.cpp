/*
 * Drives the painting of a coloring page through presses, strokes, fills, sprays and erasing, then
 * compares the canvas and the glitter grid pixel by pixel. A press goes to Choose_Coloring_Layer,
 * which picks the region under the pointer; the painting calls that follow are confined to that
 * region and change nothing if none was found. Canvas and grid are separate pictures of the same
 * page, and painting over a mark has to clear it from the grid. Most tests therefore look outside
 * the region as closely as inside it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/coloring/coloring_fixture.h"

namespace coloring_test {
namespace {

// Returns a copy. Canvas_Data gives access to the live canvas, so a before picture has to be taken
// this way or it would change with the next stroke.
std::vector<std::uint32_t> pixels(const classic::BitmapData& b) {
    return {b.pixels(), b.pixels() + b.width() * b.height()};
}

TEST_F(PaintingTest, StrokeStepTable) {
    // The number of stamps is the whole part of the distance, held to a limit for each tool: a
    // brush moved 5 makes 5, moved 37 makes 10, and moved 0.9 makes none. The spray is held to 2,
    // so 37 gives 2 while 1.5 gives 1.
    struct Case {
        int swatch;
        double distance;
        int made;
    } cases[] = {
        {kSwatchBrush, 0.9, 0},  // not a whole pixel: nothing
        {kSwatchBrush, 5, 5},   {kSwatchCrayon, 5, 5},
        {kSwatchBrush, 37, 10},                         // at most 10 stamps a frame
        {kSwatchChalk, 37, 10}, {kSwatchSpray, 37, 2},  // at most 2 bursts
        {kSwatchSpray, 1.5, 1},
    };
    for (const Case& c : cases) {
        make(false);
        painting->Set_Tool(c.swatch, kGreen, 1);
        ASSERT_TRUE(painting->Choose_Coloring_Layer(at(30, 50)));
        auto before = pixels(painting->Canvas_Data());
        EXPECT_EQ(painting->Stroke_Step(at(30, 50), at(30 + c.distance, 50)), c.made)
            << c.swatch << " " << c.distance;
        // The returned count and the canvas must agree: a step that reports 0 may not touch a
        // pixel, and one that reports more must leave a trace.
        EXPECT_EQ(pixels(painting->Canvas_Data()) != before, c.made > 0)
            << c.swatch << " " << c.distance;
    }
}

TEST_F(PaintingTest, StampsStartAtTheLastPositionAndStepAlongTheMove) {
    // A 2 x 2 brush shows where each stamp lands.
    Swatch_Pictures tiny;
    for (auto& s : tiny) s = classic::BitmapData::create(2, 2, true, 0xFF000000);
    // This replaces the fixture's painting, so the page and the tool have to be set again before a
    // press can find a region.
    painting = std::make_unique<Coloring_Painting>(holder, tiny, kPageWidth, kPageHeight, 1, false);
    painting->Load_Page(kFixturePage);
    painting->Set_Tool(kSwatchBrush, kGreen, 1);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(30, 50)));
    EXPECT_EQ(painting->Stroke_Step(at(30, 50), at(35, 50)), 5);
    // Stamps at x 30..34 (box corners 29..33), none at 35.
    const classic::BitmapData& c = painting->Canvas_Data();
    // A stamp at x covers x - 1 and x, so 30 to 34 colour the columns 29 to 34. Row 49 is the
    // upper row of a stamp centred at y 50.
    for (int x = 29; x <= 34; ++x) EXPECT_NE(c.getPixel32(x, 49), 0xFFFFFFFFu) << x;
    // The end of a move is left unstamped. The next step starts there, so the point shared by two
    // steps is not painted twice.
    EXPECT_EQ(c.getPixel32(35, 49), 0xFFFFFFFFu);
    EXPECT_EQ(c.getPixel32(28, 49), 0xFFFFFFFFu);
}

TEST_F(PaintingTest, PressOutsideEveryRegionStartsNothing) {
    EXPECT_FALSE(painting->Choose_Coloring_Layer(at(150, 50)));
    EXPECT_EQ(painting->Selected_Layer(), -1);
    auto before = pixels(painting->Canvas_Data());
    // The move ends inside p1, yet nothing may appear: the press decides the region, not where the
    // finger goes later.
    painting->Stroke_Step(at(150, 50), at(30, 50));
    painting->Paint_Coloring_Full(at(150, 50));
    // The spray is tried as well because it also writes to the glitter grid, which the brush and
    // the fill would not mark.
    painting->Set_Tool(kSwatchSpray, kGreen, 1);
    painting->Stroke_Step(at(150, 50), at(30, 50));
    EXPECT_EQ(pixels(painting->Canvas_Data()), before);
    EXPECT_EQ(marks(), 0u);
}

TEST_F(PaintingTest, AStrokeFromP1AcrossP2AndOffThePagePaintsOnlyP1) {
    classic::BitmapData& canvas = painting->Canvas_Data();
    classic::BitmapData& grid = *painting->Glitter.Glitter_Grid();
    // Marks just outside p1: in p2, below p1, left of p1.
    const std::pair<int, int> outside[] = {{80, 50}, {81, 30}, {50, 80}, {19, 50}, {85, 79}};
    for (auto [x, y] : outside) {
        // The marks go into both pictures, so painting that strays over the border shows up even
        // if it merely wipes a mark away.
        canvas.setPixel32(x, y, 0xFFCCCCCC);
        grid.setPixel32(x, y, 0xFFCCCCCC);
    }
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(40, 50)));
    // The finger goes right through p2 and off the page, then back, frame by frame.
    std::vector<core::Point> path;
    for (double x = 40; x <= 260; x += 8) path.push_back(at(x, 50));
    // The way back slopes from y 56 to about 30 and so covers other rows. Each move is about 8
    // units long, below the limit of 10 stamps, so the stroke has no gaps.
    for (double x = 260; x >= 0; x -= 8) path.push_back(at(x, 30 + x / 10));
    for (std::size_t i = 1; i < path.size(); ++i) painting->Stroke_Step(path[i - 1], path[i]);
    int painted = 0;
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            const bool mark = std::find(std::begin(outside), std::end(outside),
                                        std::pair<int, int>{x, y}) != std::end(outside);
            if (insideP1(x, y)) {
                painted += canvas.getPixel32(x, y) != 0xFFFFFFFFu;
                continue;
            }
            ASSERT_EQ(canvas.getPixel32(x, y), mark ? 0xFFCCCCCCu : 0xFFFFFFFFu) << x << "," << y;
            ASSERT_EQ(grid.getPixel32(x, y), mark ? 0xFFCCCCCCu : 0xFF000000u) << x << "," << y;
        }
    }
    // Without this the test would also pass if the stroke painted nothing at all.
    EXPECT_GT(painted, 1000);
    // The paint keeps its hue: a pixel the wash reached is a mix of white and the colour.
    std::uint32_t p = canvas.getPixel32(40, 50);
    EXPECT_LT(p & 0xFF, 0xFFu);
    EXPECT_GT((p >> 8) & 0xFF, (p >> 16) & 0xFF);  // green over red, as 11B186
}

TEST_F(PaintingTest, FillColoursEveryP1PixelAndClearsMarksInsideIt) {
    classic::BitmapData& grid = *painting->Glitter.Glitter_Grid();
    // Every third pixel of row 50 gets a mark, inside and outside p1, so one row shows both what
    // the fill clears and what it must leave.
    for (int x = 0; x < kPageWidth; x += 3) painting->Glitter.Edit_Glitter_Grid(x, 50);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(40, 40)));
    painting->Stroke_Step(at(30, 40), at(60, 40));  // an earlier stroke, covered by the fill
    // The tool changes after the press, and the fill below still works on the chosen region:
    // setting a tool does not drop the selection.
    painting->Set_Tool(kSwatchBucket, 0xD51138, 1);
    painting->Paint_Coloring_Full(at(40, 40));
    const classic::BitmapData& canvas = painting->Canvas_Data();
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(canvas.getPixel32(x, y), insideP1(x, y) ? 0xFFD51138u : 0xFFFFFFFFu)
                << x << "," << y;
    // Compares two truth values: a mark must be present exactly where the pixel lies outside p1.
    for (int x = 0; x < kPageWidth; x += 3)
        EXPECT_EQ(grid.getPixel32(x, 50) == Coloring_Glitter::Glitter_Restricted_Color_Uint,
                  !insideP1(x, 50))
            << x;
}

TEST_F(PaintingTest, ABlackFillDoesNotLockTheRegion) {
    painting->Set_Tool(kSwatchBucket, 0x000000, 1);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(40, 40)));
    painting->Paint_Coloring_Full(at(40, 40));
    EXPECT_EQ(painting->Canvas_Data().getPixel32(40, 40), 0xFF000000u);
    painting->Set_Tool(kSwatchBrush, 0xFFFFFF, 1);
    // The region is now solid black, and a second press must still find layer 0. The choice cannot
    // depend on the colour that the canvas shows there.
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(40, 40)));
    EXPECT_EQ(painting->Selected_Layer(), 0);
    painting->Stroke_Step(at(40, 40), at(50, 40));
    EXPECT_NE(painting->Canvas_Data().getPixel32(45, 40), 0xFF000000u);
}

TEST_F(PaintingTest, EraserPaintsWhiteOverPaintAndGlitter) {
    painting->Set_Tool(kSwatchBucket, 0x234B6B, 1);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(40, 40)));
    painting->Paint_Coloring_Full(at(40, 40));
    // The mark is set after the fill, since a fill clears the marks in its region and would leave
    // the eraser nothing to remove.
    painting->Glitter.Edit_Glitter_Grid(50, 50);
    // Erasing is ordinary painting in white, here with the crayon, so it follows the same region
    // rules as any other colour.
    painting->Set_Tool(kSwatchCrayon, 0xFFFFFF, 1);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(50, 50)));
    const std::uint32_t before = painting->Canvas_Data().getPixel32(50, 50);
    for (int i = 0; i < 20; ++i) painting->Stroke_Step(at(45, 50), at(55, 50));
    const std::uint32_t after = painting->Canvas_Data().getPixel32(50, 50);
    EXPECT_GT(after & 0xFF, before & 0xFF);  // lighter, towards white
    EXPECT_NE(painting->Glitter.Glitter_Grid()->getPixel32(50, 50),
              Coloring_Glitter::Glitter_Restricted_Color_Uint);
}

// The page holder scaled and moved (a zoom, a wider screen): the pointer is in device
// pixels, the page stays in page units.
TEST_F(PaintingTest, HolderScaleAndZoomKeepPageUnits) {
    // The scale is 2.8125, so page (50, 50) lies at device (40.6, 100.6): 50 × 2.8125 less 100 and
    // less 40.
    holder->setScale(2 * 1.40625);
    holder->setPosition(-100, -40);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(70, 50)));
    EXPECT_EQ(painting->Selected_Layer(), 0);
    // Device pixel (0, 0) is page (35.6, 14.2): above p1, outside p2.
    EXPECT_FALSE(painting->Choose_Coloring_Layer({0, 0}));
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(50, 50)));
    painting->Paint_Coloring_Page(at(50, 50));
    // A 40-unit stamp centred on page (50, 50): covers 30..69, in page pixels.
    const classic::BitmapData& c = painting->Canvas_Data();
    EXPECT_NE(c.getPixel32(31, 31), 0xFFFFFFFFu);
    EXPECT_NE(c.getPixel32(69, 69), 0xFFFFFFFFu);
    // Columns 71 and 28 lie inside p1 but just beyond the stamp, so they are white because of its
    // size, not the region's edge. A stamp that grew with the holder would be about 112 wide and
    // cover both.
    EXPECT_EQ(c.getPixel32(71, 50), 0xFFFFFFFFu);
    EXPECT_EQ(c.getPixel32(28, 50), 0xFFFFFFFFu);
}

TEST_F(PaintingTest, EraseAllWhitensTheCanvasAndEmptiesTheGlitter) {
    painting->Set_Tool(kSwatchSpray, kGreen, 1);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(50, 50)));
    for (int i = 0; i < 10; ++i) painting->Glitter_Coloring_Page(at(50, 50));
    // Makes sure there is glitter to remove, as the zero below would otherwise prove nothing.
    ASSERT_GT(marks(), 0u);
    painting->Erase_All();
    EXPECT_EQ(marks(), 0u);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            ASSERT_EQ(painting->Canvas_Data().getPixel32(x, y), 0xFFFFFFFFu);
            // An empty grid is opaque black, not transparent.
            ASSERT_EQ(painting->Glitter.Glitter_Grid()->getPixel32(x, y), 0xFF000000u);
        }
}

}  // namespace
}  // namespace coloring_test
