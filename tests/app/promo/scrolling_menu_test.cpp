/*
 * Sends pointer events and frames through the classic layer to a ScrollingMenu and checks where
 * its sheet ends up and which button numbers its callback reports. The fixture builds the window,
 * the sheet and the named buttons, then initialises and starts the menu. Tests press, move and
 * release, and step time with frame(). Positions are read after a frame has run, whereas a tap is
 * expected in the taps list directly after the release.
 */
#include <gtest/gtest.h>

#include "common/ScrollingMenu.h"
#include "platform/classic/stage.h"
#include "tests/app/promo/promo_fixture.h"
#include "utils/ClassicScreens.h"

namespace promotest {
namespace {

// A vertical list on the classic overlay: a 100 x 200 window over five 100 x 100 buttons, so
// the sheet may move from 0 up to -300.
class ScrollingList : public Promotion {
  protected:
    // The buttons go on the sheet before InitializeButtons(), which has to find them there to fill
    // buttonClips. The number that ends a button's name is the one a tap reports.
    void SetUp() override {
        Promotion::SetUp();
        list = std::make_shared<ScrollingMenu>(0, [this](int n) { taps.push_back(n); });
        list->horizontal = false;
        list->snapToCells = false;
        auto window = ClassicScreens::blackRect(0, 0, 100, 200, 1);
        list->addChild(window);
        list->mask_mc = window;
        auto sheet = classic::Sprite::create();
        list->addChild(sheet);
        list->menu_mc = sheet;
        for (int i = 0; i < buttons; ++i) {
            auto b = ClassicScreens::blackRect(0, i * 100.0, 100, 100, 1);
            b->setName("button_" + std::to_string(i));
            sheet->addChild(b);
        }
        // Covers x 500 to 600, outside the list, and is given no name, so a pointer at x 550 meets
        // a target that is no button.
        nameless = ClassicScreens::blackRect(500, 0, 100, 100, 1);
        classic::Layer::instance().overlay().addChild(list);
        classic::Layer::instance().overlay().addChild(nameless);
        list->InitializeButtons();
        list->Start();
    }
    void TearDown() override {
        list->Destroy();
        list->removeFromParent();
        nameless->removeFromParent();
        Promotion::TearDown();
    }
    void pointer(core::TouchPhase phase, double x, double y) {
        core::PointerEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        classic::Layer::instance().handlePointer(e);
    }
    void press(double y, double x = 50) { pointer(core::TouchPhase::Began, x, y); }
    void move(double y, double x = 50) { pointer(core::TouchPhase::Moved, x, y); }
    void release(double y, double x = 50) { pointer(core::TouchPhase::Ended, x, y); }
    void frame() { classic::Layer::instance().dispatchEnterFrame(); }
    double pos() const { return list->position(); }

    // SetUp() reads this while it fills the sheet, so a derived fixture has to change it before
    // calling the base SetUp().
    int buttons = 5;
    std::shared_ptr<ScrollingMenu> list;
    std::shared_ptr<classic::Sprite> nameless;
    std::vector<int> taps;
};

TEST_F(ScrollingList, BoundsFollowTheOverhang) {
    EXPECT_EQ(list->maxBound(), 0);
    EXPECT_EQ(list->minBound(), -300);
    ASSERT_EQ(list->buttonClips.size(), 5u);
    EXPECT_EQ(list->buttonClips[3]->name(), "button_3");
}

TEST_F(ScrollingList, ATapWithLessThanTheThresholdReportsTheButton) {
    press(150);
    frame();
    move(165);
    frame();
    release(165);
    EXPECT_EQ(taps, std::vector<int>{1});
    EXPECT_EQ(pos(), 0);
}

TEST_F(ScrollingList, ADragStartsBeyondTwentyUnitsWithoutAJump) {
    press(150);
    frame();
    move(170);  // 20: not yet
    frame();
    EXPECT_FALSE(list->dragging());
    // 29 units from the press start the drag and make 121 its origin: the move to 71 then gives 71
    // - 121 = -50, and -400 would give -521 without the bound.
    move(121);
    frame();
    EXPECT_TRUE(list->dragging());
    EXPECT_EQ(pos(), 0) << "the drag starts where the sheet is";
    move(71);
    frame();
    EXPECT_EQ(pos(), -50);
    move(-400);
    frame();
    EXPECT_EQ(pos(), -300) << "held at the bound";
}

TEST_F(ScrollingList, ASlowDragIsNoFlingAndNoTap) {
    press(190);
    frame();
    // At 170 the pointer is exactly 20 from the press, which is not enough; 165 starts the drag.
    // The last step of 5 units is too slow to become a slide.
    for (double y = 185; y >= 90; y -= 5) {
        move(y);
        frame();
    }
    release(90);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(list->sliding());
    const double dragged = pos();
    EXPECT_EQ(dragged, 90 - 165.0) << "dragged from where the threshold was passed";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(pos(), dragged);
}

TEST_F(ScrollingList, AFlingGlidesAndSlowsByFourFifthsAFrame) {
    press(190);
    frame();
    move(170);
    frame();
    move(130);  // 40 units in the last frame; the drag starts here
    frame();
    release(130);
    ASSERT_TRUE(list->sliding());
    // A frame moves the sheet by the current speed, then takes four fifths of it: 40, 32, 25.6 and
    // so on. The tenth step of 5.36870912 is still made; the 4.294967296 left after it ends the
    // slide.
    const double expected[] = {-40,       -72,        -97.6,       -118.08,      -134.464,
                               -147.5712, -158.05696, -166.445568, -173.1564544, -178.52516352};
    for (double e : expected) {
        frame();
        EXPECT_NEAR(pos(), e, 1e-6);
    }
    EXPECT_FALSE(list->sliding()) << "the speed fell below 5";
    EXPECT_NEAR(std::abs(list->speed()), 4.294967296, 1e-6);
    frame();
    EXPECT_NEAR(pos(), -178.52516352, 1e-6);
    EXPECT_TRUE(taps.empty());
}

TEST_F(ScrollingList, AFlingPastABoundSnapsBackAThirdAFrame) {
    press(100);
    frame();
    move(120);
    frame();
    move(160);  // +40: towards the upper bound the sheet already sits on
    frame();
    release(160);
    frame();  // slides to 40, beyond the bound: snapping
    EXPECT_TRUE(list->snapping());
    // Two thirds of the distance remain after a frame. From 3.51 the next place would be 2.34, but
    // the sheet is put on the bound instead, which ends the snapping.
    const double expected[] = {26.666666, 17.777777, 11.851851, 7.901234, 5.267489, 3.511659, 0};
    for (double e : expected) {
        frame();
        EXPECT_NEAR(pos(), e, 1e-5);
    }
    EXPECT_FALSE(list->snapping());
}

TEST_F(ScrollingList, ReleasesThatDidNotStartOnTheListReportMinusOne) {
    // No press came first, so the result is -1 although a nameless target lies under the pointer.
    // In the next test the press was on button_0, and the missing name matters.
    release(50, 550);
    EXPECT_EQ(taps, std::vector<int>{-1});
}

TEST_F(ScrollingList, AReleaseOverANamelessTargetIsLoggedAndNotReported) {
    press(50);
    release(50, 550);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(logged("Null target name in ScrollingMenu.handleRelease()"));
}

TEST_F(ScrollingList, StoppedAndPausedListsDoNotMove) {
    list->Pause();
    EXPECT_TRUE(list->isPaused());
    press(150);
    move(50);
    frame();
    EXPECT_EQ(pos(), 0);
    list->Resume();
    list->Stop();
    EXPECT_FALSE(list->isRunning());
    // A stopped list reports nothing at all for a release, not even -1.
    release(50);
    EXPECT_TRUE(taps.empty());
}

class ShortList : public ScrollingList {
  protected:
    void SetUp() override {
        // One button of 100 in a window of 200 leaves no overhang: 200 - 100 would be +100, but
        // the lower bound stays at 0.
        buttons = 1;
        ScrollingList::SetUp();
    }
};

TEST_F(ShortList, ContentShorterThanTheWindowNeverMoves) {
    EXPECT_EQ(list->minBound(), 0);
    EXPECT_EQ(list->maxBound(), 0);
    press(50);
    frame();
    move(10);
    frame();
    move(-60);
    frame();
    EXPECT_EQ(pos(), 0);
}

}  // namespace
}  // namespace promotest
