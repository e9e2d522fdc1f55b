// The software renderer's canvas: which pixels a quad covers, which source pixel each shows,
// and how it is blended, against values worked out by hand.
#include "platform/gpu/software_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gpu/span_blend.h"

namespace {

using gpu::BlendMode;
using gpu::QuadVertex;
using gpu::Tint;

// A straight RGBA source pixel as blendSpan reads it (bytes R, G, B, A).
std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Going through bytes keeps the order in memory R, G, B, A on any machine, and memcpy avoids
    // reading the array through another type. On a little-endian machine rgba(1, 2, 3, 4) is the
    // word 0x04030201.
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

TEST(SpanBlend, DivisionBy255RoundsDownOverTheWholeRange) {
    // 255 * 255 = 65025 is the largest product of two 8-bit channels, so the loop tries each value
    // such a product can take. ASSERT stops at the first mismatch instead of printing thousands.
    for (unsigned x = 0; x <= 255 * 255; ++x) ASSERT_EQ(gpu::div255(x), x / 255) << x;
}

// The two pixel layouts differ: the source is bytes R, G, B, A in memory, while the frame and the
// expected value are words 0xAARRGGBB. An empty tint leaves the source as it is.
struct BlendCase {
    const char* what;
    BlendMode blend;
    Tint tint;
    std::uint32_t source;  // straight RGBA
    std::uint32_t frame;   // 0xAARRGGBB before
    std::uint32_t expected;
};

TEST(SpanBlend, EachModeGivesTheWorkedOutPixel) {
    // Products are divided by 255 and rounded down one by one before they are added, so an
    // expected value can be one lower than a single division of the sum would give. Multiply takes
    // no account of the source's alpha: its case passes 10 and still gets the full product. None
    // writes the source's alpha into the frame, as 0x04 in its case shows.
    const BlendCase cases[] = {
        // 200 * 128 / 255 = 100, 32 * 127 / 255 = 15: 115; 50 + 31 = 81; 0 + 47 = 47
        {"half-transparent over",
         BlendMode::Normal,
         {},
         rgba(200, 100, 0, 128),
         0xFF204060,
         0xFF73512F},
        {"auto is over", BlendMode::Auto, {}, rgba(200, 100, 0, 128), 0xFF204060, 0xFF73512F},
        {"opaque over", BlendMode::Normal, {}, rgba(1, 2, 3, 255), 0xFF204060, 0xFF010203},
        {"transparent over", BlendMode::Normal, {}, rgba(1, 2, 3, 0), 0xFF204060, 0xFF204060},
        // alpha 128 over a transparent frame pixel: 128 + 0
        {"over keeps the frame's alpha rule",
         BlendMode::Normal,
         {},
         rgba(255, 0, 0, 128),
         0x00000000,
         0x80800000},
        // 100 + 32, 50 + 64, 0 + 96; alpha kept
        {"add", BlendMode::Add, {}, rgba(200, 100, 0, 128), 0xFF204060, 0xFF847260},
        {"add saturates", BlendMode::Add, {}, rgba(255, 255, 255, 255), 0xFF808080, 0xFFFFFFFF},
        // 128 * 128 / 255 = 64, 255 * 64 / 255 = 64, 0
        {"multiply", BlendMode::Multiply, {}, rgba(128, 255, 0, 10), 0xFF8040FF, 0xFF404000},
        {"none replaces", BlendMode::None, {}, rgba(1, 2, 3, 4), 0xFF204060, 0x04010203},
        // tint alpha 128: sa = 128, 255 * 128 / 255 = 128; alpha 128 + 127
        {"tinted alpha",
         BlendMode::Normal,
         {255, 255, 255, 128},
         rgba(255, 0, 0, 255),
         0xFF000000,
         0xFF800000},
        // tint colour halves red: 255 * 128 / 255 = 128
        {"tinted colour",
         BlendMode::None,
         {128, 255, 255, 255},
         rgba(255, 10, 20, 255),
         0xFF000000,
         0xFF800A14},
    };
    for (const BlendCase& c : cases) {
        for (int n : {1, 4, 9}) {  // one pixel, one block of four, blocks and a tail
            std::vector<std::uint32_t> frame(static_cast<std::size_t>(n), c.frame);
            std::vector<std::uint32_t> source(static_cast<std::size_t>(n), c.source);
            gpu::blendSpan(frame.data(), source.data(), n, c.tint, c.blend);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(frame[static_cast<std::size_t>(i)], c.expected)
                    << c.what << ", pixel " << i << " of " << n;
        }
    }
}

TEST(SpanBlend, TheFastLoopMatchesThePixelLoopForEveryModeAndTint) {
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> any;
    // No tint, alpha alone, colour alone, and a tint that takes everything to zero.
    const Tint tints[] = {{}, {255, 255, 255, 77}, {10, 200, 128, 255}, {0, 0, 0, 0}};
    for (BlendMode blend :
         {BlendMode::Normal, BlendMode::Add, BlendMode::Multiply, BlendMode::None}) {
        for (const Tint& tint : tints) {
            // 203 is 50 blocks of four and 3 left over, so the tail after the blocks is compared
            // as well.
            std::vector<std::uint32_t> source(203), frame(203);
            for (std::size_t i = 0; i < source.size(); ++i) {
                source[i] = any(random);
                frame[i] = any(random);
                // Runs of fully transparent and fully opaque pixels take the loop's shortcuts.
                if (i / 8 % 4 == 1) source[i] &= 0x00FFFFFF;
                // Pixels go in groups of eight, in a cycle of four groups: 8 to 15 are
                // transparent, 16 to 23 opaque, and 0 to 7 and 24 to 31 keep their random alpha.
                // The mask takes alpha as the top byte of the word, which holds for R, G, B, A
                // bytes on a little-endian machine.
                if (i / 8 % 4 == 2) source[i] |= 0xFF000000;
            }
            // Blending writes over the frame in place, so each loop needs its own copy of the same
            // start.
            std::vector<std::uint32_t> fast = frame, slow = frame;
            gpu::blendSpan(fast.data(), source.data(), static_cast<int>(source.size()), tint,
                           blend);
            gpu::blendSpanScalar(slow.data(), source.data(), static_cast<int>(source.size()), tint,
                                 blend);
            EXPECT_EQ(fast, slow) << "blend " << static_cast<int>(blend) << ", tint alpha "
                                  << int{tint.a};
        }
    }
}

// A frame of 12 × 10 pixels, drawn through a canvas on its inner 8 × 6 (from 2, 2): the
// border shows whether anything was written outside.
class CanvasTest : public ::testing::Test {
  protected:
    static constexpr int kW = 12, kH = 10;
    // The border differs from the background by one in each colour channel, so a clear that ran
    // past the inner area would be noticed, not just a stray quad.
    static constexpr std::uint32_t kBackground = 0xFF000000, kBorder = 0xFF010101;
    void SetUp() override {
        pixels.assign(kW * kH, kBorder);
        // The canvas starts at frame pixel (2, 2), index 2 * 12 + 2 = 26, and steps by the frame's
        // full width of 12 from row to row. It goes on writing through this pointer, so the vector
        // must not be resized while the canvas is attached.
        canvas.attach(pixels.data() + 2 * kW + 2, kW, 8, 6);
        canvas.clear(kBackground);
    }
    // A pixel of the canvas (0, 0 is the inner area's corner).
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>((y + 2) * kW + x + 2)];
    }
    // The canvas's rows as text: '.' background, '#' anything else.
    std::string coverage() const {
        // Any colour but the background counts as covered, so a quad drawn in opaque black would
        // look like no quad at all.
        std::string rows;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) rows += at(x, y) == kBackground ? '.' : '#';
            rows += '\n';
        }
        return rows;
    }
    bool borderUntouched() const {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The inner area is x 2 to 9 and y 2 to 7; the other 120 - 48 = 72 pixels must
                // still hold the border colour.
                const bool inner = x >= 2 && x < 10 && y >= 2 && y < 8;
                if (!inner && pixels[static_cast<std::size_t>(y * kW + x)] != kBorder) return false;
            }
        return true;
    }
    void solid(float x0, float y0, float x1, float y1, std::uint32_t rgb = 0xFFFFFF) {
        const auto r = static_cast<std::uint8_t>(rgb >> 16),
                   g = static_cast<std::uint8_t>(rgb >> 8), b = static_cast<std::uint8_t>(rgb);
        // The corners go top left, top right, bottom left, bottom right: row by row, not around
        // the outline. Without an image the colour comes from the corners, and u and v stay 0.
        const QuadVertex c[4] = {{x0, y0, 0, 0, r, g, b, 255},
                                 {x1, y0, 0, 0, r, g, b, 255},
                                 {x0, y1, 0, 0, r, g, b, 255},
                                 {x1, y1, 0, 0, r, g, b, 255}};
        canvas.drawQuad(nullptr, c, BlendMode::Normal);
    }
    std::vector<std::uint32_t> pixels;
    gpu::SoftwareCanvas canvas;
};

// Four opaque pixels in a row: red, green, blue, white.
core::Image strip() {
    core::Image image(4, 1);
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int x = 0; x < 4; ++x) {
        std::uint8_t* p = image.pixel(x, 0);
        p[0] = colours[x][0], p[1] = colours[x][1], p[2] = colours[x][2], p[3] = 255;
    }
    return image;
}
// These are frame words, 0xAARRGGBB, as at() returns them, and not the R, G, B, A bytes that
// strip() writes. An opaque, untinted copy matches them exactly.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kWhite = 0xFFFFFFFF;

// White and opaque, so the source's colours come through unchanged. u and v count source pixels
// and do not run from 0 to 1: the right edge of the strip is u 4.
QuadVertex corner(float x, float y, float u, float v) {
    return {x, y, u, v, 255, 255, 255, 255};
}

TEST_F(CanvasTest, APixelIsCoveredWhenItsCentreIsInside) {
    struct Case {
        float x0, y0, x1, y1;
        const char* rows;
    } cases[] = {
        {1, 1, 3, 2, "........\n.##.....\n........\n........\n........\n........\n"},
        // centres at 2.5 .. 4.5 lie in [2.5, 5.5): pixels 2, 3, 4
        {2.5f, 0, 5.5f, 1, "..###...\n........\n........\n........\n........\n........\n"},
        {2.6f, 0, 5.6f, 1, "...###..\n........\n........\n........\n........\n........\n"},
        // a quad narrower than a pixel that holds no centre covers nothing
        {1.6f, 0, 2.4f, 1, "........\n........\n........\n........\n........\n........\n"},
        // partly outside on every side: clipped, nothing written outside
        {-5, -5, 2, 20, "##......\n##......\n##......\n##......\n##......\n##......\n"},
        {6, 4, 40, 40, "........\n........\n........\n........\n......##\n......##\n"},
        {9, 0, 20, 6, "........\n........\n........\n........\n........\n........\n"},
    };
    // A centre on the left edge counts and one on the right edge does not, so quads that share an
    // edge neither overlap nor leave a gap. From 2.6 to 5.6 the centre 2.5 falls out and 5.5 comes
    // in, which gives pixels 3, 4 and 5. From 1.6 to 2.4 there is no centre, as the nearest are
    // 1.5 and 2.5.
    for (const Case& c : cases) {
        canvas.clear(kBackground);
        solid(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(coverage(), c.rows) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        EXPECT_TRUE(borderUntouched());
    }
}

TEST_F(CanvasTest, AnUnscaledPictureIsCopiedPixelForPixel) {
    const core::Image image = strip();
    // Here u = x - 1 at each pixel centre: pixel 1 has its centre at 1.5 and reads u 0.5, red;
    // pixel 4 reads u 3.5, white.
    const QuadVertex c[4] = {corner(1, 2, 0, 0), corner(5, 2, 4, 0), corner(1, 3, 0, 1),
                             corner(5, 3, 4, 1)};
    canvas.drawQuad(&image, c, BlendMode::Normal);
    EXPECT_EQ(at(0, 2), kBackground);
    EXPECT_EQ(at(1, 2), kRed);
    EXPECT_EQ(at(2, 2), kGreen);
    EXPECT_EQ(at(3, 2), kBlue);
    EXPECT_EQ(at(4, 2), kWhite);
    EXPECT_EQ(at(5, 2), kBackground);
    EXPECT_EQ(at(1, 1), kBackground);
    EXPECT_EQ(at(1, 3), kBackground);
}

TEST_F(CanvasTest, MirroredScaledAndTurnedPicturesSampleTheSourceUnderEachCentre) {
    const core::Image image = strip();
    // Mirrored: the right edge shows u 0.
    const QuadVertex mirrored[4] = {corner(1, 0, 4, 0), corner(5, 0, 0, 0), corner(1, 1, 4, 1),
                                    corner(5, 1, 0, 1)};
    // Across the quad u = 5 - x, so the centre 1.5 reads u 3.5, white, and 4.5 reads u 0.5, red.
    // The three quads of this test lie on separate rows, so the canvas need not be cleared between
    // them.
    canvas.drawQuad(&image, mirrored, BlendMode::Normal);
    EXPECT_EQ(at(1, 0), kWhite);
    EXPECT_EQ(at(2, 0), kBlue);
    EXPECT_EQ(at(3, 0), kGreen);
    EXPECT_EQ(at(4, 0), kRed);
    // Twice as wide: each source pixel covers two.
    const QuadVertex wide[4] = {corner(0, 1, 0, 0), corner(8, 1, 4, 0), corner(0, 2, 0, 1),
                                corner(8, 2, 4, 1)};
    canvas.drawQuad(&image, wide, BlendMode::Normal);
    // u = x / 2, so the centres 0.5 and 1.5 read 0.25 and 0.75, both in the red pixel.
    const std::uint32_t expectedWide[8] = {kRed,  kRed,  kGreen, kGreen,
                                           kBlue, kBlue, kWhite, kWhite};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, 1), expectedWide[x]) << x;
    // Turned a quarter clockwise about its top-left corner at (4, 2): the strip runs down.
    const QuadVertex turned[4] = {corner(4, 2, 0, 0), corner(4, 6, 4, 0), corner(3, 2, 0, 1),
                                  corner(3, 6, 4, 1)};
    // Now u grows with y and not with x: pixel (3, 3) has its centre at y 3.5 and reads u 3.5 - 2
    // = 1.5, green.
    canvas.drawQuad(&image, turned, BlendMode::Normal);
    EXPECT_EQ(at(3, 2), kRed);
    EXPECT_EQ(at(3, 3), kGreen);
    EXPECT_EQ(at(3, 4), kBlue);
    EXPECT_EQ(at(3, 5), kWhite);
    EXPECT_EQ(at(4, 3), kBackground);
    EXPECT_EQ(at(2, 3), kBackground);
    EXPECT_TRUE(borderUntouched());
}

TEST_F(CanvasTest, APartOfAnAtlasNeverShowsItsNeighbours) {
    const core::Image image = strip();
    // Only the green and blue pixels (u 1 to 3), stretched over seven pixels and a bit.
    const QuadVertex c[4] = {corner(0.2f, 0, 1, 0), corner(7.9f, 0, 3, 0), corner(0.2f, 1, 1, 1),
                             corner(7.9f, 1, 3, 1)};
    // u moves by 2 / 7.7, about 0.26, per pixel. The first centre reads about 1.08 and the last
    // about 2.90, both inside 1 to 3, so red or white here would mean sampling outside the part.
    canvas.drawQuad(&image, c, BlendMode::Normal);
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(at(x, 0) == kGreen || at(x, 0) == kBlue) << x;
}

TEST_F(CanvasTest, SolidAndGradientQuadsTakeTheCornersColours) {
    // Half-transparent red over black: 255 * 128 / 255 = 128.
    const QuadVertex half[4] = {{0, 0, 0, 0, 255, 0, 0, 128},
                                {2, 0, 0, 0, 255, 0, 0, 128},
                                {0, 1, 0, 0, 255, 0, 0, 128},
                                {2, 1, 0, 0, 255, 0, 0, 128}};
    canvas.drawQuad(nullptr, half, BlendMode::Normal);
    EXPECT_EQ(at(0, 0), 0xFF800000u);
    EXPECT_EQ(at(1, 0), 0xFF800000u);
    // Red on the left, blue on the right, over eight pixels: the colour moves across.
    const QuadVertex gradient[4] = {{0, 2, 0, 0, 255, 0, 0, 255},
                                    {8, 2, 0, 0, 0, 0, 255, 255},
                                    {0, 3, 0, 0, 255, 0, 0, 255},
                                    {8, 3, 0, 0, 0, 0, 255, 255}};
    // None writes the interpolated colour without blending it, so the values below are the
    // gradient's own.
    canvas.drawQuad(nullptr, gradient, BlendMode::None);
    // Pixel centres at 0.5 and 7.5 of 8: 1/16 and 15/16 of the way.
    EXPECT_EQ(at(0, 2), 0xFFEF0010u);
    // 255 / 16 is 15.9, rounded to 16 or 0x10, and 255 * 15 / 16 is 239.1, rounded to 239 or 0xEF.
    EXPECT_EQ(at(7, 2), 0xFF1000EFu);
    // The centres 3.5 and 4.5 of 8 leave red at about 143 and 112.
    EXPECT_GT(at(3, 2) >> 16 & 0xFF, at(4, 2) >> 16 & 0xFF);
}

TEST_F(CanvasTest, QuadsWithoutAreaOrPositionDrawNothing) {
    const float nan = std::nanf("");
    // Top and bottom are both at y 1, so the quad has width but no height.
    const QuadVertex flat[4] = {corner(1, 1, 0, 0), corner(5, 1, 4, 0), corner(1, 1, 0, 1),
                                corner(5, 1, 4, 1)};
    // One corner without a position is enough to drop the whole quad. Comparisons with NaN are
    // false, so a plain range check can let it through, and converting it to an integer is
    // undefined.
    const QuadVertex lost[4] = {corner(nan, 1, 0, 0), corner(5, 1, 4, 0), corner(1, 3, 0, 1),
                                corner(5, 3, 4, 1)};
    const core::Image image = strip();
    canvas.drawQuad(&image, flat, BlendMode::Normal);
    canvas.drawQuad(&image, lost, BlendMode::Normal);
    EXPECT_EQ(coverage(), "........\n........\n........\n........\n........\n........\n");
    EXPECT_TRUE(borderUntouched());
}

}  // namespace
