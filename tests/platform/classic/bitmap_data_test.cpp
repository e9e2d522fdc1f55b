/*
 * Checks the bitmap's pixel operations against exact 32-bit values, written as alpha, red, green,
 * blue with the colour not multiplied by the alpha. Most tests build tiny bitmaps, run one
 * operation and read single pixels back, so rounding differences of one step already fail. Bitmaps
 * made with `false` as their third argument are opaque and force alpha to 255, which changes both
 * what is stored and how merging behaves. Sprites and pictures enter only as sources for draw().
 */
#include "platform/classic/bitmap_data.h"

#include <gtest/gtest.h>

#include "platform/classic/bitmap.h"
#include "platform/core/png_codec.h"

namespace classic {
namespace {

TEST(BitmapData, SetPixel32ReadsBackExactly) {
    BitmapData b(3, 2, true, 0);
    // The low alphas matter most: stored as rounded 8-bit premultiplied colour, 0x01FFFFFF might
    // survive but 0x00ABCDEF would lose its colour.
    const std::uint32_t values[] = {0x01FFFFFF, 0x80123456, 0x00ABCDEF,
                                    0xFFCCCCCC, 0x7F000001, 0xFE808080};
    for (int i = 0; i < 6; ++i) b.setPixel32(i % 3, i / 3, values[i]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.getPixel32(i % 3, i / 3), values[i]) << i;
    EXPECT_EQ(b.getPixel(1, 0), 0x123456u);
    EXPECT_EQ(b.getPixel32(5, 5), 0u);  // outside
    BitmapData opaque(1, 1, false, 0x00112233);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF112233u);
    // The alpha 0x10 is ignored, because an opaque bitmap keeps 255 whatever is written.
    opaque.setPixel32(0, 0, 0x10445566);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF445566u);
}

TEST(BitmapData, ZeroAndNegativeSizesAreEmpty) {
    // One side of zero or less empties the whole bitmap, so even 5 x 0 reports width 0. Writing to
    // it, reading from it and using it as a source must all do nothing.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {0, 0}}) {
        BitmapData b(w, h);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(b.width(), 0);
        b.fillRect({0, 0, 10, 10}, 0xFFFF0000);
        b.setPixel32(0, 0, 1);
        EXPECT_EQ(b.getPixel32(0, 0), 0u);
        BitmapData target(2, 2, true, 0x11223344);
        target.copyPixels(b, {0, 0, 5, 5}, {0, 0});
        target.draw(b);
        EXPECT_EQ(target.getPixel32(1, 1), 0x11223344u);
        EXPECT_TRUE(b.encodePng().empty());
    }
}

struct BlendCase {
    const char* name;
    std::uint32_t src, dst;
    bool transparentDst;
    std::uint32_t expected;
};

TEST(BitmapData, CopyPixelsMergeAlphaTable) {
    const BlendCase cases[] = {
        {"clear source keeps the pixel to the bit", 0x00FF0000, 0x80123456, true, 0x80123456},
        {"clear source on opaque", 0x00FF0000, 0xFF123456, false, 0xFF123456},
        {"opaque source replaces", 0xFF00FF00, 0x80123456, true, 0xFF00FF00},
        {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, false, 0xFF80007F},
        {"half red over nothing", 0x80FF0000, 0x00000000, true, 0x80FF0000},
        {"half over half", 0x80FF0000, 0x800000FF, true, 0xC0AA0055},
    };
    for (const BlendCase& c : cases) {
        BitmapData src(1, 1, true, c.src), dst(1, 1, c.transparentDst, c.dst);
        dst.copyPixels(src, src.rect(), {0, 0}, nullptr, {}, true);
        EXPECT_EQ(dst.getPixel32(0, 0), c.expected) << c.name;
    }
    // Without merging the source replaces, alpha and all.
    BitmapData src(1, 1, true, 0x40FF0000), dst(1, 1, true, 0xFF00FF00);
    dst.copyPixels(src, src.rect(), {0, 0});
    EXPECT_EQ(dst.getPixel32(0, 0), 0x40FF0000u);
}

TEST(BitmapData, WideMergeOntoOpaqueMatchesThePixelBlend) {
    // Rows long enough for the vector path, with every kind of source alpha.
    BitmapData src(37, 3, true, 0), dst(37, 3, false, 0);
    std::uint32_t seed = 7;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 37; ++x) {
            // Unsigned overflow wraps, so the sequence is the same on each run and a failure can
            // be repeated.
            seed = seed * 1664525 + 1013904223;
            // Every fifth column is clear and, apart from those, every seventh opaque; the rest
            // take the generator's top byte. Clear, opaque and partly clear pixels thus sit side
            // by side within a row.
            std::uint32_t a = (x % 5 == 0) ? 0 : (x % 7 == 0) ? 255 : seed >> 24;
            src.setPixel32(x, y, (a << 24) | (seed & 0xFFFFFF));
            dst.setPixel32(x, y, seed * 31);
        }
    // A copy taken before the merge, blended one pixel at a time with pixel::over to serve as the
    // reference for copyPixels.
    BitmapData expected = *dst.clone();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 37; ++x)
            expected.setPixel32(x, y, pixel::over(src.getPixel32(x, y), expected.getPixel32(x, y)));
    dst.copyPixels(src, src.rect(), {0, 0}, nullptr, {}, true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 37; ++x)
            EXPECT_EQ(dst.getPixel32(x, y), expected.getPixel32(x, y)) << x;
}

TEST(BitmapData, CopyPixelsClipsAndOffsets) {
    BitmapData src(2, 2, true, 0);
    src.setPixel32(0, 0, 0xFF000001);
    src.setPixel32(1, 0, 0xFF000002);
    src.setPixel32(0, 1, 0xFF000003);
    src.setPixel32(1, 1, 0xFF000004);
    BitmapData dst(3, 3, true, 0);
    dst.copyPixels(src, {0, 0, 2, 2}, {-1, 2});  // only (1,0) of the source lands, at (0,2)
    EXPECT_EQ(dst.getPixel32(0, 2), 0xFF000002u);
    EXPECT_EQ(dst.getPixel32(1, 2), 0u);
    EXPECT_EQ(dst.getPixel32(0, 1), 0u);
}

TEST(BitmapData, CopyPixelsWithAlphaBitmapAtOffset) {
    BitmapData src(2, 1, false, 0xFF336699);
    BitmapData mask(3, 1, true, 0);
    mask.setPixel32(1, 0, 0x80000000);
    mask.setPixel32(2, 0, 0xFF000000);
    BitmapData dst(2, 1, true, 0);
    // Source pixel i takes the alpha of mask pixel i + 1.
    dst.copyPixels(src, src.rect(), {0, 0}, &mask, {1, 0}, false);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80336699u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF336699u);
    // Past the mask's edge the alpha is 0.
    BitmapData dst2(2, 1, true, 0xFF00FF00);
    // Source pixel 0 reads mask pixel 2, which is opaque, and replaces the green. Pixel 1 reads
    // position 3, past the edge, so merging leaves the green alone.
    dst2.copyPixels(src, src.rect(), {0, 0}, &mask, {2, 0}, true);
    EXPECT_EQ(dst2.getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(dst2.getPixel32(1, 0), 0xFF00FF00u);
}

// One channel of 0x80115566 goes into 0x80445566 and the other three stay: red to alpha puts 0x11
// on top, while blue to green turns 0x55 into 0x66.
TEST(BitmapData, CopyChannelTable) {
    struct Case {
        unsigned from, to;
        std::uint32_t expected;
    } cases[] = {
        {kRed, kAlpha, 0x11000000 | 0x00445566},
        {kAlpha, kRed, 0x80805566},
        {kGreen, kBlue, 0x80445555},
        {kBlue, kGreen, 0x80446666},
    };
    for (const Case& c : cases) {
        BitmapData src(1, 1, true, 0x80115599 & 0xFF11FFFF);
        src.setPixel32(0, 0, 0x80115566);
        BitmapData dst(1, 1, true, 0x80445566);
        dst.copyChannel(src, src.rect(), {0, 0}, c.from, c.to);
        EXPECT_EQ(dst.getPixel32(0, 0), c.expected) << c.from << "->" << c.to;
    }
}

TEST(BitmapData, ColorTransformWithOffsets) {
    BitmapData b(2, 1, true, 0);
    b.setPixel32(0, 0, 0x00000000);
    b.setPixel32(1, 0, 0xFF102030);
    ColorTransform t = ColorTransform::tint(0x11B186);
    // The tint alone would keep the alpha; these two make it alpha * 0.1 + 9. The 34.5 for the
    // opaque pixel is cut to 34, or 0x22, and not rounded up.
    t.alphaMultiplier = 0.1;
    t.alphaOffset = 9;
    b.colorTransform(b.rect(), t);
    EXPECT_EQ(b.getPixel32(0, 0), 0x0911B186u);  // even clear pixels get the wash
    EXPECT_EQ(b.getPixel32(1, 0), 0x2211B186u);  // 255 * 0.1 + 9 = 34.5
}

TEST(BitmapData, DrawWithMatrixAndClip) {
    auto src = BitmapData::create(2, 2, false, 0xFFFF0000);
    BitmapData dst(6, 6, true, 0);
    Rect clip{0, 0, 5, 3};
    // Scaling comes first, so the 2 x 2 source covers x 2 to 5 and y 1 to 4; moving first would
    // double the offset to (4, 2). The clip is in target coordinates and cuts this to x below 5
    // and y below 3.
    dst.draw(*src, Matrix::scaling(2, 2).concat(Matrix::translation(2, 1)), nullptr, &clip);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool in = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(dst.getPixel32(x, y), in ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    }
}

TEST(BitmapData, DrawIgnoresTheSourcesOwnTransformAndKeepsUntouchedPixels) {
    auto sprite = Sprite::create();
    sprite->graphics().beginFill(0x00FF00);
    sprite->graphics().drawRect(0, 0, 1, 1);
    // If the position counted, the square would miss the 2 x 1 bitmap, and the alpha would make it
    // faint; draw() uses just the matrix it is given.
    sprite->setPosition(3, 3);
    sprite->setAlpha(0.2);
    BitmapData dst(2, 1, true, 0x01020304);
    dst.draw(*sprite);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0x01020304u);  // source alpha 0 here: unchanged to the bit
}

TEST(BitmapData, DrawWithColorTransformReachesTheWholePicture) {
    auto pic = BitmapData::create(2, 1, true, 0);
    pic->setPixel32(1, 0, 0xFFFFFFFF);
    Bitmap bmp(pic);
    ColorTransform t = ColorTransform::tint(0x0000FF);
    t.alphaMultiplier = 0.1;
    t.alphaOffset = 9;
    BitmapData dst(2, 1, true, 0);
    // The picture's left pixel is clear, yet the offset must lift its alpha to 9, so draw() may
    // not skip clear pixels before the transform.
    dst.draw(bmp, {}, &t);
    EXPECT_EQ(dst.getPixel32(0, 0) >> 24, 9u);
    EXPECT_EQ(dst.getPixel32(1, 0) >> 24, 34u);
    EXPECT_EQ(dst.getPixel32(1, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST(BitmapData, PngRoundTripKeepsEveryPixel) {
    BitmapData b(17, 5, true, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x)
            b.setPixel32(x, y, (std::uint32_t(x * 15) << 24) | (y * 0x10203u + x * 0x30507u));
    auto bytes = b.encodePng();
    ASSERT_FALSE(bytes.empty());
    auto image = core::decodePng(bytes);
    ASSERT_TRUE(image.has_value());
    auto back = BitmapData::fromImage(*image);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x) EXPECT_EQ(back->getPixel32(x, y), b.getPixel32(x, y));
}

TEST(BitmapData, CloneAndDispose) {
    auto b = BitmapData::create(2, 2, true, 0x11223344);
    auto c = b->clone();
    b->dispose();
    // A second dispose() must be harmless, and the clone must keep its own pixels.
    b->dispose();
    EXPECT_TRUE(b->empty());
    EXPECT_EQ(c->getPixel32(1, 1), 0x11223344u);
    // The rectangle reaches past the edges, so just the corner pixel (1, 1) is filled.
    c->fillRect({1, 1, 5, 5}, 0xFF000000);
    EXPECT_EQ(c->getPixel32(0, 0), 0x11223344u);
    EXPECT_EQ(c->getPixel32(1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace classic
