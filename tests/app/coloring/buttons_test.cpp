// The coloring book's buttons and captions: the latch, the light and its fade, the hit tests
// by rectangle and by pixel, and the caption's look.
#include <gtest/gtest.h>

#include "platform/classic/bitmap.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Text_Maker.h"
#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

// A picture sprite holding one bitmap, as the sheets cut them.
std::shared_ptr<classic::Sprite> picture(int w, int h, std::uint32_t argb) {
    // The bitmap stays at the sprite's own 0, 0, so a picture grows right and down from its
    // corner. InterfaceButton then has to shift it by half its size to centre it.
    auto sprite = classic::Sprite::create();
    sprite->addChild(classic::Bitmap::create(classic::BitmapData::create(w, h, true, argb)));
    return sprite;
}

class Buttons : public KitFixture {};

// Walks one button through a whole press. The picture spans 80..120 by 90..110 on the page and the
// light reaches 2 further on each side, so the presses at 81, 91 and 119, 109 test just inside
// opposite corners of the picture.
TEST_F(Buttons, PressLatchesAndLightsReleaseClearsTheLatchAndResetFades) {
    auto button = InterfaceButton::create(picture(40, 20, 0xFF3366CC), picture(44, 24, 0xFFFFFF00));
    button->setPosition(100, 100);
    show(button);
    // Half of 40 x 20 to the left and up: the button's own position is the middle of its picture.
    EXPECT_DOUBLE_EQ(button->STATIC_sp->x(), -20);
    EXPECT_DOUBLE_EQ(button->STATIC_sp->y(), -10);
    EXPECT_DOUBLE_EQ(button->width(), 44) << "the light widens the button";
    EXPECT_DOUBLE_EQ(button->ACTIVE_sp->alpha(), 0);

    EXPECT_TRUE(button->Down(at(110, 105)));
    EXPECT_DOUBLE_EQ(button->ACTIVE_sp->alpha(), 1);
    EXPECT_FALSE(button->Down(at(110, 105))) << "a second press without a release";
    // A release outside answers false but still clears the latch. Without that, a finger that slid
    // off would leave the button refusing later presses.
    EXPECT_FALSE(button->Up(at(130, 105))) << "released outside";
    EXPECT_DOUBLE_EQ(button->ACTIVE_sp->alpha(), 1) << "the light stays until Reset";
    EXPECT_TRUE(button->Down(at(81, 91))) << "the latch is clear again";
    EXPECT_TRUE(button->Up(at(119, 109)));

    button->Reset();
    // The fade is caught halfway at 0.25 s and must have ended by 0.55 s.
    seconds(0.25);
    EXPECT_GT(button->ACTIVE_sp->alpha(), 0);
    EXPECT_LT(button->ACTIVE_sp->alpha(), 1);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(button->ACTIVE_sp->alpha(), 0);
    // Force_Activate sets the latch and the full light at once, with no press and no fade.
    button->Force_Activate();
    EXPECT_TRUE(button->isDown);
    EXPECT_DOUBLE_EQ(button->ACTIVE_sp->alpha(), 1);
}

TEST_F(Buttons, OnlyAButtonOnScreenIsHit) {
    auto button = InterfaceButton::create(picture(40, 40, 0xFF3366CC));
    auto tab = classic::Sprite::create();
    tab->addChild(button);
    tab->setPosition(300, 300);
    show(tab);
    // Up answers by position alone: no Down came before it.
    EXPECT_TRUE(button->Up(at(300, 300)));
    // The tab is hidden, not the button, so the hit test has to look at the parents' visibility
    // too.
    tab->setVisible(false);
    EXPECT_FALSE(button->Up(at(300, 300))) << "hidden tab";
    EXPECT_FALSE(button->Down(at(300, 300)));
    tab->setVisible(true);
    button->removeFromParent();
    EXPECT_FALSE(button->Up(at(300, 300))) << "removed from its tab";
    EXPECT_FALSE(button->Pixel_Colision(at(300, 300)));
    // This button hangs in the visible tab right under the point, so only its lack of a picture
    // can make it miss.
    auto empty = InterfaceButton::create(classic::Sprite::create());
    tab->addChild(empty);
    EXPECT_FALSE(empty->Down(at(300, 300))) << "an empty picture is never hit";
    EXPECT_FALSE(empty->Pixel_Colision(at(300, 300)));
    empty->Destroy();
}

TEST_F(Buttons, PixelTestMissesClearAndPureBlackPixels) {
    // A plate: transparent left column, opaque black middle, coloured right, and a nearly
    // clear coloured pixel.
    auto data = classic::BitmapData::create(30, 10, true, 0);
    data->fillRect({10, 0, 10, 10}, 0xFF000000);
    data->fillRect({20, 0, 10, 10}, 0xFF2040A0);
    // Alpha 0 misses even with a colour written. The next pixel has alpha 1 and blue 1, the least
    // of each, and that is already a hit.
    data->setPixel32(5, 5, 0x00FF0000);
    data->setPixel32(6, 5, 0x01000001);
    auto sprite = classic::Sprite::create();
    sprite->addChild(classic::Bitmap::create(data));
    auto plate = InterfaceButton::create(sprite);
    plate->setPosition(515, 305);  // the picture spans 500..530 by 300..310
    show(plate);
    // Points fall to the pixel they lie in: 505.9 is column 5 (clear), 506.5 is column 6 (hit) and
    // 512 is column 12 (black). The right edge is outside: 529.9 is column 29, while 530 misses.
    const struct {
        double x, y;
        bool hit;
    } cases[] = {{502, 302, false}, {505.9, 305.5, false}, {506.5, 305.2, true},
                 {512, 305, false}, {525, 305, true},      {529.9, 309.9, true},
                 {530, 305, false}, {499.5, 305, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(plate->Pixel_Colision(at(c.x, c.y)), c.hit);
    }
    EXPECT_TRUE(plate->Up(at(502, 302))) << "the rectangle test counts clear pixels";
}

// The colours handed in, 0x123456 and 0x00FF00, must not show: the letters come out 0xFDFF00 and
// the filter's colour is black. Size and text do count, as a size of 35 gives a lower picture and
// spaces in the text a wider one.
TEST_F(Buttons, ACaptionIsYellowWithABlackGlowAndPaddedWithSpaces) {
    CB_Text_Maker maker;
    auto yes = maker.Create_a_Word("Yes", 0x123456, "Tastic", 70, 0x00FF00);
    auto spaced = maker.Create_a_Word("  Yes ", 0x123456, "Tastic", 70, 0x00FF00);
    auto small = maker.Create_a_Word("Yes", 0x123456, "Tastic", 35, 0x00FF00);
    const auto& data = *yes->bitmapData();
    EXPECT_FALSE(yes->smoothing());
    EXPECT_GT(data.height(), 70);
    EXPECT_LT(small->bitmapData()->height(), data.height());
    EXPECT_LT(data.width(), spaced->bitmapData()->width());
    EXPECT_EQ(maker.filter.color, 0x000000u);
    EXPECT_DOUBLE_EQ(maker.filter.strength, 3);
    int yellow = 0, dark = 0;
    int firstInk = data.width();
    for (int y = 0; y < data.height(); ++y) {
        for (int x = 0; x < data.width(); ++x) {
            const std::uint32_t p = data.getPixel32(x, y);
            // Faint pixels are skipped, so the soft rim of the glow counts neither as ink nor
            // towards the left margin.
            if ((p >> 24) < 200) continue;
            firstInk = std::min(firstInk, x);
            const std::uint32_t rgb = p & 0xFFFFFF;
            // Yellow must match exactly, which leaves blended letter edges out of the count. Dark
            // looks at red and green only, the two channels that are high in the yellow.
            if (rgb == 0xFDFF00)
                ++yellow;
            else if (((rgb >> 16) & 0xFF) < 60 && ((rgb >> 8) & 0xFF) < 60)
                ++dark;
        }
    }
    EXPECT_GT(yellow, 500) << "the letters";
    EXPECT_GT(dark, 100) << "the glow around them";
    EXPECT_GT(firstInk, 20) << "two spaces before the word";
}

}  // namespace
}  // namespace coloringtest
