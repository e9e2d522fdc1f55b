/*
 * Tests how text becomes a picture: first the fitting of a font size to a box, then the display
 * object that fills, outlines, places and redraws the result. The first group calls
 * CreateTextImages directly and checks the chosen size against the measured field. The second
 * builds styles through one helper and looks at the finished bitmaps. Expected sizes are derived
 * from the measured field or from a second picture, so they do not depend on the exact metrics of
 * the font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "builtin/builtin.h"
#include "platform/text/text.h"
#include "support/clsGradientDynamicText.h"
#include "support/clsSupport.h"

namespace {

// The built-in fonts, as the program registers them at start-up.
const bool kFontsRegistered = [] {
    // This runs while the file's constants are initialised, so the fonts are known before a test
    // measures text.
    for (const builtin::Font& font : builtin::fonts())
        text::Fonts::registerBytes(font.bytes, std::string(font.family));
    return true;
}();

const std::string kFont = "VagRounded";

TEST(GradientTextPicture, AFittingTextKeepsItsSize) {
    ASSERT_TRUE(kFontsRegistered && text::Fonts::known(kFont));
    auto made = clsSupport::CreateTextImages("Hello", kFont, 30, "left", 400, 200, false);
    EXPECT_EQ(made.chosenSize, 30);
    EXPECT_LE(made.fieldWidth, 400);
    // The picture is 4 larger than the field and rounded up after the addition: a field 101.2 wide
    // gives ceil(105.2) = 106.
    EXPECT_EQ(made.picture->width(), static_cast<int>(std::ceil(made.fieldWidth + 4)));
    EXPECT_EQ(made.picture->height(), static_cast<int>(std::ceil(made.fieldHeight + 4)));
}

TEST(GradientTextPicture, ALongTextShrinksToTheLargestSizeThatFits) {
    const std::string text = "A rather long name for a very small box";
    auto made = clsSupport::CreateTextImages(text, kFont, 60, "left", 300, 60, false);
    EXPECT_LT(made.chosenSize, 60);
    // Shrinking stops at size 4, so a fitting result lies between that floor and the requested
    // size.
    EXPECT_GE(made.chosenSize, 4);
    EXPECT_LE(made.fieldWidth, 300);
    EXPECT_LE(made.fieldHeight, 60);
    // One size larger does not fit: starting there shrinks to the same size again.
    auto larger = clsSupport::CreateTextImages(text, kFont, static_cast<int>(made.chosenSize) + 1,
                                               "left", 300, 60, false);
    EXPECT_EQ(larger.chosenSize, made.chosenSize);
}

TEST(GradientTextPicture, AtSizeFourATextMayOverflowItsBox) {
    // Not even size 4 fits a box of 30 by 5. The search ends there all the same, and the field
    // keeps its measured width instead of being cut to the box.
    auto made = clsSupport::CreateTextImages("Far too long for this box at any size", kFont, 20,
                                             "left", 30, 5, false);
    EXPECT_EQ(made.chosenSize, 4);
    EXPECT_GT(made.fieldWidth, 30);
}

TEST(GradientTextPicture, AntiAliasingSwitchesAtTheRequestedSizeForty) {
    EXPECT_EQ(clsSupport::CreateTextImages("Hi", kFont, 39, "left", 500, 500).antiAliasType,
              "advanced");
    EXPECT_EQ(clsSupport::CreateTextImages("Hi", kFont, 40, "left", 500, 500).antiAliasType,
              "normal");
    // The choice goes by the size asked for, not the one drawn: 60 shrinks below 40 here and still
    // gives "normal".
    auto shrunk = clsSupport::CreateTextImages("Hi there, friends", kFont, 60, "left", 120, 40);
    EXPECT_LT(shrunk.chosenSize, 40);
    EXPECT_EQ(shrunk.antiAliasType, "normal");
}

TEST(GradientTextPicture, AWrappedTextIsAsWideAsItsWidestLinePlusFourPlusTheSize) {
    auto made = clsSupport::CreateTextImages("one two three four five six seven", kFont, 20, "left",
                                             200, 400, true, false, true);
    ASSERT_GT(made.lines.size(), 1u);
    double widest = 0;
    for (const auto& l : made.lines) widest = std::max(widest, l.width);
    // The font size is added as spare width. With a widest line of 150.3 at size 20 the field is
    // ceil(174.3) = 175 and the picture 179.
    const double field = std::ceil(widest + 4 + made.chosenSize);
    EXPECT_EQ(made.fieldWidth, field);
    EXPECT_EQ(made.picture->width(), static_cast<int>(std::ceil(field + 4)));
    // 204 would be the box's 200 plus the border of 4, the result if the field took its width from
    // the box.
    EXPECT_NE(made.picture->width(), 204) << "not the box's width";
    // Forced wrapping joins the lines with line feeds.
    EXPECT_EQ(static_cast<std::size_t>(std::count(made.text.begin(), made.text.end(), '\n')),
              made.lines.size() - 1);
}

// Only colour, stroke and alignment vary; font, size 40 and the 600 by 100 box stay the same, so
// two pictures of one text differ just by what the test changed. The gradient has a single stop,
// which makes the fill one flat colour.
std::shared_ptr<clsTextData> style(std::uint32_t colour, int stroke, std::string alignment) {
    auto fill = std::make_shared<clsGradient>("linear", std::vector<std::uint32_t>{colour},
                                              std::vector<double>{1}, std::vector<int>{255}, 90);
    return std::make_shared<clsTextData>(fill, kFont, 40, std::make_shared<clsSize>(600, 100),
                                         stroke, 0x32ACDD, 1, classic::Point{}, alignment, 0, 2);
}

// The colour of the most opaque pixel of a picture.
std::uint32_t solidColour(const classic::BitmapData& p) {
    // The top byte is the alpha. Pixels at the edge of a letter are partly transparent, so the
    // most opaque one shows the fill best. Among equals the first found wins, and a fully
    // transparent picture gives 0.
    std::uint32_t best = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if ((p.getPixel32(x, y) >> 24) > (best >> 24)) best = p.getPixel32(x, y);
    return best;
}

TEST(GradientText, OneStopFillsEveryLetterWithItsColour) {
    clsGradientDynamicText purple("Purple", style(0x663091, 0, "left"));
    const auto& picture = *purple.Image->bitmapData();
    // The expected value is the style's 0x663091 with full alpha, 0xFF, in front.
    EXPECT_EQ(solidColour(picture), 0xFF663091u);
}

TEST(GradientText, AnOutlineOfFiveGrowsThePictureByTenEachWay) {
    clsGradientDynamicText plain("Rocket", style(0xFFFFFF, 0, "left"));
    clsGradientDynamicText outlined("Rocket", style(0xFFFFFF, 5, "left"));
    // The outline adds 5 on each side, so both width and height grow by 2 * 5 = 10.
    EXPECT_EQ(outlined.Image->bitmapData()->width(), plain.Image->bitmapData()->width() + 10);
    EXPECT_EQ(outlined.Image->bitmapData()->height(), plain.Image->bitmapData()->height() + 10);
}

TEST(GradientText, OnlyLowerCaseLeftHangsFromThePosition) {
    clsGradientDynamicText hanging("Title", style(0xFFFFFF, 0, "left"));
    EXPECT_EQ(hanging.Image->x(), 0);
    EXPECT_EQ(hanging.Image->y(), 0);
    for (const char* centred : {"Left", "center", "LEFT"}) {
        clsGradientDynamicText text("Title", style(0xFFFFFF, 0, centred));
        const auto& p = *text.Image->bitmapData();
        // Dividing by 2.0 keeps the half for odd sizes: a picture 101 wide sits at -50.5.
        EXPECT_EQ(text.Image->x(), -p.width() / 2.0) << centred;
        EXPECT_EQ(text.Image->y(), -p.height() / 2.0) << centred;
    }
}

TEST(GradientText, SettingTheSameTextRedrawsOnlyWhenForced) {
    clsGradientDynamicText text("Same", style(0xFFFFFF, 0, "left"));
    // The bitmaps are compared by identity. The same text would draw the same pixels, so their
    // content could not tell whether a redraw took place.
    auto before = text.Image->bitmapData();
    text.setText("Same");
    EXPECT_EQ(text.Image->bitmapData(), before);
    text.ForceRedrawOnSet = true;
    text.setText("Same");
    EXPECT_NE(text.Image->bitmapData(), before);
    text.setText("Other");
    EXPECT_EQ(text.text(), "Other");
}

TEST(GradientText, WithoutAStyleTheDefaultBoxShrinksItToFour) {
    clsGradientDynamicText text("Default");
    EXPECT_EQ(text.textData->font, "Dancing_Superserif");
    // Fitting leaves the style alone: its fontSize stays at the requested 12, while drawnSize()
    // reports the 4 that was used.
    EXPECT_EQ(text.textData->fontSize, 12);
    EXPECT_EQ(text.drawnSize(), 4);
    EXPECT_FALSE(text.mouseEnabled());
}

}  // namespace
