/*
 * Measures and renders short strings with two known fonts and checks the results by relation, such
 * as equal, wider or double, instead of by fixed pixel counts. The suite registers the fonts once,
 * one from its path and one from bytes in memory, and the tests reach them through the family name
 * in a Style. Most tests change one field of a Style at a time, so a difference in the result can
 * be put down to that field.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A file that cannot be opened gives an empty vector, not an error; the registration that receives
// the bytes is what gets asserted.
std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the columns that hold at least one pixel with alpha above zero; the break keeps a column
// from being counted twice.
int inkColumns(const core::Image& image) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            if (image.pixel(x, y)[3] > 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

class TextTest : public ::testing::Test {
  protected:
    // Runs once for the suite, not per test, so the registered families are shared by its tests.
    static void SetUpTestSuite() {
        core::Log::setEcho(false);
        ASSERT_TRUE(text::Fonts::registerFile(kDejaVuMono, "Stand In Mono"));
        ASSERT_TRUE(text::Fonts::registerBytes(readFile(kDejaVu), "Memory Sans"));
    }
};

TEST_F(TextTest, RegisteredFamiliesDrawWithTheirFiles) {
    text::Style mono;
    mono.family = "Stand In Mono";
    mono.size = 20;
    // A monospaced face: "iii" and "WWW" are equally wide; a proportional one disagrees.
    EXPECT_DOUBLE_EQ(text::measure("iii", mono).width, text::measure("WWW", mono).width);

    // Copies the size along with the rest, so only the family differs between the two
    // measurements.
    text::Style fromMemory = mono;
    fromMemory.family = "Memory Sans";
    EXPECT_LT(text::measure("iii", fromMemory).width, text::measure("WWW", fromMemory).width);
    text::Style system = fromMemory;
    system.family = "DejaVu Sans";
    EXPECT_DOUBLE_EQ(text::measure("Hello", fromMemory).width,
                     text::measure("Hello", system).width);

    // Family lookup ignores case: the name was registered with capitals.
    EXPECT_TRUE(text::Fonts::known("stand in mono"));
    EXPECT_FALSE(text::Fonts::known("No Such Family 42"));
}

TEST_F(TextTest, AliasesAndUnknownFamilies) {
    ASSERT_TRUE(text::Fonts::addAlias("Corbel Test", "Stand In Mono"));
    text::Style s;
    s.size = 16;
    s.family = "Corbel Test";
    EXPECT_DOUBLE_EQ(text::measure("iii", s).width, text::measure("WWW", s).width);

    std::vector<std::string> lines;
    int id =
        core::Log::addObserver([&](core::LogLevel, std::string_view m) { lines.emplace_back(m); });
    s.family = "Missing Family For Test";
    text::Metrics missing = text::measure("Hello", s);
    // Removed before the next measurement so that only the missing family can add lines, and
    // before the vector the lambda refers to goes away.
    core::Log::removeObserver(id);
    s.family = text::Fonts::defaultFamily();
    // An unknown family is measured with the default one instead of giving zero width.
    EXPECT_DOUBLE_EQ(missing.width, text::measure("Hello", s).width);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Missing Family For Test"), std::string::npos);
}

TEST_F(TextTest, LineMetricsOfWrappedText) {
    text::Style s;
    s.family = "Memory Sans";
    s.size = 20;
    s.wordWrap = true;
    s.width = 120;
    s.leading = 3;
    text::Layout layout("the quick brown fox jumps over the lazy dog", s);
    const text::Metrics& m = layout.metrics();
    ASSERT_GE(m.numLines(), 3);
    double y = 0;
    // y sums the heights and leadings of the lines above. With three lines of height h and a
    // leading of 3, they start at 0, h + 3 and 2h + 6.
    for (const text::LineMetrics& line : m.lines) {
        EXPECT_LE(line.width, 120.0);
        EXPECT_NEAR(line.y, y, 1e-6);
        EXPECT_NEAR(line.ascent + line.descent, line.height, 1e-9);
        EXPECT_GT(line.ascent, line.descent);
        y += line.height + line.leading;
    }
    // Leading counts between lines only, so the last one is taken off: three lines give 3h + 6,
    // not 3h + 9.
    EXPECT_NEAR(m.height, y - s.leading, 1e-6);
    std::string joined;
    for (const std::string& t : layout.lineTexts()) joined += t + "|";
    // The bar joins the pieces, so a newline found here could only come from a line's own text.
    EXPECT_EQ(joined.find('\n'), std::string::npos);
    EXPECT_NE(joined.find("fox"), std::string::npos);
}

TEST_F(TextTest, HardBreaksAndAlignmentInABox) {
    text::Style s;
    s.family = "Memory Sans";
    s.size = 14;
    s.width = 200;
    struct Case {
        text::Align align;
        double expectedX;  // as a fraction of the free room
    } cases[] = {{text::Align::Left, 0}, {text::Align::Center, 0.5}, {text::Align::Right, 1}};
    for (const Case& c : cases) {
        s.align = c.align;
        text::Metrics m = text::measure("ab\nlonger line", s);
        ASSERT_EQ(m.numLines(), 2);
        const text::LineMetrics& shortLine = m.lines[0];
        EXPECT_NEAR(shortLine.x, (200 - shortLine.width) * c.expectedX, 0.5);
    }
}

TEST_F(TextTest, LetterSpacingBoldAndSize) {
    text::Style s;
    s.family = "Memory Sans";
    s.size = 20;
    double plain = text::measure("abcd", s).width;
    s.letterSpacing = 5;
    EXPECT_NEAR(text::measure("abcd", s).width, plain + 15, 1.0);  // three gaps
    // Put back to zero so that the extra width below comes from the bold face alone.
    s.letterSpacing = 0;
    s.bold = true;
    EXPECT_GT(text::measure("abcd", s).width, plain);
    s.bold = false;
    s.size = 40;
    EXPECT_NEAR(text::measure("abcd", s).width, plain * 2, 1.0);
}

TEST_F(TextTest, RenderUsesColourAndCoversTheInk) {
    text::Style s;
    s.family = "Memory Sans";
    s.size = 30;
    s.color = 0xFF0000;
    core::Image img = text::render("H", s, 2);
    ASSERT_FALSE(img.empty());
    bool solidRed = false;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            // Needs at least one fully covered pixel in the exact colour, which also fixes the
            // channel order as red first.
            if (p[3] == 255 && p[0] == 255 && p[1] == 0 && p[2] == 0) solidRed = true;
            if (p[3] > 0) {
                // Soft edge pixels keep nearly full red, so colour is not scaled by alpha; if it
                // were, a pixel with alpha 60 could hold at most 60.
                EXPECT_GT(p[0], 200);
            }
        }
    }
    EXPECT_TRUE(solidRed);
    EXPECT_GT(inkColumns(img), 10);
    EXPECT_TRUE(text::render("", s).empty());
}

TEST_F(TextTest, InvalidUtf8IsDrawnNotRejected) {
    text::Style s;
    // The bytes FF and FE can never occur in valid UTF-8.
    std::string bad = "ok\xff\xfe";
    text::Layout layout(bad, s);
    EXPECT_GT(layout.metrics().width, 0);
    EXPECT_EQ(layout.metrics().numLines(), 1);
}

TEST(TextPixels, Argb32RoundTripKeepsOpaqueAndClearPixels) {
    core::Image img(3, 1);
    // An opaque pixel, a clear one and another opaque one. They come back exactly even if the
    // buffer scales colour by alpha, because 255 changes nothing and the clear pixel is already
    // zero; a half-clear pixel could lose precision to rounding.
    const std::uint8_t px[] = {10, 20, 30, 255, 0, 0, 0, 0, 255, 128, 0, 255};
    std::copy(std::begin(px), std::end(px), img.rgba.begin());
    // Three pixels of four bytes; the 12 passed below is the length of a row in bytes.
    std::vector<std::uint8_t> buf(12);
    text::imageToArgb32(img, buf.data(), 12);
    core::Image back = text::imageFromArgb32(buf.data(), 3, 1, 12);
    EXPECT_EQ(back.rgba, img.rgba);
}

}  // namespace
