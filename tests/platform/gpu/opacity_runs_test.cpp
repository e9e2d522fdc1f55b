// Opacity runs and what the software canvas does with them: transparent stretches skipped,
// opaque ones copied, the pixels the same as blending every one; the clear that waits for
// the first drawing of each row; the last pixels of a span that is not a multiple of four.
#include "platform/gpu/opacity_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gpu/software_canvas.h"
#include "platform/gpu/span_blend.h"
#include "platform/gpu/texture.h"

namespace {

using gpu::BlendMode;
using gpu::OpacityRuns;
using gpu::QuadVertex;
using gpu::Tint;
using Kind = gpu::OpacityRuns::Kind;

// A picture of one row per string: '.' alpha 0, '#' alpha 255, '+' alpha 128.
core::Image fromRows(const std::vector<std::string>& rows) {
    // There must be at least one row, and the first sets the width: a shorter row further down
    // would be read past its end.
    core::Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Red tells the column and green the row, so a pixel taken from the wrong place has
            // the wrong colour.
            p[0] = static_cast<std::uint8_t>(10 + x), p[1] = static_cast<std::uint8_t>(20 + y);
            p[2] = 200, p[3] = c == '.' ? 0 : c == '#' ? 255 : 128;
        }
    return image;
}

// A run stores just its end, which is exclusive, and starts where the one before it stopped:
// "clear 10;opaque 20;" means columns 0 to 9 and 10 to 19.
std::string describe(std::span<const OpacityRuns::Run> runs) {
    std::string text;
    for (const auto& run : runs)
        text += (run.kind == Kind::Clear    ? "clear "
                 : run.kind == Kind::Opaque ? "opaque "
                                            : "mixed ") +
                std::to_string(run.end) + ";";
    return text;
}

TEST(OpacityRuns, EachRowIsCutIntoClearOpaqueAndMixedStretches) {
    // The minimum of eight applies to clear and opaque stretches, not to mixed ones. In
    // "++++###+++++" the three opaque pixels are too few, so 4 + 3 + 5 = 12 columns become one
    // mixed run, while a lone half-transparent pixel between long opaque stretches keeps a mixed
    // run of its own, from 11 to 12.
    struct Case {
        const char* what;
        std::string row;
        const char* runs;
    } cases[] = {
        {"one of each", "..........##########++++", "clear 10;opaque 20;mixed 24;"},
        {"all clear", "........................", "clear 24;"},
        {"all opaque", "########################", "opaque 24;"},
        // stretches under eight pixels join the mixed ones around them
        {"short opaque between mixed", "++++###+++++............", "mixed 12;clear 24;"},
        {"short clear at the start", ".....###################", "mixed 5;opaque 24;"},
        {"a single half-transparent pixel", "###########+############",
         "opaque 11;mixed 12;opaque 24;"},
    };
    for (const Case& c : cases) {
        const OpacityRuns runs(fromRows({c.row}));
        ASSERT_EQ(runs.height(), 1);
        EXPECT_EQ(describe(runs.row(0)), c.runs) << c.what;
    }
    // Exactly eight pixels are enough for a run of their own.
    const OpacityRuns two(fromRows({"########........", "................"}));
    EXPECT_EQ(describe(two.row(0)), "opaque 8;clear 16;");
    EXPECT_EQ(describe(two.row(1)), "clear 16;");
    // A row outside the picture, on either side, gives an empty span instead of a read out of
    // bounds.
    EXPECT_TRUE(two.row(2).empty());
    EXPECT_TRUE(two.row(-1).empty());
}

TEST(OpacityRuns, ASourceWorksThemOutInTheSecondFrameItIsDrawnAndAgainAfterAnUpdate) {
    // The argument of opacityRuns is a frame number. The first frame only notes that the source
    // was drawn, so a picture shown once is never scanned.
    gpu::TextureSource source(fromRows({"########........"}));
    EXPECT_EQ(source.opacityRuns(7), nullptr);
    EXPECT_EQ(source.opacityRuns(7), nullptr) << "the same frame again";
    // A different frame number shows that the picture is being drawn repeatedly, and now the runs
    // are built. Later frames get the same object back.
    const OpacityRuns* runs = source.opacityRuns(8);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(describe(runs->row(0)), "opaque 8;clear 16;");
    EXPECT_EQ(source.opacityRuns(9), runs);
    // New pixels make the old runs wrong, so the two-frame count starts again. The earlier pointer
    // is not read after this.
    source.update(fromRows({"................"}));
    EXPECT_EQ(source.opacityRuns(10), nullptr) << "new pixels, first frame";
    ASSERT_NE(source.opacityRuns(11), nullptr);
    // Asking again within frame 11 returns the finished runs; the null answer for a repeated frame
    // holds only before they exist.
    EXPECT_EQ(describe(source.opacityRuns(11)->row(0)), "clear 16;");
}

std::uint32_t sourceWord(const core::Image& image, int x, int y) {
    std::uint32_t word;
    // Copying the bytes avoids reading them through a pointer of another type. The word keeps the
    // image's byte order, red first in memory, whereas a frame word holds red in bits 16 to 23.
    std::memcpy(&word, image.pixel(x, y), sizeof word);
    return word;
}

// Positions are in frame pixels and u, v in picture pixels, not in fractions from 0 to 1.
QuadVertex corner(float x, float y, float u, float v, Tint tint) {
    return {x, y, u, v, tint.r, tint.g, tint.b, tint.a};
}

TEST(OpacityRuns, AnUprightPictureDrawnByItsRunsGivesTheSamePixelsAsBlendingEveryOne) {
    // 40 × 6 with long clear and opaque stretches and mixed pixels of random alpha.
    std::mt19937 random(11);
    // The distribution is over int because the standard does not allow a byte type here; the
    // results are narrowed when stored.
    std::uniform_int_distribution<int> byte(0, 255);
    core::Image image(40, 6);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(byte(random));
            // Bands are nine pixels wide and slide three to the left with each row. Row 0 is clear
            // up to 8, opaque from 9 to 17, random from 18 to 26, clear again up to 35 and opaque
            // for the last four. Rows thus hold stretches both above and below the eight-pixel
            // minimum.
            const int band = (x + 3 * y) / 9 % 3;
            p[3] = band == 0 ? 0 : band == 1 ? 255 : static_cast<std::uint8_t>(byte(random));
        }
    const OpacityRuns runs(image);
    // The empty tint leaves colours alone. The second makes even opaque pixels see-through and the
    // third changes their colour, so with either of them a plain copy of an opaque stretch would
    // be wrong.
    const Tint tints[] = {{}, {255, 255, 255, 90}, {40, 250, 128, 255}};
    // Whole picture at (3, 1); a part of it (u 5 to 33) at (-2, 0), cut by the frame's left
    // edge; the whole picture hanging over the right edge.
    struct Placement {
        float x, y, u0, u1;
    } placements[] = {{3, 1, 0, 40}, {-2, 0, 5, 33}, {30, 2, 0, 40}};
    for (BlendMode blend :
         {BlendMode::Normal, BlendMode::Auto, BlendMode::Add, BlendMode::Multiply, BlendMode::None})
        for (const Tint& tint : tints)
            for (const Placement& at : placements) {
                std::vector<std::uint32_t> frame(48 * 8), expected;
                // Each frame pixel is opaque with a colour worked out from its index. Neighbours
                // differ, so a write that lands one pixel off is seen.
                for (std::size_t i = 0; i < frame.size(); ++i)
                    frame[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
                expected = frame;
                // The reference: each covered frame pixel blended with its source pixel alone.
                const float w = at.u1 - at.u0;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 48; ++x) {
                        // Pixels are sampled at their centres. For the part placed at -2, frame
                        // column 0 gives 0.5 + 2 = 2.5, and 5 + 2.5 = 7.5 picks source column 7.
                        const float sx = static_cast<float>(x) + 0.5f - at.x;
                        const float sy = static_cast<float>(y) + 0.5f - at.y;
                        if (sx < 0 || sx >= w || sy < 0 || sy >= 6) continue;
                        const std::uint32_t s =
                            sourceWord(image, static_cast<int>(at.u0 + sx), static_cast<int>(sy));
                        // One pixel at a time through the scalar function, so neither runs nor
                        // grouping can influence the reference.
                        gpu::blendSpanScalar(&expected[static_cast<std::size_t>(y * 48 + x)], &s, 1,
                                             tint, blend);
                    }
                // Corner order is top left, top right, bottom left, bottom right.
                const QuadVertex c[4] = {corner(at.x, at.y, at.u0, 0, tint),
                                         corner(at.x + w, at.y, at.u1, 0, tint),
                                         corner(at.x, at.y + 6, at.u0, 6, tint),
                                         corner(at.x + w, at.y + 6, at.u1, 6, tint)};
                gpu::SoftwareCanvas canvas;
                canvas.attach(frame.data(), 48, 48, 8);
                canvas.drawQuad(&image, c, blend, &runs);
                // The frame is compared after detaching, since the canvas may leave work such as a
                // waiting clear until then.
                canvas.detach();
                EXPECT_EQ(frame, expected) << "blend " << static_cast<int>(blend) << ", tint alpha "
                                           << int{tint.a} << ", at " << at.x;
            }
}

TEST(OpacityRuns, ClearStretchesLeaveTheFrameAndOpaqueOnesReplaceIt) {
    const core::Image image = fromRows({"........########"});
    const OpacityRuns runs(image);
    std::vector<std::uint32_t> frame(16, 0xFF123456u);
    gpu::SoftwareCanvas canvas;
    canvas.attach(frame.data(), 16, 16, 1);
    const QuadVertex c[4] = {corner(0, 0, 0, 0, {}), corner(16, 0, 16, 0, {}),
                             corner(0, 1, 0, 1, {}), corner(16, 1, 16, 1, {})};
    canvas.drawQuad(&image, c, BlendMode::Normal, &runs);
    canvas.detach();
    // Columns 0 and 7 are the two ends of the clear stretch, and 8 and 15 those of the opaque one,
    // so a run cut one pixel too early or late shows here.
    EXPECT_EQ(frame[0], 0xFF123456u);
    EXPECT_EQ(frame[7], 0xFF123456u);
    // red 10 + x, green 20, blue 200
    EXPECT_EQ(frame[8], 0xFF1214C8u);
    // Red is 10 + 15 = 25, which is 0x19.
    EXPECT_EQ(frame[15], 0xFF1914C8u);
}

// A 6 × 4 frame cleared to grey only as it is drawn into.
class WaitingClearTest : public ::testing::Test {
  protected:
    // The stale colour is neither the grey nor the white the tests draw, so a pixel that was never
    // cleared can be recognised.
    static constexpr std::uint32_t kGrey = 0xFF808080u, kStale = 0xFF0000FFu;
    void SetUp() override {
        frame.assign(6 * 4, kStale);
        canvas.attach(frame.data(), 6, 6, 4);
        // Nothing is written yet; the canvas keeps the colour and owes it to each row of the
        // attached frame.
        canvas.clearBeneathDrawing(kGrey);
    }
    void draw(float x0, float y0, float x1, float y1, BlendMode blend, std::uint8_t alpha) {
        const Tint white{255, 255, 255, alpha};
        const QuadVertex c[4] = {corner(x0, y0, 0, 0, white), corner(x1, y0, 0, 0, white),
                                 corner(x0, y1, 0, 0, white), corner(x1, y1, 0, 0, white)};
        // Without a picture the quad is filled with the tint, so all texture coordinates can be 0.
        // It covers x0 up to but not including x1, and rows likewise.
        canvas.drawQuad(nullptr, c, blend);
    }
    std::uint32_t at(int x, int y) const { return frame[static_cast<std::size_t>(y * 6 + x)]; }
    std::vector<std::uint32_t> frame;
    gpu::SoftwareCanvas canvas;
};

TEST_F(WaitingClearTest, RowsNothingIsDrawnIntoAreClearedAtDetach) {
    // Detaching is the last moment at which the owed clear can be written, and with no drawing
    // that means all four rows.
    canvas.detach();
    for (std::uint32_t p : frame) EXPECT_EQ(p, kGrey);
}

TEST_F(WaitingClearTest, ACopyAcrossWholeRowsCoversThemAndTheOthersAreCleared) {
    // Rows 0 and 1 are overwritten from edge to edge, so grey beneath them could never be seen.
    // Rows 2 and 3 still need it.
    draw(0, 0, 6, 2, BlendMode::None, 255);
    canvas.detach();
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(at(x, 0), 0xFFFFFFFFu);
        EXPECT_EQ(at(x, 1), 0xFFFFFFFFu);
        EXPECT_EQ(at(x, 2), kGrey);
        EXPECT_EQ(at(x, 3), kGrey);
    }
}

TEST_F(WaitingClearTest, AnythingElseIsDrawnOverTheClearedRow) {
    // Half-transparent white over grey: 255 * 128 / 255 + 128 * 127 / 255 = 128 + 63.
    draw(1, 0, 3, 1, BlendMode::Normal, 128);
    // Copies over part of a row only: the rest of the row is grey.
    draw(2, 1, 4, 2, BlendMode::None, 255);
    // This one reaches the right edge but starts at column 3, so columns 0 to 2 must still turn
    // grey. Row 3 is touched by no draw at all.
    draw(3, 2, 6, 3, BlendMode::None, 255);
    canvas.detach();
    EXPECT_EQ(at(0, 0), kGrey);
    // 128 + 63 = 191, which is 0xBF.
    EXPECT_EQ(at(1, 0), 0xFFBFBFBFu);
    EXPECT_EQ(at(2, 0), 0xFFBFBFBFu);
    EXPECT_EQ(at(3, 0), kGrey);
    EXPECT_EQ(at(1, 1), kGrey);
    EXPECT_EQ(at(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(at(4, 1), kGrey);
    EXPECT_EQ(at(2, 2), kGrey);
    EXPECT_EQ(at(5, 2), 0xFFFFFFFFu);
    for (std::uint32_t p : frame) EXPECT_NE(p, kStale);
}

// A picture of 16 × 2 in one colour, with the alpha of each column given by `alphas` as in
// fromRows.
core::Image plain(std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::string& alphas) {
    // The string needs at least 16 characters, as each column reads its own; both rows share it.
    core::Image image(16, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const char c = alphas[static_cast<std::size_t>(x)];
            p[0] = r, p[1] = g, p[2] = b, p[3] = c == '.' ? 0 : c == '#' ? 255 : 128;
        }
    return image;
}

TEST_F(WaitingClearTest, PixelsCoveredByALaterOpaquePictureComeOutAsIfDrawnInTurn) {
    // The canvas must let go of the 6 by 4 frame first: assigning 32 pixels can move the vector's
    // storage, and detaching still writes the owed clear into the old one.
    canvas.detach();
    frame.assign(16 * 2, kStale);
    canvas.attach(frame.data(), 16, 16, 2);
    canvas.clearBeneathDrawing(kGrey);
    // The pictures and their runs stay alive until after the detach below, by which time the
    // canvas has finished with them.
    const core::Image red = plain(255, 0, 0, std::string(16, '#'));
    const core::Image blue = plain(0, 0, 255, "........########");
    const core::Image green = plain(0, 255, 0, "########........");
    const OpacityRuns redRuns(red), blueRuns(blue), greenRuns(green);
    auto picture = [&](const core::Image& image, const OpacityRuns& runs, BlendMode blend,
                       std::uint8_t alpha) {
        // The alpha applies to the whole picture, on top of the alpha of its own pixels.
        const Tint t{255, 255, 255, alpha};
        const QuadVertex c[4] = {corner(0, 0, 0, 0, t), corner(16, 0, 16, 0, t),
                                 corner(0, 2, 0, 2, t), corner(16, 2, 16, 2, t)};
        canvas.drawQuad(&image, c, blend, &runs);
    };
    auto white = [&](float x0, float x1, std::uint8_t alpha) {
        const Tint t{255, 255, 255, alpha};
        const QuadVertex c[4] = {corner(x0, 0, 0, 0, t), corner(x1, 0, 0, 0, t),
                                 corner(x0, 2, 0, 0, t), corner(x1, 2, 0, 0, t)};
        canvas.drawQuad(nullptr, c, BlendMode::Normal);
    };
    picture(red, redRuns, BlendMode::None, 255);        // the bottom picture, copied
    white(0, 16, 128);                                  // half-transparent, between
    // Blue's opaque run covers columns 8 to 15, so red and the first white cannot show there. Its
    // clear run must leave columns 0 to 7 as they were.
    picture(blue, blueRuns, BlendMode::Normal, 255);    // hides the right half
    white(12, 16, 128);                                 // over the blue
    // The runs call green opaque in columns 0 to 7, but the tint makes it half-transparent.
    // Whether a stretch hides what lies below depends on both, and treating this one as opaque
    // would lose the red and white.
    picture(green, greenRuns, BlendMode::Normal, 128);  // half-transparent: hides nothing
    canvas.detach();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Divisions drop the remainder: 128 * 127 / 255 is 63, so green over the left half
            // gives 127, 128 + 63 = 191 and 63, or 7F, BF and 3F.
            std::uint32_t expected;
            // red under white at 128: 255, 128 + 0, 128 + 0; then green at 128 over it:
            // 0 + 255 * 127 / 255, 128 + 128 * 127 / 255, 0 + 128 * 127 / 255
            if (x < 8)
                expected = 0xFF7FBF3Fu;
            else if (x < 12)
                expected = 0xFF0000FFu;
            else  // blue under white at 128: 128 + 0, 128 + 0, 128 + 127
                expected = 0xFF8080FFu;
            EXPECT_EQ(frame[static_cast<std::size_t>(y * 16 + x)], expected) << x << ", " << y;
        }
    }
}

TEST(SpanBlendTail, SpansOfAnyLengthMatchThePixelLoopAndStopAtTheirEnd) {
    std::mt19937 random(5);
    // Whole random words, so alpha varies along with the colours in both source and frame.
    std::uniform_int_distribution<std::uint32_t> any;
    const Tint tints[] = {{}, {200, 100, 50, 160}};
    for (BlendMode blend :
         {BlendMode::Normal, BlendMode::Add, BlendMode::Multiply, BlendMode::None})
        for (const Tint& tint : tints)
            for (int n = 1; n <= 9; ++n) {
                // Lengths 1 to 9 leave each possible remainder after groups of four, with zero,
                // one or two full groups before it. Ten pixels leave at least one beyond the
                // longest span.
                std::vector<std::uint32_t> source(10), frame(10);
                for (std::size_t i = 0; i < 10; ++i)
                    source[i] = any(random), frame[i] = any(random);
                std::vector<std::uint32_t> fast = frame, slow = frame;
                gpu::blendSpan(fast.data(), source.data(), n, tint, blend);
                gpu::blendSpanScalar(slow.data(), source.data(), n, tint, blend);
                EXPECT_EQ(fast, slow) << "blend " << static_cast<int>(blend) << ", n " << n;
                // Comparing the two results would miss an overrun made by both, so the first pixel
                // past the end is also checked against the untouched frame.
                EXPECT_EQ(fast[static_cast<std::size_t>(n)], frame[static_cast<std::size_t>(n)]);
            }
}

}  // namespace
