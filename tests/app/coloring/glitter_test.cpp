/*
 * Checks the spray, its glitter marks and the sparkles that grow from them. A stroke needs a
 * region chosen first with Choose_Coloring_Layer; a burst then paints dots on the canvas and marks
 * the grid inside that region. Update_Glitter later samples the grid and puts sparkles into the
 * holder between canvas and outline, where tweens remove them again. An engine for a slow device
 * has no grid, so it paints without sparkling.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/app/coloring/coloring_fixture.h"

namespace coloring_test {
namespace {

TEST_F(PaintingTest, BurstsNeverLandOutsideTheRegion) {
    painting->Set_Tool(kSwatchSpray, 0xD51138, 1.5);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(22, 22)));  // p1's corner
    // The centres cover 35 positions, 2 to 6 pixels from p1's left edge and 2 to 8 from its top
    // edge, where a spill over the border would show first.
    for (int i = 0; i < 200; ++i) painting->Glitter_Coloring_Page(at(22 + i % 5, 22 + i % 7));
    const classic::BitmapData& canvas = painting->Canvas_Data();
    const classic::BitmapData& grid = *painting->Glitter.Glitter_Grid();
    std::size_t dots = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            // An untouched canvas is opaque white, so a pixel of another value counts as painted.
            const bool painted = canvas.getPixel32(x, y) != 0xFFFFFFFFu;
            const bool marked = grid.getPixel32(x, y) == 0xFFCCCCCCu;
            if (!insideP1(x, y)) {
                ASSERT_FALSE(painted) << x << "," << y;
                ASSERT_FALSE(marked) << x << "," << y;
            }
            dots += painted;
        }
    // Without these lower bounds a spray that paints nothing would pass the loop above.
    EXPECT_GT(marks(), 100u);
    EXPECT_GT(dots, 100u);
}

TEST_F(PaintingTest, ABurstThatHitsNothingAddsNoMarks) {
    painting->Set_Tool(kSwatchSpray, 0xD51138, 0.5);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(110, 50)));  // p2
    // 80 right of and 40 below p2's centre, about 89 units away, while the disc's radius is 30.
    painting->Glitter_Coloring_Page(at(170, 90));               // far from p2
    EXPECT_EQ(marks(), 0u);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(painting->Canvas_Data().getPixel32(x, y), 0xFFFFFFFFu);
}

TEST_F(PaintingTest, BankOf720StampsTurnedInRadians) {
    // Two colours by 360 turns: entry 2k + c is colour c turned by k + 1 radians, so bank[10] has
    // k = 5 and is turned by 6.
    const auto& bank = painting->Glitter.Glitter_Bank();
    ASSERT_EQ(bank.size(), 720u);
    EXPECT_EQ(bank[0]->width(), 2);
    EXPECT_EQ(bank[0]->height(), 2);
    // The colours alternate; the square is opaque whatever alpha the colour was given.
    EXPECT_EQ(bank[0]->getPixel32(0, 0) & 0xFFFFFF, 0xE8F1D4u);
    EXPECT_EQ(bank[1]->getPixel32(0, 0) & 0xFFFFFF, 0xE6E8FAu);
    // Turned by 1 radian (57 degrees) about the top-left corner: about 29 % of pixel (0, 0)
    // (alpha 75), 3 % of (0, 1) (alpha 7), nothing of the right column.
    EXPECT_NEAR(bank[0]->getPixel32(0, 0) >> 24, 75, 16);
    EXPECT_NEAR(bank[0]->getPixel32(0, 1) >> 24, 7, 8);
    EXPECT_EQ(bank[0]->getPixel32(1, 0) >> 24, 0u);
    EXPECT_EQ(bank[0]->getPixel32(1, 1) >> 24, 0u);
    // Turned by 6 radians (k = 5): about 75 % of (0, 0) (alpha 191) and 11 % of (1, 0).
    EXPECT_NEAR(bank[10]->getPixel32(0, 0) >> 24, 191, 16);
    EXPECT_NEAR(bank[10]->getPixel32(1, 0) >> 24, 27, 12);
    EXPECT_EQ(bank[10]->getPixel32(0, 1) >> 24, 0u);
}

TEST_F(PaintingTest, SamplingOnAlternateIdleFramesSparklesAtIndexOneRemovedAtTheEnd) {
    // With the whole grid marked every sample is a hit, which makes the number of sparkles exact
    // although the positions are random.
    painting->Glitter.Glitter_Grid()->fillRect({0, 0, kPageWidth, kPageHeight}, 0xFFCCCCCC);
    const int base = holder->numChildren();  // the canvas and the outline
    ASSERT_EQ(base, 2);
    painting->Update_Glitter();  // arms
    EXPECT_EQ(holder->numChildren(), base);
    painting->Update_Glitter();  // samples 3000 pixels, every one a mark
    EXPECT_EQ(holder->numChildren(), base + 3000);
    EXPECT_EQ(painting->Glitter.GlitCounter(), 3000);
    EXPECT_EQ(holder->getChildAt(0)->name(), "Drawing_Canvas_Bitmap");
    // A new sparkle goes in at index 1, just above the canvas, and pushes the earlier ones up.
    // After 3000 of them glit0 is at index 3000 and the outline at 3001.
    EXPECT_EQ(holder->getChildAt(1)->name(), "glit2999");  // the newest lies lowest
    EXPECT_EQ(holder->getChildAt(3000)->name(), "glit0");
    EXPECT_EQ(holder->getChildAt(base + 2999)->name(), "Lines");  // the outline stays on top
    painting->Update_Glitter();                                   // arms again: nothing new
    EXPECT_EQ(holder->numChildren(), base + 3000);
    auto sparkle = holder->getChildAt(1);
    EXPECT_GE(sparkle->scaleX(), 1);
    EXPECT_LE(sparkle->scaleX(), 3);
    runFrames(30);
    // Half a second in, some sparkles are gone and others remain, so their tweens differ in
    // length.
    EXPECT_LT(holder->numChildren(), base + 3000);
    EXPECT_GT(holder->numChildren(), base);
    runFrames(32);  // every tween lasts under 1 s
    EXPECT_EQ(holder->numChildren(), base);
    EXPECT_EQ(holder->getChildAt(1)->name(), "Lines");
}

TEST_F(PaintingTest, ClearGlitterGridRemovesSparklesAndResetsTheCounter) {
    painting->Glitter.Glitter_Grid()->fillRect({0, 0, kPageWidth, kPageHeight}, 0xFFCCCCCC);
    painting->Update_Glitter();
    painting->Update_Glitter();
    ASSERT_GT(holder->numChildren(), 2);
    // Called while the sparkles' tweens are still running, so it has to stop them as well as
    // remove the sprites.
    painting->Glitter.Clear_Glitter_Grid();
    EXPECT_EQ(holder->numChildren(), 2);
    EXPECT_EQ(painting->Glitter.GlitCounter(), 0);
    EXPECT_EQ(marks(), 0u);
    // A cleared grid is opaque black, not transparent.
    EXPECT_EQ(painting->Glitter.Glitter_Grid()->getPixel32(5, 5), 0xFF000000u);
    runFrames(62);  // the stopped tweens never call back
    EXPECT_EQ(holder->numChildren(), 2);
}

TEST_F(PaintingTest, SlowDeviceKeepsNoGlitterLayerYetSprays) {
    // Replaces the engine and holder that SetUp built.
    make(true);
    EXPECT_EQ(painting->Glitter.Glitter_Grid(), nullptr);
    EXPECT_EQ(painting->Glitter.Glitter_Bank().size(), 2u);
    painting->Set_Tool(kSwatchSpray, 0xD51138, 1.5);
    ASSERT_TRUE(painting->Choose_Coloring_Layer(at(50, 50)));
    for (int i = 0; i < 20; ++i) painting->Stroke_Step(at(40, 50), at(60, 50));
    std::size_t dots = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            dots += painting->Canvas_Data().getPixel32(x, y) != 0xFFFFFFFFu;
    EXPECT_GT(dots, 50u);
    // Brush, bucket and the idle update follow so that the other tools also run once without a
    // grid.
    painting->Set_Tool(kSwatchBrush, kGreen, 1);
    painting->Stroke_Step(at(40, 50), at(60, 50));
    painting->Set_Tool(kSwatchBucket, kGreen, 1);
    painting->Paint_Coloring_Full(at(50, 50));
    // Four calls, because an ordinary engine samples on every second one.
    for (int i = 0; i < 4; ++i) painting->Update_Glitter();
    EXPECT_EQ(holder->numChildren(), 2);  // nothing ever sparkles
    // No check follows: these two calls pass by coping with the missing grid.
    painting->Glitter.Clear_Glitter_Grid();
    painting->Erase_All();
}

}  // namespace
}  // namespace coloring_test
