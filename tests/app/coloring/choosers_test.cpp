// The page chooser's rows and tap rule, the zoom chooser's magnifiers and highlight at the
// three screen shapes, and the loading cover.
#include <gtest/gtest.h>

#include "Zentrova.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Loading_Screen.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

class Choosers : public KitFixture {
  protected:
    void SetUp() override { loadSheets(); }
    std::shared_ptr<CB_Page_Selection> pageChooser(Page_Icon_Manager& icons) {
        auto chooser = std::make_shared<CB_Page_Selection>(*core_, icons, "Dimbletots");
        show(chooser);
        // An inactive chooser answers -1 and "Nothing", so it is switched on before a test presses
        // it.
        chooser->Activate_Bar();
        return chooser;
    }
};

TEST_F(Choosers, SixIconsFillTwoRowsOfThree) {
    auto icons = loadIcons();
    ASSERT_EQ(icons->getCount(), 6);
    auto chooser = pageChooser(*icons);
    EXPECT_DOUBLE_EQ(chooser->Pages_Holder->x(), 254);
    EXPECT_DOUBLE_EQ(chooser->Pages_Holder->y(), 227);
    // Icons 288 units wide (their frame reaches 3 beyond the picture), 13 apart.
    const double xs[] = {0, 301, 602, 0, 301, 602};
    const double ys[] = {0, 0, 0, 202, 202, 202};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(chooser->Page_Selection_Array[std::size_t(i)]->x(), xs[i]);
        EXPECT_DOUBLE_EQ(chooser->Page_Selection_Array[std::size_t(i)]->y(), ys[i]);
    }
    // The frame starts on icon 0: centred on the icon's origin plus half its size, 2 left
    // and 4 up.
    const auto& frame = *chooser->Frame;
    EXPECT_DOUBLE_EQ(frame.x(), 288.0 / 2 - frame.width() / 2 - 2);
    EXPECT_DOUBLE_EQ(frame.y(), 200.0 / 2 - frame.height() / 2 - 4);
    // Home and Close are placed by their middles, so half a width leads to their outer edges.
    EXPECT_DOUBLE_EQ(chooser->Home->x() - chooser->Home->width() / 2, 235);
    EXPECT_DOUBLE_EQ(chooser->Close->x() + chooser->Close->width() / 2, 1129);
}

// An odd count puts the smaller half on top: 7 / 2 gives 3 above and 4 below. Columns follow the
// icon's width, 100 + 13 = 113, but the second row stays at 202 although these icons are only 50
// high.
TEST_F(Choosers, SevenIconsPutThreeAboveAndFourBelow) {
    Page_Icon_Manager icons;
    for (int i = 0; i < 7; ++i) {
        auto icon = classic::Sprite::create();
        icon->addChild(
            classic::Bitmap::create(classic::BitmapData::create(100, 50, true, 0xFFFFFFFF)));
        // The list is filled by hand, as the loaded set holds six icons and cannot show an uneven
        // split.
        icons.Usable_Icons.push_back(icon);
    }
    auto chooser = pageChooser(icons);
    const double xs[] = {0, 113, 226, 0, 113, 226, 339};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(chooser->Page_Selection_Array[std::size_t(i)]->x(), xs[i]);
        EXPECT_DOUBLE_EQ(chooser->Page_Selection_Array[std::size_t(i)]->y(), i < 3 ? 0 : 202);
    }
}

TEST_F(Choosers, APageIsChosenByATapOfUnder15Units) {
    auto icons = loadIcons();
    auto chooser = pageChooser(*icons);
    // Icon 4: second column of the bottom row, centred near page (696, 525).
    const double y = 525;
    // The limit is strict and works both ways: 14 units is a tap, 15 is a drag. In the last case
    // icon 4 ends at 840 and icon 5 starts at 853, so 839 to 853.5 crosses the gap in 14.5 units
    // and still counts.
    const struct {
        double press, release;
        const char* answer;
        int selection;
    } cases[] = {
        {600, 614, "Loading_Page", 4},   {600, 615, "Nothing", 4},
        {600, 586, "Loading_Page", 4},   {600, 585, "Nothing", 4},
        {839, 853.5, "Loading_Page", 5},  // pressed on icon 4, released on icon 5: icon 5 wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.press) + " to " + std::to_string(c.release));
        // Back to 0 before each case, so a refused tap can be told from an accepted one: the
        // selection must still be 0.
        chooser->CurrentSelectedItem = 0;
        // The press reports the icon under it, but the selection is settled by the release.
        EXPECT_EQ(chooser->Click_Bar(at(c.press, y)), 4);
        EXPECT_EQ(chooser->Up_Bar(at(c.release, y)), c.answer);
        EXPECT_EQ(chooser->Get_Selection(), std::string(c.answer) == "Nothing" ? 0 : c.selection);
    }
    // The last case chose icon 5, so the frame must now be centred on that icon, not on the
    // pressed one.
    const auto& icon5 = *chooser->Page_Selection_Array[5];
    EXPECT_DOUBLE_EQ(chooser->Frame->x(), icon5.x() + 144 - chooser->Frame->width() / 2 - 2);
}

TEST_F(Choosers, ABackgroundPressChoosesNoPageAndHomeAndCloseAnswerOnRelease) {
    auto icons = loadIcons();
    auto chooser = pageChooser(*icons);
    EXPECT_EQ(chooser->Click_Bar(at(100, 700)), -1);
    // 9000 lies far beyond the 1366-unit page, so no release on it can come within 15 units of the
    // press. The release in the middle of icon 4 is therefore no tap.
    EXPECT_EQ(chooser->First_X, 9000);
    EXPECT_EQ(chooser->Up_Bar(at(696, 525)), "Nothing");
    const core::Point home = at(chooser->Home->x(), 135), close = at(chooser->Close->x(), 135);
    chooser->Click_Bar(home);
    EXPECT_DOUBLE_EQ(chooser->Home->ACTIVE_sp->alpha(), 1);
    // The button lit by the press must go dark again even when the release lands elsewhere, so the
    // light is checked once the fade has had time to end.
    EXPECT_EQ(chooser->Up_Bar(at(683, 700)), "Nothing") << "slid away from Home";
    seconds(0.6);
    EXPECT_DOUBLE_EQ(chooser->Home->ACTIVE_sp->alpha(), 0);
    chooser->Click_Bar(home);
    EXPECT_EQ(chooser->Up_Bar(home), "Home");
    chooser->Click_Bar(close);
    EXPECT_EQ(chooser->Up_Bar(close), "Close");
    chooser->Deactivate_Bar();
    // Both points answered or would answer while the chooser was active; here only Deactivate_Bar
    // makes them miss.
    EXPECT_EQ(chooser->Click_Bar(at(696, 525)), -1);
    EXPECT_EQ(chooser->Up_Bar(close), "Nothing") << "an inactive chooser answers nothing";
}

class ZoomChooser : public KitFixture {
  protected:
    void SetUp() override { loadSheets(); }
};

// The visible band runs from SPS to 1366 - SPS, and the highlight covers half its width and half
// the page's height. For 171 that is (1366 - 342) / 2 = 512.
TEST_F(ZoomChooser, MagnifiersAndHighlightFollowTheVisibleBand) {
    struct Place {
        const char* code;
        double x, y;
    };
    // At 68.6 half the band is 614.4, cut to 614 whole pixels. The right column is set from the
    // band's right edge, 1366 - 68.6 - 614 = 683.4, and the middle one half a width left of that,
    // 683.4 - 307 = 376.4. The magnifier edges lie 256 inside the band: 68.6 + 256 = 324.6 and
    // 1297.4 - 256 = 1041.4.
    const struct {
        double sps;
        int width;
        Place places[6];
        double leftEdge, rightEdge;  // the left column's right edges, the right one's left
    } cases[] = {
        {171,
         512,
         {{"TL", 171, 0},
          {"TR", 683, 0},
          {"BL", 171, 384},
          {"BR", 683, 384},
          {"TM", 427, 0},
          {"BM", 427, 384}},
         427,
         939},
        {68.6,
         614,
         {{"TL", 68.6, 0},
          {"TR", 683.4, 0},
          {"BL", 68.6, 384},
          {"BR", 683.4, 384},
          {"TM", 376.4, 0},
          {"BM", 376.4, 384}},
         324.6,
         1041.4},
        {0,
         683,
         {{"TL", 0, 0},
          {"TR", 683, 0},
          {"BL", 0, 384},
          {"BR", 683, 384},
          {"TM", 341.5, 0},
          {"BM", 341.5, 384}},
         256,
         1110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SPS " + std::to_string(c.sps));
        // This value is shared and static, and the chooser's layout depends on it, so it is set
        // before the chooser is built.
        Zentrova::StageProportionScale = c.sps;
        auto chooser = std::make_shared<CB_Zoom_Selection>(*core_);
        show(chooser);
        EXPECT_EQ(chooser->Highlight->bitmapData()->width(), c.width);
        EXPECT_EQ(chooser->Highlight->bitmapData()->height(), 384);
        EXPECT_FALSE(chooser->Highlight->visible());
        EXPECT_EQ(chooser->Cover->bitmapData()->getPixel32(10, 10), 0x788C8A8Au);
        const auto& tl = *chooser->Magnifiers[0];
        // Magnifiers are placed by their middles. The outer columns move with the band, while the
        // middle column stays at 683 for each shape.
        EXPECT_NEAR(tl.x() + tl.width() / 2, c.leftEdge, 1e-9);
        EXPECT_DOUBLE_EQ(tl.y(), 192);
        const auto& tr = *chooser->Magnifiers[1];
        EXPECT_NEAR(tr.x() - tr.width() / 2, c.rightEdge, 1e-9);
        EXPECT_DOUBLE_EQ(chooser->Magnifiers[4]->x(), 683);
        EXPECT_DOUBLE_EQ(chooser->Magnifiers[5]->y(), 576);
        // Magnifiers and places share one order: TL, TR, BL, BR, TM, BM. Reordering either breaks
        // the pairing of code and highlight.
        for (std::size_t i = 0; i < 6; ++i) {
            const auto& m = *chooser->Magnifiers[i];
            SCOPED_TRACE(c.places[i].code);
            EXPECT_EQ(chooser->Down(at(m.x(), m.y())), c.places[i].code);
            EXPECT_NEAR(chooser->Highlight->x(), c.places[i].x, 1e-9);
            EXPECT_NEAR(chooser->Highlight->y(), c.places[i].y, 1e-9);
            EXPECT_TRUE(chooser->Highlight->visible());
            EXPECT_EQ(chooser->Up(at(m.x(), m.y())), c.places[i].code);
        }
        // Taken down before the next shape, so that presses meet one chooser at a time.
        chooser->Destroy();
        chooser->removeFromParent();
    }
}

TEST_F(ZoomChooser, AReleaseOffTheMagnifiersFadesTheHighlightAndStaysUp) {
    Zentrova::StageProportionScale = 171;
    auto chooser = std::make_shared<CB_Zoom_Selection>(*core_);
    show(chooser);
    const auto& br = *chooser->Magnifiers[3];
    EXPECT_EQ(chooser->Down(at(br.x(), br.y())), "BR");
    // The middle of the page lies between the magnifiers, so this release cancels the choice.
    EXPECT_EQ(chooser->Up(at(683, 384)), "Nothing");
    seconds(0.25);
    EXPECT_GT(chooser->Highlight->alpha(), 0);
    EXPECT_LT(chooser->Highlight->alpha(), 1);
    seconds(0.3);
    EXPECT_FALSE(chooser->Highlight->visible());
    EXPECT_EQ(chooser->Down(at(683, 384)), "Nothing");
    const auto& tm = *chooser->Magnifiers[4];
    EXPECT_EQ(chooser->Down(at(tm.x(), tm.y())), "TM");
    // Two frames are enough to see the fade begin but not finish. The position is already exact by
    // then: the highlight jumps to its new place and only its alpha is eased.
    frames(2);
    EXPECT_GT(chooser->Highlight->alpha(), 0) << "fades in again from 0";
    EXPECT_LT(chooser->Highlight->alpha(), 0.5);
    EXPECT_NEAR(chooser->Highlight->x(), 427, 1e-9);
}

TEST_F(ZoomChooser, TheLoadingCoverIsBlackWithTheLoadingPictureInTheMiddle) {
    auto cover = std::make_shared<CB_Loading_Screen>();
    EXPECT_EQ(cover->Black->bitmapData()->width(), 1366);
    EXPECT_EQ(cover->Black->bitmapData()->height(), 768);
    EXPECT_EQ(cover->Black->bitmapData()->getPixel32(5, 5), 0xFF000000u);
    // Checked first, because an empty picture of width 0 could also sit at the centre and pass the
    // lines below.
    ASSERT_GT(cover->Loading->width(), 0);
    EXPECT_DOUBLE_EQ(cover->Loading->x() + cover->Loading->width() / 2, 683);
    EXPECT_DOUBLE_EQ(cover->Loading->y() + cover->Loading->height() / 2, 384);
    cover->Destroy();
    EXPECT_EQ(cover->numChildren(), 0);
}

}  // namespace
}  // namespace coloringtest
