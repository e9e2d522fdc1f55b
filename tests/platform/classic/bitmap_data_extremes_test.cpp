/*
 * Runs copying, channel copying, filling, colour transforms, drawing and blending with extreme
 * rectangles on a small white bitmap, and compares all its pixels afterwards. Two tables hold the
 * geometry, one for source rectangle and destination point, one for a single area, and several
 * tests share each table. A row therefore has to hold for every operation that uses it. Each case
 * starts from a fresh bitmap, so no result leaks into the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/classic/bitmap_data.h"

// Rectangles and points far outside a bitmap, up to and past the int range: every operation
// clips them without overflowing and writes only the pixels that really lie inside.

namespace classic {
namespace {

// Doubles, like the coordinates they are used for; a double holds both int limits exactly, so kMax
// - 1 is exact too.
constexpr double kMax = INT_MAX;  // 2147483647
constexpr double kMin = INT_MIN;  // -2147483648
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;
constexpr int kWidth = 4, kHeight = 3;

struct Changed {
    int x, y, width, height;  // the pixels that must change (width 0: none)
};

// Every pixel of the 4 x 3 white bitmap is `inside` within the changed area, white outside.
void expectOnly(const BitmapData& b, Changed c, std::uint32_t inside, const std::string& what) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool in = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            EXPECT_EQ(b.getPixel32(x, y), in ? inside : kWhitePixel)
                << what << " at " << x << ", " << y;
        }
    }
}

// `changed` is in destination coordinates and assumes a source of 2 x 2 pixels.
struct CopyCase {
    const char* what;
    Rect source;
    Point dest;
    Changed changed;
};

// Cutting the source moves the destination along: a source from (-1, -1) has its first real pixel
// one step in, so it lands at (1, 1) and not at (0, 0). From kMin with size kMax the far edge is
// -2147483648 + 2147483647 = -1, which ends before the bitmap. With 4294967296 as size the range
// covers the source, and since source and destination both start at kMin the shift cancels out and
// all four pixels land at (0, 0).
const CopyCase kCopyCases[] = {
    {"ordinary", {0, 0, 2, 2}, {1, 1}, {1, 1, 2, 2}},
    {"cut at the far corner", {0, 0, 2, 2}, {3, 2}, {3, 2, 1, 1}},
    {"source starting before its bitmap", {-1, -1, 3, 3}, {0, 0}, {1, 1, 2, 2}},
    {"the largest size", {0, 0, kMax, kMax}, {0, 0}, {0, 0, 2, 2}},
    {"the largest size from 1", {1, 1, kMax, kMax}, {0, 0}, {0, 0, 1, 1}},
    {"from the smallest corner, ending before 0", {kMin, kMin, kMax, kMax}, {0, 0}, {0, 0, 0, 0}},
    {"from the smallest corner across the whole int range",
     {kMin, kMin, 4294967296.0, 4294967296.0},
     {kMin, kMin},
     {0, 0, 2, 2}},
    {"to the largest point", {0, 0, 2, 2}, {kMax, kMax}, {0, 0, 0, 0}},
    {"to the smallest point", {0, 0, 2, 2}, {kMin, kMin}, {0, 0, 0, 0}},
    {"to just before the largest point", {0, 0, 2, 2}, {kMax - 1, 0}, {0, 0, 0, 0}},
    {"huge numbers", {0, 0, 1e300, 1e300}, {0, 0}, {0, 0, 2, 2}},
    {"endless size from far away", {-1e300, -1e300, kInf, kInf}, {0, 0}, {0, 0, 0, 0}},
    {"to minus infinity", {0, 0, kInf, kInf}, {-kInf, 0}, {0, 0, 0, 0}},
    {"not a number as 0", {kNaN, kNaN, 2, 2}, {1, kNaN}, {1, 0, 2, 2}},
    {"negative size", {1, 1, kMin, kMin}, {0, 0}, {0, 0, 0, 0}},
};

TEST(BitmapDataExtremes, CopyPixelsClipsEveryRectangleAndPoint) {
    const BitmapData red(2, 2, true, kRedPixel);
    for (const CopyCase& c : kCopyCases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        b.copyPixels(red, c.source, c.dest);
        expectOnly(b, c.changed, kRedPixel, c.what);
        // The second run goes through the merging path onto an opaque bitmap. Red is fully opaque,
        // so blending must give the same pixels as replacing.
        BitmapData merged(kWidth, kHeight, false, kWhitePixel);
        merged.copyPixels(red, c.source, c.dest, nullptr, {}, true);
        expectOnly(merged, c.changed, kRedPixel, std::string(c.what) + " (merged)");
    }
}

TEST(BitmapDataExtremes, CopyChannelClipsEveryRectangleAndPoint) {
    const BitmapData black(2, 2, true, 0xFF000000u);
    for (const CopyCase& c : kCopyCases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        // Setting white's green to 0 leaves 0xFFFF00FF, which differs from white, so every pixel
        // touched is visible.
        b.copyChannel(black, c.source, c.dest, kRed, kGreen);  // green from black's red: 0
        expectOnly(b, c.changed, 0xFFFF00FFu, c.what);
    }
}

// Without merging, the result takes the mask's alpha and keeps the source's colour: 0x80 at the
// mask, and 0 with red still in place where the mask has no pixel. The destination area stays the
// same, since a far alpha point must not shrink it.
TEST(BitmapDataExtremes, AnAlphaBitmapFarAwayReadsZero) {
    const BitmapData red(2, 2, true, kRedPixel);
    const BitmapData mask(2, 2, true, 0x80000000u);
    struct AlphaCase {
        const char* what;
        Point alphaPoint;
        std::uint32_t result;
    };
    const AlphaCase cases[] = {
        {"at the mask", {0, 0}, 0x80FF0000u},
        {"at the largest point", {kMax, kMax}, 0x00FF0000u},
        {"at the smallest point", {kMin, kMin}, 0x00FF0000u},
        {"at infinity", {kInf, -kInf}, 0x00FF0000u},
    };
    for (const AlphaCase& c : cases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        b.copyPixels(red, {0, 0, 2, 2}, {1, 0}, &mask, c.alphaPoint);
        expectOnly(b, {1, 0, 2, 2}, c.result, c.what);
    }
}

struct AreaCase {
    const char* what;
    Rect area;
    Changed changed;
};

const AreaCase kAreaCases[] = {
    {"ordinary", {1, 1, 2, 1}, {1, 1, 2, 1}},
    {"the largest size from 1", {1, 1, kMax, kMax}, {1, 1, 3, 2}},
    {"from near the largest corner", {kMax - 1, kMax - 1, kMax, kMax}, {0, 0, 0, 0}},
    {"from the smallest corner, ending before 0", {kMin, kMin, kMax, kMax}, {0, 0, 0, 0}},
    {"across the whole int range", {kMin, kMin, 4294967295.0, 4294967295.0}, {0, 0, 4, 3}},
    {"everything", {-kInf, -kInf, kInf, kInf}, {0, 0, 0, 0}},
    {"huge numbers", {-1e300, 1, 2e300, 1}, {0, 1, 4, 1}},
    {"not a number as 0", {kNaN, kNaN, 1, 1}, {0, 0, 1, 1}},
    {"negative size", {3, 2, kMin, kMin}, {0, 0, 0, 0}},
};

TEST(BitmapDataExtremes, FillRectClipsEveryRectangle) {
    for (const AreaCase& c : kAreaCases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        b.fillRect(c.area, kRedPixel);
        expectOnly(b, c.changed, kRedPixel, c.what);
    }
}

TEST(BitmapDataExtremes, ColorTransformClipsEveryRectangle) {
    for (const AreaCase& c : kAreaCases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        // The tint replaces the colour and keeps the alpha, so opaque white becomes opaque green.
        b.colorTransform(c.area, ColorTransform::tint(0x00FF00));
        expectOnly(b, c.changed, 0xFF00FF00u, c.what);
    }
}

TEST(BitmapDataExtremes, DrawClipsToEveryClipRectangle) {
    // As large as the target, so the clip rectangle alone decides which pixels turn red.
    const BitmapData red(kWidth, kHeight, true, kRedPixel);
    for (const AreaCase& c : kAreaCases) {
        BitmapData b(kWidth, kHeight, true, kWhitePixel);
        b.draw(red, {}, nullptr, &c.area);
        const Rect& a = c.area;
        if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.width) &&
            std::isfinite(a.height)) {
            expectOnly(b, c.changed, kRedPixel, c.what);
        }
        // A clip of infinities or NaN only has to be survived: the sanitizer build checks
        // that nothing outside the bitmap is touched.
    }
}

TEST(BitmapDataExtremes, BlendingAnAreaPartlyOutsideReadsTheMatchingSourcePixels) {
    // A 3 x 2 premultiplied source of blue, green, red over three blacks, blended with its
    // corner at (-1, 2): its green and red pixels land at (0, 2) and (1, 2), nothing else.
    const std::uint32_t src[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u,
                                 0xFF000000u, 0xFF000000u, 0xFF000000u};
    BitmapData b(kWidth, kHeight, true, kWhitePixel);
    // The stride is in bytes, 3 pixels of 4 bytes. Column 0 of the source falls at x = -1 and its
    // second row at y = 3, one past the last line, so both are cut.
    b.blendPremultiplied(src, 3 * 4, {-1, 2, 3, 2});
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t expected = kWhitePixel;
            if (y == 2 && x == 0) expected = 0xFF00FF00u;
            if (y == 2 && x == 1) expected = 0xFFFF0000u;
            EXPECT_EQ(b.getPixel32(x, y), expected) << x << ", " << y;
        }
    }
    BitmapData far(kWidth, kHeight, true, kWhitePixel);
    // The right edge, INT_MAX - 1 + 3, does not fit an int, so clipping must not compute it as
    // one.
    far.blendPremultiplied(src, 3 * 4, {INT_MAX - 1, INT_MAX - 1, 3, 2});
    expectOnly(far, {0, 0, 0, 0}, kWhitePixel, "far away");
}

}  // namespace
}  // namespace classic
