#include "platform/classic/coverage_mask.h"

#include <gtest/gtest.h>

#include "platform/classic/display_object.h"
#include "platform/classic/vector_art.h"

namespace classic {
namespace {

// A 10 x 10 mask: left half fully covered, column 5 half covered, the rest clear.
CoverageMask halfMask() {
    CoverageMask m(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) m.set(x, y, 255);
        m.set(5, y, 128);
    }
    return m;
}

TEST(CoverageMask, FromAShapeInAnyColourBlackIncluded) {
    for (std::uint32_t colour : {0xFF0000u, 0x000000u}) {
        auto shape = Shape::create();
        shape->graphics().beginFill(colour);
        shape->graphics().drawRect(2, 2, 4, 4);
        shape->graphics().endFill();
        CoverageMask m = CoverageMask::fromDisplayObject(*shape, 8, 8);
        EXPECT_EQ(m.at(3, 3), 255) << std::hex << colour;
        EXPECT_EQ(m.at(1, 1), 0);
        EXPECT_EQ(m.at(6, 6), 0);
        EXPECT_EQ(m.at(-1, 3), 0);  // outside reads 0
        EXPECT_EQ(m.at(8, 3), 0);
    }
}

TEST(CoverageMask, FromAGroupOfVectorArt) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
  <g id="a"><rect x="4" y="2" width="10" height="10" fill="#000000"/></g>
  <g id="b"><rect x="20" y="2" width="10" height="10" fill="#ff0000"/></g></svg>)";
    ASSERT_TRUE(VectorArt::registerSvg(
        "Coverage_Art", {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}));
    auto art = VectorArt::create("Coverage_Art");
    auto a = art->getChildByName("a");
    // The group alone, from its own corner: black draws coverage like any colour.
    CoverageMask m = CoverageMask::fromDisplayObject(*a, 12, 12);
    EXPECT_EQ(m.at(0, 0), 255);
    EXPECT_EQ(m.at(9, 9), 255);
    EXPECT_EQ(m.at(10, 5), 0);
    EXPECT_EQ(m.at(5, 10), 0);
}

TEST(CoverageMask, MaskedStampMultipliesAlphaAndLeavesClearPixelsExact) {
    BitmapData canvas(20, 10, false, 0xFFFFFFFF);
    canvas.setPixel32(8, 4, 0xFFCCCCCC);         // a mark outside the mask's cover
    BitmapData stamp(12, 10, true, 0xFF112233);  // opaque colour over the whole stamp
    stamp.setPixel32(0, 0, 0x09112233);          // alpha 9 at the corner
    // Stamp at (1, 0) on the canvas, reading the mask from its origin.
    stampMasked(canvas, stamp, 1, 0, halfMask(), 0, 0);
    EXPECT_EQ(canvas.getPixel32(2, 3), 0xFF112233u);  // full cover: the stamp's colour
    EXPECT_EQ(canvas.getPixel32(0, 3), 0xFFFFFFFFu);  // left of the stamp
    EXPECT_EQ(canvas.getPixel32(8, 4), 0xFFCCCCCCu);  // mask 0: bit-exact
    EXPECT_EQ(canvas.getPixel32(12, 4), 0xFFFFFFFFu);
    // Column 5 of the mask (canvas x 6) at half cover: div255(255 * 128) = 128.
    // Red: div255(0x11 * 128 + 0xFF * 127) = 34561 / 255, rounded: 136.
    EXPECT_EQ(canvas.getPixel32(6, 4) >> 16 & 0xFF, 136u);
    // Alpha 9 at full cover: div255(0x11 * 9 + 255 * 246) = 247.
    EXPECT_EQ(canvas.getPixel32(1, 0) >> 16 & 0xFF, 247u);
}

TEST(CoverageMask, StraightAlphaKeepsHueAtLowAlpha) {
    // A transparent target: colour c at alpha 9 over a clear pixel stays c.
    BitmapData layer(4, 4, true, 0);
    BitmapData stamp(4, 4, true, 0x0911B186);
    CoverageMask all(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) all.set(x, y, 255);
    stampMasked(layer, stamp, 0, 0, all, 0, 0);
    EXPECT_EQ(layer.getPixel32(1, 1), 0x0911B186u);
}

TEST(CoverageMask, WideStampsMatchThePixelFormulaInEveryLane) {
    // 37 pixels wide: the four-at-a-time path and the tail both run.
    BitmapData a(40, 3, false, 0xFF804020), b(40, 3, false, 0xFF804020);
    BitmapData stamp(37, 3, true, 0);
    CoverageMask m(37, 3);
    for (int x = 0; x < 37; ++x) {
        for (int y = 0; y < 3; ++y) {
            stamp.setPixel32(x, y, (std::uint32_t(x * 7 % 256) << 24) | 0x2080F0u);
            m.set(x, y, static_cast<std::uint8_t>((x * 29 + y * 50) % 256));
        }
    }
    stampMasked(a, stamp, 2, 0, m, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 37; ++x) {
            std::uint32_t sa = pixel::div255((std::uint32_t(x * 7 % 256)) * m.at(x, y));
            std::uint32_t want = pixel::over((sa << 24) | 0x2080F0u, 0xFF804020u);
            EXPECT_EQ(a.getPixel32(x + 2, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(a.getPixel32(0, 0), b.getPixel32(0, 0));
}

TEST(CoverageMask, FillUsesCoverageAsAlphaAndClipsToTheTarget) {
    BitmapData canvas(8, 8, false, 0xFF000000);
    fillMasked(canvas, 0x00FF00, -3, 2, halfMask());
    EXPECT_EQ(canvas.getPixel32(0, 2), 0xFF00FF00u);  // mask x 3
    EXPECT_EQ(canvas.getPixel32(1, 2), 0xFF00FF00u);  // mask x 4
    EXPECT_EQ(canvas.getPixel32(2, 2), 0xFF008000u);  // mask x 5, half: div255(255*128)=128
    EXPECT_EQ(canvas.getPixel32(3, 2), 0xFF000000u);  // clear
    EXPECT_EQ(canvas.getPixel32(0, 1), 0xFF000000u);  // above the mask
}

}  // namespace
}  // namespace classic
