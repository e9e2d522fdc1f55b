/*
 * Checks the static helpers of clsSupport one group at a time: clock and colour texts, plane
 * geometry, random numbers, string handling and bitmap work. There is no fixture, so a test builds
 * its own inputs and compares results with values worked out by hand. The random test seeds the
 * shared generator first so that its draws repeat. The picture tests build small sprites and
 * bitmaps and read back sizes, single pixels or overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/classic/bitmap.h"
#include "platform/core/random.h"
#include "support/clsSupport.h"

namespace {

TEST(SupportFormatting, ClockTexts) {
    struct Case {
        double sec;
        bool paddMinutes, paddHours, doubleDigits;
        const char* text;
    };
    // 3725 seconds are 1 h 2 min 5 s. paddMinutes shows a zero minute (0:05), paddHours a zero
    // hour (0:01:05), and doubleDigits widens the leading field to two digits. Fractions are cut
    // off, not rounded: 59.9 gives 59.
    const Case cases[] = {
        {65, true, false, false, "1:05"},      {5, true, false, false, "0:05"},
        {3725, true, false, false, "1:02:05"}, {5, false, false, false, "5"},
        {65, true, true, false, "0:01:05"},    {65, true, false, true, "01:05"},
        {3725, true, false, true, "01:02:05"}, {59.9, false, false, false, "59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsSupport::SecToTime(c.sec, c.paddMinutes, c.paddHours, c.doubleDigits), c.text)
            << c.sec;
    EXPECT_EQ(clsSupport::SecToTime(65, true, false, false, "."), "1.05");
}

TEST(SupportFormatting, ColourTexts) {
    EXPECT_EQ(clsSupport::uintToRGB(0xFF8000), "0xFF8000");
    // Leading zeros are kept, so a colour has six digits whatever its value; false drops the 0x
    // prefix.
    EXPECT_EQ(clsSupport::uintToRGB(0x0000FF, false), "0000FF");
    // The top byte, 80, is written after the other three, so the digits come out in a different
    // order from the number passed in.
    EXPECT_EQ(clsSupport::uintToARGB(0x80112233, false), "11223380");
    EXPECT_EQ(clsSupport::uintToARGB(0x80112233), "0x11223380");
}

TEST(SupportGeometry, BearingsDistancesAndLines) {
    // The bearing is 0 towards +y, 90 towards -x, 180 towards -y and 270 towards +x, measured from
    // the first point to the second.
    EXPECT_DOUBLE_EQ(clsSupport::GetDegreesBetweenCoords(0, 0, 10, 0), 270);
    EXPECT_DOUBLE_EQ(clsSupport::GetDegreesBetweenCoords(0, 0, 0, 10), 0);
    EXPECT_DOUBLE_EQ(clsSupport::GetDegreesBetweenCoords(0, 10, 0, 0), 180);
    EXPECT_NEAR(clsSupport::GetDegreesBetweenCoords(10, 0, 0, 0), 90, 1e-9);
    EXPECT_DOUBLE_EQ(clsSupport::GetDistanceBetweenCoords(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(clsSupport::ToDegrees(M_PI), 180);
    EXPECT_DOUBLE_EQ(clsSupport::GetPointOnLine2D(10, 20, 4), 14);
    EXPECT_DOUBLE_EQ(clsSupport::GetPointOnLine2D(20, 10, 4), 16) << "towards b when b < a";
    EXPECT_DOUBLE_EQ(clsSupport::GetPointOnLine2D(5, 5, 4), 5);
    EXPECT_DOUBLE_EQ(clsSupport::GetPointOnLine2DPercentage(10, 20, 0.25), 12.5);
    // The line from (0,0) to (6,8) is 10 long, so a distance of 5 lands halfway, at (3,4).
    auto p = clsSupport::GetPointOnLineFromCoords(0, 0, 6, 8, 5);
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_DOUBLE_EQ(p.y, 4);
    // Two equal points give a line of length 0 with no direction; the start point has to come back
    // rather than the result of a division by zero.
    auto same = clsSupport::GetPointOnLineFromCoords(2, 3, 2, 3, 5);
    EXPECT_DOUBLE_EQ(same.x, 2);
    auto mid = clsSupport::GetMidPointBetweenCoords(0, 0, 4, 6);
    EXPECT_DOUBLE_EQ(mid.y, 3);
    auto cross = clsSupport::GetIntersectionPointFromCoords(0, 0, 10, 10, 0, 10, 10, 0);
    ASSERT_TRUE(cross);
    EXPECT_DOUBLE_EQ(cross->x, 5);
    EXPECT_DOUBLE_EQ(cross->y, 5);
    EXPECT_FALSE(clsSupport::GetIntersectionPointFromCoords(0, 0, 10, 0, 0, 5, 10, 5))
        << "parallel lines";
    // A cubic from (0,0) to (3,0) with controls (1,3), (2,3): at the middle y is 2.25.
    auto b = clsSupport::GetBezierPoint({0, 0}, {3, 0}, {1, 3}, {2, 3}, 2, 1);
    // The two ends are passed before the two controls, and the final arguments 2 and 1 select the
    // middle of the curve: x = 0.375 * 1 + 0.375 * 2 + 0.125 * 3 = 1.5.
    EXPECT_DOUBLE_EQ(b.x, 1.5);
    EXPECT_DOUBLE_EQ(b.y, 2.25);
    // With duplicates the first match counts, hence 1 and not 2.
    EXPECT_EQ(clsSupport::GetIndexOfPointInVector({2, 3}, {{1, 1}, {2, 3}, {2, 3}}), 1);
    EXPECT_EQ(clsSupport::GetIndexOfPointInVector({9, 9}, {{1, 1}}), -1);
}

TEST(SupportRandom, RangesAndAFlatShuffle) {
    core::Random::instance().seed(7);
    EXPECT_EQ(clsSupport::randomEX(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        double v = clsSupport::randomEX(1, 6);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
        EXPECT_EQ(v, std::floor(v));
        // With a step of 0.1 results may pass the upper argument, so the limit tested is below 7;
        // with the default step they are whole numbers from 1 to 6 inclusive.
        double f = clsSupport::randomEX(1, 6, 0.1);
        EXPECT_GE(f, 1);
        EXPECT_LT(f, 7);
    }
    std::vector<std::any> src;
    for (int i = 0; i < 10; ++i) src.emplace_back(i);
    auto shuffled = clsSupport::RandomizeArray(src);
    ASSERT_EQ(shuffled.size(), 10u);
    std::vector<int> seen;
    for (const auto& one : shuffled) seen.push_back(std::any_cast<int>(one));
    // Sorting a copy shows that the shuffle lost and doubled nothing, while seen keeps the
    // shuffled order for the comparison with the identity.
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    // Not the identity: with seed 7 the shuffle moved some element.
    std::vector<int> identity(10);
    for (int i = 0; i < 10; ++i) identity[static_cast<std::size_t>(i)] = i;
    EXPECT_NE(seen, identity);
}

TEST(SupportText, Strings) {
    EXPECT_EQ(clsSupport::replace("a.b.c", ".", "::"), "a::b::c");
    // An empty search text matches everywhere, so it has to leave the input alone. The empty fill
    // text for padLeft below is a similar case: it could never reach the width of 3.
    EXPECT_EQ(clsSupport::replace("aaa", "", "x"), "aaa");
    EXPECT_EQ(clsSupport::trim("  \t hi there \n"), "hi there");
    EXPECT_EQ(clsSupport::trim(""), "");
    EXPECT_EQ(clsSupport::padLeft("7", "0", 3), "007");
    EXPECT_EQ(clsSupport::padLeft("7", "", 3), "7");
    EXPECT_EQ(clsSupport::escapePattern("a.b*(c)"), "a\\.b\\*\\(c\\)");
    // Quotes, line breaks and backslashes are escaped, but no enclosing quotes are added.
    EXPECT_EQ(clsSupport::_quote("say \"hi\"\n\\"), "say \\\"hi\\\"\\n\\\\")
        << "other characters are kept";
    EXPECT_EQ(clsSupport::_swapCase(U'a'), U'A');
    EXPECT_EQ(clsSupport::_swapCase(U'Q'), U'q');
    EXPECT_EQ(clsSupport::_swapCase(U'3'), U'3');
    EXPECT_EQ(clsSupport::_minimum(5, 2, 9), 2u);
}

TEST(SupportPictures, DisposalAndEffects) {
    clsSupport::DisposeOfSprite(nullptr);
    clsSupport::DisposeOfBitmap(nullptr);
    auto parent = classic::Sprite::create();
    auto sprite = classic::Sprite::create();
    sprite->addChild(classic::Sprite::create());
    sprite->addChild(classic::Sprite::create());
    sprite->setFilters({classic::GlowFilter{}});
    sprite->setPosition(5, 6);
    parent->addChild(sprite);
    // The local shared pointer keeps the sprite alive after its parent lets go of it, so its
    // emptied state can still be read.
    clsSupport::DisposeOfSprite(sprite.get());
    EXPECT_EQ(sprite->numChildren(), 0);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_TRUE(sprite->filters().empty());
    EXPECT_EQ(sprite->x(), 0);

    auto dot = classic::BitmapData::create(2, 2, true, 0xFFFF0000);
    auto stroke = clsSupport::CreateBitmapDataStroke(*dot, 3, 0x00FF00);
    // The outline adds its thickness on both sides: 2 + 2 * 3 = 8. The source therefore starts at
    // (3,3). The glow below grows the same way, 2 + 2 * 5 = 12.
    EXPECT_EQ(stroke->width(), 8);
    EXPECT_EQ(stroke->height(), 8);
    EXPECT_EQ(stroke->getPixel32(3, 3), 0xFFFF0000u) << "the source merged on top";
    // The mask removes the alpha byte, so just the colour of the corner is compared.
    EXPECT_EQ(stroke->getPixel32(0, 0) & 0xFFFFFFu, 0x00FF00u) << "the outline";
    auto glow = clsSupport::CreateBitmapDataGlow(*dot, 5, 0x0000FF);
    EXPECT_EQ(glow->width(), 12);
    EXPECT_EQ(glow->height(), 12);

    // A nine-slice stretch keeps the corners.
    auto src = classic::BitmapData::create(4, 4, true, 0xFF00FF00);
    // One odd pixel in the corner tells a kept corner from a stretched one, since the rest of the
    // source is plain green.
    src->setPixel32(0, 0, 0xFF123456);
    auto dialog = clsSupport::CreateDialogBitmapData(*src, 40, 30);
    EXPECT_EQ(dialog->width(), 40);
    EXPECT_EQ(dialog->getPixel32(0, 0), 0xFF123456u);
    EXPECT_EQ(dialog->getPixel32(20, 15), 0xFF00FF00u);
    auto resized = clsSupport::ResizeBitmapData(*src, 8, 2, false);
    EXPECT_EQ(resized->width(), 8);
    EXPECT_EQ(resized->height(), 2);
}

TEST(SupportPictures, OverlapIsPixelExact) {
    auto root = classic::Sprite::create();
    auto a = classic::Sprite::create();
    a->graphics().beginFill(0xFF0000);
    a->graphics().drawRect(0, 0, 10, 10);
    auto b = classic::Sprite::create();
    b->graphics().beginFill(0x0000FF);
    b->graphics().drawRect(0, 0, 10, 10);
    // Both squares hang under one root, so their positions share one coordinate space.
    root->addChild(a);
    root->addChild(b);
    b->setPosition(5, 5);
    EXPECT_TRUE(clsSupport::DoSpritesIntersect(*a, *b));
    // The squares share a strip from 9.5 to 10, half a unit wide, which does not count as overlap.
    b->setPosition(9.5, 0);
    EXPECT_FALSE(clsSupport::DoSpritesIntersect(*a, *b)) << "touching over less than one unit";
    b->setPosition(20, 0);
    EXPECT_FALSE(clsSupport::DoSpritesIntersect(*a, *b));
}

}  // namespace
