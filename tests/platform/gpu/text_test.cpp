/*
 * Checks bitmap fonts and text fields by numbers: parsing the font's XML, placing glyphs in a box,
 * and sizing a field to its text. The fixture builds a tiny font whose measures are easy to add
 * up, registers it by name so that fields can find it, and collects logged errors for the tests to
 * count. Two tables run parsing and placing over many inputs; the tests after them go through
 * TextField. The font registry and the log are shared by the whole process, so TearDown undoes
 * what SetUp put there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/gpu/bitmap_font.h"
#include "platform/gpu/text_field.h"

namespace {

// A font of size 10, line height 12: 'A' and 'B' 8 wide advancing 10, ' ' advancing 5,
// kerning A->B -2. The page is white where glyphs are.
const char* kFont = R"(<font>
  <info face="TinyFont" size="10"/>
  <common lineHeight="12" base="9"/>
  <chars count="3">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
    <char id="66" x="8" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
  </chars>
  <kernings><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

std::shared_ptr<gpu::Texture> page() {
    // 16 by 10 holds the two 8 by 10 glyphs side by side, 'A' from x 0 and 'B' from x 8. Filling
    // each byte with 255 makes the page white and opaque.
    core::Image img(16, 10);
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = 255;
    return gpu::Texture::fromImage(std::move(img));
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::Log::setEcho(false);
        // The message is a view, so its text is copied into errors and outlives the call.
        observer = core::Log::addObserver([this](core::LogLevel l, std::string_view m) {
            if (l == core::LogLevel::Error) errors.emplace_back(m);
        });
        font = gpu::BitmapFont::fromXml(page(), kFont, "tiny.fnt");
        gpu::FontRegistry::registerBitmapFont("TinyFont", font);
    }
    void TearDown() override {
        gpu::FontRegistry::clear();
        // The observer holds a pointer to this fixture; left in place, it would write into a
        // destroyed object at the next log line.
        core::Log::removeObserver(observer);
        core::Log::setEcho(true);
    }
    int observer = 0;
    std::vector<std::string> errors;
    std::shared_ptr<gpu::BitmapFont> font;
};

// The name serves twice: as the test's name, where googletest allows letters, digits and
// underscores, and as the font's file name, which the logged error must mention.
struct FontCase {
    const char* name;
    const char* xml;
    bool parses;
};

class FontTable : public TextTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontTable, ParsesOrRefusesWithOneLoggedLine) {
    // Drops what SetUp may have logged, so the count below belongs to this parse alone.
    errors.clear();
    auto f = gpu::BitmapFont::fromXml(page(), GetParam().xml, GetParam().name);
    EXPECT_EQ(f != nullptr, GetParam().parses);
    EXPECT_EQ(errors.size(), GetParam().parses ? 0u : 1u);
    // The EXPECT above does not end the test, so errors may still be empty here and errors[0]
    // needs the check.
    if (!GetParam().parses && !errors.empty()) {
        EXPECT_NE(errors[0].find(GetParam().name), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontTable,
    ::testing::Values(
        FontCase{"good", kFont, true}, FontCase{"notXml", "<font><info", false},
        FontCase{"noCommon", R"(<font><info face="x" size="10"/><chars/></font>)", false},
        FontCase{"noChars",
                 R"(<font><info face="x" size="10"/><common lineHeight="12" base="9"/></font>)",
                 false},
        FontCase{
            "zeroSize",
            R"(<font><info face="x" size="0"/><common lineHeight="12"/><chars><char id="65"/></chars></font>)",
            false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TextTest, FontFieldsAndKerning) {
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "TinyFont");
    EXPECT_EQ(gpu::BitmapFont::faceOfXml(kFont), "TinyFont");
    EXPECT_EQ(font->lineHeight(), 12);
    // A size of -1 means the font's own size, 10, and the zero box sets no limit: both glyphs stay
    // on one line.
    auto l = font->arrange("AB", 0, 0, -1, gpu::HAlign::Left, gpu::VAlign::Top, false);
    ASSERT_EQ(l.chars.size(), 2u);
    EXPECT_DOUBLE_EQ(l.chars[0].x, 1);
    EXPECT_DOUBLE_EQ(l.chars[1].x, 10 - 2 + 1);
    // The width adds up advances, 10 - 2 + 10 = 18, and not the drawn glyphs, which end at 9 + 8 =
    // 17.
    EXPECT_DOUBLE_EQ(l.width, 18);
    // The last argument turns kerning off, so 'B' starts at 10 + 1.
    auto noKern = font->arrange("AB", 0, 0, -1, gpu::HAlign::Left, gpu::VAlign::Top, false, false);
    EXPECT_DOUBLE_EQ(noKern.chars[1].x, 11);
}

struct ArrangeCase {
    const char* name;
    const char* text;
    double w, h, size;
    gpu::HAlign h_align;
    gpu::VAlign v_align;
    bool autoScale;
    double firstX, firstY, usedSize;
    std::size_t lines;  // by distinct y
};

class ArrangeTable : public TextTest, public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(ArrangeTable, PlacesGlyphs) {
    const ArrangeCase& c = GetParam();
    auto l = font->arrange(c.text, c.w, c.h, c.size, c.h_align, c.v_align, c.autoScale);
    ASSERT_FALSE(l.chars.empty());
    EXPECT_NEAR(l.chars[0].x, c.firstX, 1e-9);
    EXPECT_NEAR(l.chars[0].y, c.firstY, 1e-9);
    EXPECT_DOUBLE_EQ(l.fontSize, c.usedSize);
    std::set<double> ys;
    // Taking off the glyph's own scaled offset leaves the top of its line, which is the same for
    // each glyph on that line. The number of different values is then the number of lines.
    for (auto& pc : l.chars) ys.insert(pc.y - pc.glyph->yOffset * pc.scale);
    EXPECT_EQ(ys.size(), c.lines);
}

using gpu::HAlign;
using gpu::VAlign;
// The first glyph's place includes its offset of 1. Centred, x is (100 - 10) / 2 + 1 = 46 and y is
// (50 - 12) / 2 + 1 = 20; at the right and bottom they are 100 - 10 + 1 = 91 and 50 - 12 + 1 = 39.
// Two words with their blank take 18 + 5 + 18 = 41, more than the box of 30, so three words need
// three lines.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrangeTable,
    ::testing::Values(
        ArrangeCase{"leftTop", "A", 100, 50, 10, HAlign::Left, VAlign::Top, false, 1, 1, 10, 1},
        ArrangeCase{"centred", "A", 100, 50, 10, HAlign::Center, VAlign::Center, false, 46, 20, 10,
                    1},
        ArrangeCase{"rightBottom", "A", 100, 50, 10, HAlign::Right, VAlign::Bottom, false, 91, 39,
                    10, 1},
        ArrangeCase{"doubleSize", "A", 100, 50, 20, HAlign::Left, VAlign::Top, false, 2, 2, 20, 1},
        ArrangeCase{"wrapsAtSpaces", "AB AB AB", 30, 100, 10, HAlign::Left, VAlign::Top, false, 1,
                    1, 10, 3},
        ArrangeCase{"newline", "A\nB", 100, 100, 10, HAlign::Left, VAlign::Top, false, 1, 1, 10, 2},
        // 18 units wide at size 10 in a 9 box: shrinks to 5.
        ArrangeCase{"shrinksToFit", "AB", 9, 50, 10, HAlign::Left, VAlign::Top, true, 0.5, 0.5, 5,
                    1}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TextTest, FieldSizesAndDrawsABitmapText) {
    gpu::TextField field(100, 40, "AB", "TinyFont", -1, 0xFF0000);
    field.setHAlign(gpu::HAlign::Left);
    EXPECT_EQ(field.width(), 100);
    field.setAutoSize(gpu::AutoSize::Both);
    EXPECT_DOUBLE_EQ(field.width(), 18);
    EXPECT_DOUBLE_EQ(field.height(), 12);
    field.setText("AB AB");
    EXPECT_DOUBLE_EQ(field.width(), 18 + 5 + 18);
    double v = 0;
    ASSERT_TRUE(field.getProperty("width", v));
    EXPECT_DOUBLE_EQ(v, 41);
    // The box has to stop following the text first, so that the width set next is the one that
    // counts.
    field.setAutoSize(gpu::AutoSize::None);
    field.setWidth(60);  // sets the box, does not scale
    EXPECT_DOUBLE_EQ(field.scaleX(), 1);
    EXPECT_DOUBLE_EQ(field.width(), 60);
}

TEST_F(TextTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
    gpu::TextField a(100, 40, "x", "NoSuchFontAnywhere", 12);
    gpu::TextField b(100, 40, "y", "NoSuchFontAnywhere", 12);
    EXPECT_EQ(a.textBounds().width, 0);
    EXPECT_EQ(b.textBounds().width, 0);
    // Counts just the lines that name this font, so an unrelated error cannot upset the result.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("NoSuchFontAnywhere") != std::string::npos;
                            }),
              1);
}

TEST_F(TextTest, EngineFontsSizeToTheirText) {
    gpu::TextField field(0, 0, "Hello", "", 24, 0x000000);
    field.setAutoSize(gpu::AutoSize::Both);
    double w1 = field.width();
    EXPECT_GT(w1, 20);
    EXPECT_GT(field.height(), 10);
    field.setText("Hello Hello");
    // The text has more than twice the characters; a factor of 1.5 leaves room for whatever widths
    // the font gives them.
    EXPECT_GT(field.width(), w1 * 1.5);
    gpu::TextField shrunk(40, 30, "A very long line of words", "", 30, 0x000000);
    shrunk.setAutoScale(true);
    // One unit over the box of 40 allows for rounding in the measured width.
    EXPECT_LE(shrunk.textBounds().width, 41);
}

// Words laid out one after another (as the storybook does) keep their trailing blank: a
// centred, self-sizing field draws its glyphs from its left edge, never half a blank in.
TEST_F(TextTest, SelfSizingCentredWordsKeepTheirTrailingBlank) {
    for (const char* word : {"of ", "the ", "sheep ", "wore ", "muddy ", "duck ", "beyond ",
                             "grumpy ", "old ", "little ", "ribbons ", "for ", "big ", "day. "}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(word) + (bold ? " bold" : ""));
            gpu::TextField field(1, 1, word, "", 24, 0x000000, bold);
            field.setAutoSize(gpu::AutoSize::Both);
            // The same word without its last character, the blank, to measure the glyphs alone.
            const std::string bare(word, std::strlen(word) - 1);
            gpu::TextField glyphs(1, 1, bare, "", 24, 0x000000, bold);
            glyphs.setAutoSize(gpu::AutoSize::Both);
            EXPECT_GT(field.width(), glyphs.width() + 3) << "the blank counts in the width";
            // Centring a line measured without its blank in a field that counts it would move the
            // glyphs right by half a blank, so the left edge is what shows the two measures agree.
            EXPECT_NEAR(field.textBounds().x, 0, 0.01) << "the glyphs start at the left edge";
        }
    }
}

}  // namespace
