// Pictures cut out of a coloring sheet by their atlas entries: the rectangle's pixels, the
// whole sheet for an entry without one, transparency outside the sheet, and entries too
// large to cut refused instead of allocated.
#include <gtest/gtest.h>

#include <climits>

#include "scenes/ColoringBook/TextureAtlasTable.h"

namespace {

// A 16 x 8 sheet whose every pixel tells where it lies.
classic::BitmapDataPtr sheet() {
    auto s = classic::BitmapData::create(16, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) s->setPixel32(x, y, 0xFF000000u | std::uint32_t(y << 8 | x));
    return s;
}

TEST(AtlasCut, GivesTheRectanglesPixels) {
    const auto s = sheet();
    const auto a = CutAtlasPicture({"a", AtlasRectangle{3, 2, 4, 5}}, s.get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->height(), 5);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFF000203u);
    EXPECT_EQ(a->getPixel32(3, 4), 0xFF000606u);

    const auto whole = CutAtlasPicture({"w", std::nullopt}, s.get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 16);
    EXPECT_EQ(whole->getPixel32(15, 7), 0xFF00070Fu);

    const auto over = CutAtlasPicture({"o", AtlasRectangle{14, -1, 4, 3}}, s.get());
    ASSERT_TRUE(over);
    EXPECT_EQ(over->getPixel32(0, 0), 0u) << "above the sheet: transparent";
    EXPECT_EQ(over->getPixel32(1, 1), 0xFF00000Fu);
    EXPECT_EQ(over->getPixel32(2, 1), 0u) << "right of the sheet: transparent";

    // Numbers at the ends of the 32-bit range: nothing of the sheet, no overflow.
    for (const AtlasRectangle& far :
         {AtlasRectangle{INT_MIN, 0, 10, 1}, AtlasRectangle{INT_MAX - 5, 0, 100, 2},
          AtlasRectangle{0, INT_MIN, 3, 8192}}) {
        const auto cut = CutAtlasPicture({"far", far}, s.get());
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->width(), far.width);
        EXPECT_EQ(cut->getPixel32(0, 0), 0u);
    }
    const auto left = CutAtlasPicture({"l", AtlasRectangle{-5, 1, 8, 1}}, s.get());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->getPixel32(4, 0), 0u) << "left of the sheet: transparent";
    EXPECT_EQ(left->getPixel32(5, 0), 0xFF000100u);
    EXPECT_EQ(left->getPixel32(7, 0), 0xFF000102u);

    const auto missing = CutAtlasPicture({"m", AtlasRectangle{0, 0, 5, 6}}, nullptr);
    ASSERT_TRUE(missing) << "a missing sheet still gives the picture's size";
    EXPECT_EQ(missing->width(), 5);
    EXPECT_EQ(missing->getPixel32(2, 2), 0u);
}

TEST(AtlasCut, RefusesEmptyAndOversizedRectangles) {
    const auto s = sheet();
    const AtlasRectangle refused[] = {
        {0, 0, 0, 5},
        {0, 0, 5, 0},
        {0, 0, -3, 5},
        {0, 0, 8193, 1},
        {0, 0, 1, 8193},
        {0, 0, 4097, 4097},
        {0, 0, INT_MAX, INT_MAX},
        {INT_MIN, 0, 9000, 1},
    };
    for (const AtlasRectangle& r : refused) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        EXPECT_EQ(CutAtlasPicture({"r", r}, s.get()), nullptr);
    }
    EXPECT_EQ(CutAtlasPicture({"none", std::nullopt}, nullptr), nullptr);
    // The largest accepted: 8192 a side, 16,777,216 pixels.
    const auto largest = CutAtlasPicture({"l", AtlasRectangle{0, 0, 8192, 2048}}, nullptr);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width(), 8192);
    EXPECT_TRUE(CutAtlasPicture({"t", AtlasRectangle{0, 0, 1, 8192}}, nullptr));
}

}  // namespace
