// The coloring HUD: the action strings of presses, drag frames and releases in order, the
// More tab's slide, the strips' scrolling and the sticker strip's tap rule, the size popup.
#include <gtest/gtest.h>

#include "common/DeviceInfo.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

// Where the controls lie on the page (page units), from the toolbar at (683, 618), the More
// tab at x 171, the zoom toggle at x 1135 and the box at the page centre.
constexpr double kToolY = 728;  // 155 below the toolbar's top, minus half a 90-unit button
// The x values are the toolbar's 683 plus the tool's own offset, for example 683 - 218 = 465 for
// the brush. The eraser sits 5 units lower than the others.
const core::Point kBrush{465, kToolY}, kCrayon{560, kToolY}, kBucket{890, kToolY},
    kEraser{1015, 733}, kSticker{355, kToolY};
// The first point falls in the gap between Crayon at 560 and Chalk at 667.
const core::Point kBetweenTools{613, kToolY}, kPlateCorner{173, 620};
const core::Point kHome{226, 703}, kPages{1139, 683};
// Swatch 2 covers 333 + 2 x 50 = 433 to 473, and this is its middle.
const core::Point kSwatch2{453, 656};  // strip window from x 333, swatches 50 apart
// Thumbnails are 40 wide and 75 apart from the window's left edge at 333: the first covers 333 to
// 373, the second 408 to 448.
const core::Point kThumb0{343, 658}, kThumb1{428, 658};
const core::Point kZoom{1135, 60}, kTrash{1135, 65};
// The More button lies 265 below its tab's origin, so it is at -235 + 265 = 30 while the tab is
// closed. The other three points hold for the open tab, whose y is 0, and must not be pressed
// before the slide has ended.
const core::Point kMoreClosed{226, 30}, kRecycle{226, 40}, kUndo{226, 112}, kCamera{226, 200};
const core::Point kYes{518, 449}, kNo{828, 449};
const core::Point kPage{683, 384};
// The size popup stands over its tool at y 688; its 70-unit buttons are stacked upwards.
const core::Point kScale2OverCrayon{560, 583}, kScale1OverEraser{1015, 653};

// Shows one HUD on the page and offers press, release and drag in page units, converted to pointer
// positions by at(). The HUD remembers the mode, the zoom, the open tab and the last press, so the
// order of calls within a test matters.
class Hud : public KitFixture {
  protected:
    void SetUp() override {
        loadSheets();
        hud = std::make_shared<CB_Interface_HUD>(*core_, kPalette, scaler_.get());
        show(hud);
    }
    std::string down(core::Point p) { return hud->Down(at(p.x, p.y)); }
    std::string up(core::Point p) { return hud->Up(at(p.x, p.y)); }
    // Takes the pointer's new position first and the previous one second.
    std::string move(core::Point p, core::Point last) {
        return hud->Move(at(p.x, p.y), at(last.x, last.y));
    }
    std::shared_ptr<CB_Interface_HUD> hud;
};

TEST_F(Hud, StartsWithBrushLitTheColourStripOnItsEighthColourAndSize1) {
    EXPECT_EQ(hud->Get_Mode(), "Brush");
    EXPECT_EQ(hud->Get_Zoom(), "Out");
    // Counted from 0, so 7 is the eighth colour.
    EXPECT_EQ(hud->Get_Selected_Color(), 7);
    EXPECT_DOUBLE_EQ(hud->Get_Selected_Scale(), 1);
    EXPECT_EQ(hud->Get_Selected_Sticker(), 0);
    auto& bottom = *hud->Bottom_Tab;
    EXPECT_TRUE(bottom.Tool("Brush")->isDown);
    EXPECT_DOUBLE_EQ(bottom.Tool("Brush")->ACTIVE_sp->alpha(), 1);
    EXPECT_TRUE(bottom.Color_Scroll->Get_Active());
    EXPECT_EQ(bottom.Color_Scroll->parent(), &bottom);
    EXPECT_FALSE(bottom.Sticker_Scroll->Get_Active());
    EXPECT_FALSE(bottom.Scale_Tab->checkActivated());
    // A closed popup is taken out of the display tree, not merely hidden.
    EXPECT_EQ(bottom.Scale_Tab->parent(), nullptr);
    // The dot over the eighth swatch: 7 x (40 + 10) + 20 - 23.
    EXPECT_DOUBLE_EQ(bottom.Color_Scroll->Selector->x(), 347);
    // Tab places.
    EXPECT_DOUBLE_EQ(hud->More_Tab->x(), 171);
    // The closed tab rests above the screen's top edge, with its More button left in view.
    EXPECT_DOUBLE_EQ(hud->More_Tab->y(), -235);
    EXPECT_DOUBLE_EQ(bottom.x(), 683);
    EXPECT_DOUBLE_EQ(bottom.y(), 618);
    EXPECT_DOUBLE_EQ(hud->Zoom_Tab->x(), 1135);
    EXPECT_DOUBLE_EQ(hud->Zoom_Tab->y(), 60);
    // Offsets from the toolbar's origin. Buttons are centred on their own origin, so y plus half
    // the height is the lower edge: 155 for six of them and 160 for the eraser.
    const double toolX[] = {-328, -218, -123, -16, 82, 207, 332};
    const char* order[] = {"Sticker", "Brush", "Crayon", "Chalk", "Spray", "Bucket", "Eraser"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(order[i]);
        auto tool = bottom.Tool(order[i]);
        EXPECT_DOUBLE_EQ(tool->x(), toolX[i]);
        EXPECT_DOUBLE_EQ(tool->y() + tool->height() / 2, i == 6 ? 160 : 155);
    }
}

TEST_F(Hud, PressesDragsAndReleasesAnswerInOrder) {
    // For 'W' the x of p is a time in seconds and action is not read. For 'M' p is the new
    // position and from the previous one.
    struct Step {
        char op;  // 'D' press, 'U' release, 'M' drag frame (from `from`), 'W' wait
        core::Point p;
        const char* action;
        core::Point from{};
    };
    // One long session: a step starts from the state the earlier ones left, so inserting or moving
    // a row can change the answers after it. The 0.6 s wait lets the More tab finish its 0.5 s
    // slide, because Undo, Camera and Recycle are pressed where they lie when it is open. Recycle
    // brings up the box, which then blocks the rest of the HUD until Yes or No. The last rows run
    // in sticker mode, where the zoom toggle gives no answer.
    const Step steps[] = {
        {'D', kBrush, "Brush"},
        {'U', kBrush, "Brush"},
        {'D', kBetweenTools, "Plate"},  // also closes the popup
        {'D', kPlateCorner, "Nothing"},
        {'D', kCrayon, "Crayon"},
        {'D', kScale2OverCrayon, "Scale_2"},
        {'D', kEraser, "Eraser"},
        {'D', kScale1OverEraser, "Scale_1"},
        {'D', kBucket, "Bucket"},
        {'D', kSwatch2, "Color_Scroll"},
        {'M', {423, 656}, "Scrolling_Colors", kSwatch2},
        {'U', {423, 656}, "Plate"},
        {'D', kHome, "Home"},
        {'U', kHome, "Home"},
        {'D', kPages, "Page"},
        {'U', kPages, "Page"},
        {'D', kZoom, "ZoomIn"},
        {'U', kZoom, "ZoomIn"},
        {'D', kZoom, "ZoomOut"},
        {'U', kZoom, "ZoomOut"},
        {'D', kMoreClosed, "More"},
        {'W', {0.6, 0}, ""},
        {'D', kUndo, "Undo"},
        {'U', kUndo, "Undo"},
        {'D', kCamera, "Camera"},
        {'U', kCamera, "Camera"},
        {'D', kRecycle, "Recycle"},
        {'U', kRecycle, "Recycle"},
        {'D', kUndo, "Nothing"},  // the box shows: only its words answer
        {'D', kPage, "Nothing"},
        {'U', kYes, "Yes"},
        {'D', kNo, "No"},
        {'D', kSticker, "Sticker"},  // also slides the open More tab closed
        {'D', kZoom, "Nothing"},     // no zoom in sticker mode
        {'U', kZoom, "Nothing"},
        {'D', kThumb0, "Sticker_Scroll"},
        {'U', kThumb0, "Sticker_Scroll"},
        {'D', kThumb1, "Sticker_Scroll"},
        {'M', {kThumb1.x - 5, kThumb1.y}, "Scrolling_Stickers", kThumb1},
        {'U', {kThumb1.x - 5, kThumb1.y}, "Sticker_Scroll"},
        {'D', kPage, "Nothing"},
        {'M', kTrash, "Nothing", kPage},  // the trash can shows only during a sticker drag
        {'U', kPage, "Nothing"},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++) + " " + s.op + " at " + std::to_string(s.p.x) +
                     "," + std::to_string(s.p.y));
        switch (s.op) {
            case 'D':
                EXPECT_EQ(down(s.p), s.action);
                break;
            case 'U':
                EXPECT_EQ(up(s.p), s.action);
                break;
            case 'M':
                EXPECT_EQ(move(s.p, s.from), s.action);
                break;
            case 'W':
                seconds(s.p.x);
                break;
        }
        // The three size buttons stand for 0.5, 1 and 1.5.
        if (s.op == 'D' && std::string(s.action) == "Scale_1") {
            EXPECT_DOUBLE_EQ(hud->Get_Selected_Scale(), 0.5);
        }
        // The strip scrolls after this press and the colour stays chosen, whereas a sticker is
        // chosen on release.
        if (s.op == 'D' && std::string(s.action) == "Color_Scroll") {
            EXPECT_EQ(hud->Get_Selected_Color(), 2) << "chosen on the press";
        }
        // Holds for these rows because the trash can is not showing during their drags.
        if (s.op == 'M') {
            EXPECT_EQ(hud->Get_Current_Up(), "Nothing");
        }
    }
    EXPECT_EQ(hud->Get_Mode(), "Sticker");
    EXPECT_EQ(hud->Get_Zoom(), "Out");
    // The last tap drifted 5 units on the second thumbnail, well under the limit of 100, so it
    // still chose index 1.
    EXPECT_EQ(hud->Get_Selected_Sticker(), 1);
    EXPECT_EQ(hud->More_Tab->StateStatus, "closed");
    EXPECT_FALSE(hud->Box_Showing());
}

TEST_F(Hud, AReleaseOnAToolLightsItWithoutChangingTheMode) {
    EXPECT_EQ(down(kSwatch2), "Color_Scroll");
    // No press on the crayon came before. The light follows the release but the mode follows
    // presses, so two tools end up lit.
    EXPECT_EQ(up(kCrayon), "Crayon");
    EXPECT_EQ(hud->Get_Mode(), "Brush");
    EXPECT_DOUBLE_EQ(hud->Bottom_Tab->Tool("Crayon")->ACTIVE_sp->alpha(), 1);
    EXPECT_DOUBLE_EQ(hud->Bottom_Tab->Tool("Brush")->ACTIVE_sp->alpha(), 1);
}

TEST_F(Hud, TheZoomToggleSwitchesOnlyForAPressThatBeganOnIt) {
    EXPECT_EQ(down(kSwatch2), "Color_Scroll");
    EXPECT_EQ(up(kZoom), "Nothing") << "a strip drag released over the toggle";
    EXPECT_EQ(down(kPage), "Nothing");
    EXPECT_EQ(up(kZoom), "Nothing") << "a press on the page released over the toggle";
    EXPECT_EQ(hud->Get_Zoom(), "Out");
    // The press is remembered, but its release lands on the brush, which leaves it pending. The
    // next press, on the page, has to clear it, or the release over the toggle would zoom in.
    EXPECT_EQ(down(kZoom), "ZoomIn");
    EXPECT_EQ(up(kBrush), "Brush");
    EXPECT_EQ(down(kPage), "Nothing");
    EXPECT_EQ(up(kZoom), "Nothing") << "a latch left by an earlier press does not count";
    EXPECT_EQ(hud->Get_Zoom(), "Out");
    EXPECT_EQ(down(kZoom), "ZoomIn");
    EXPECT_EQ(up(kZoom), "ZoomIn");
    EXPECT_EQ(hud->Get_Zoom(), "In");
    hud->Reset_Zoom();
    EXPECT_EQ(hud->Get_Zoom(), "Out");
    // The toggle offers the action that comes next: zoomed out, Zoom_In is in the tree and
    // Zoom_Out is not.
    EXPECT_EQ(hud->Zoom_Tab->Zoom_In->parent(), hud->Zoom_Tab.get());
    EXPECT_EQ(hud->Zoom_Tab->Zoom_Out->parent(), nullptr);
}

TEST_F(Hud, HomePressedAndReleasedElsewhereGivesNothingAndFadesOut) {
    EXPECT_EQ(down(kHome), "Home");
    // The press answered Home, so a caller must wait for the release to act, as sliding off the
    // button cancels it.
    EXPECT_EQ(up(kPage), "Nothing");
    seconds(0.6);
    EXPECT_DOUBLE_EQ(hud->Bottom_Tab->Home_BTN->ACTIVE_sp->alpha(), 0);
}

TEST_F(Hud, TheTrashCanAnswersOnlyDuringAStickerDrag) {
    EXPECT_EQ(down(kSticker), "Sticker");
    // Stands in for the start of a sticker drag: the other controls give way and the trash can
    // appears.
    hud->Show_Trash();
    EXPECT_FALSE(hud->More_Tab->visible());
    EXPECT_FALSE(hud->Bottom_Tab->visible());
    EXPECT_EQ(hud->Zoom_Tab->parent(), nullptr);
    EXPECT_EQ(move(kTrash, kPage), "TrashCan");
    EXPECT_EQ(hud->Get_Current_Up(), "TrashCan");
    EXPECT_DOUBLE_EQ(hud->Trash_Tab->Garbage->ACTIVE_sp->alpha(), 0) << "no light while hovering";
    EXPECT_EQ(hud->Get_Current_Up(), "TrashCan") << "kept until the next drag frame";
    // Leaving the can must reset the stored answer, or a sticker dropped on the page afterwards
    // would still count as being over the can.
    EXPECT_EQ(move(kPage, kTrash), "Nothing");
    EXPECT_EQ(hud->Get_Current_Up(), "Nothing");
    EXPECT_EQ(down(kBrush), "Nothing") << "the toolbar is hidden";
    EXPECT_EQ(up(kTrash), "TrashCan");
    hud->Hide_Trash();
    EXPECT_EQ(hud->Trash_Tab->parent(), nullptr);
    // The same release gives nothing once the can is hidden.
    EXPECT_EQ(up(kTrash), "Nothing");
    EXPECT_TRUE(hud->Bottom_Tab->visible());
    EXPECT_DOUBLE_EQ(hud->alpha(), 1);
}

TEST_F(Hud, TheMoreTabReversesFromWhereItStandsMidSlide) {
    EXPECT_EQ(down(kMoreClosed), "More");
    EXPECT_EQ(hud->More_Tab->StateStatus, "opened");
    up(kMoreClosed);
    seconds(0.25);
    const double mid = hud->More_Tab->y();
    // Quadratic ease-out: three quarters of the way at half the time (one frame either way).
    EXPECT_GT(mid, -235 + 0.70 * 235);
    EXPECT_LT(mid, -235 + 0.80 * 235);
    EXPECT_GT(hud->More_Tab->More->rotation(), 100);
    // The More button has moved with the tab: press it where it is now.
    const core::Point more{226, mid + 265};
    EXPECT_EQ(down(more), "More");
    EXPECT_EQ(hud->More_Tab->StateStatus, "closed");
    frames(1);
    // No jump: one frame of a new 0.5 s ease-out from where the tab stood back to -235.
    const double oneFrame = 1 - (29.0 / 30) * (29.0 / 30);
    EXPECT_NEAR(hud->More_Tab->y(), mid - (mid + 235) * oneFrame, 0.5);
    seconds(0.55);
    EXPECT_DOUBLE_EQ(hud->More_Tab->y(), -235);
    EXPECT_DOUBLE_EQ(hud->More_Tab->More->rotation(), 0);
}

TEST_F(Hud, AReleaseOnTheMoreButtonCountsOnlyWhereItLiesOnThePlate) {
    EXPECT_EQ(down(kMoreClosed), "More");
    EXPECT_EQ(up(kMoreClosed), "More");
    seconds(0.6);
    // The slide has ended with the tab at y 0, so the button is now at 265.
    EXPECT_EQ(up({226, 265}), "More");
    EXPECT_EQ(hud->More_Tab->StateStatus, "opened") << "a release never slides";
    EXPECT_EQ(down(kPage), "Nothing") << "a press off the plate closes the tab";
    EXPECT_EQ(hud->More_Tab->StateStatus, "closed");
}

TEST_F(Hud, TheColourStripClampsAtBothEnds) {
    auto& strip = *hud->Bottom_Tab->Color_Scroll;
    // 25 swatches of 40 with 24 gaps of 10 make 1240, against a window of 700.
    EXPECT_DOUBLE_EQ(strip.Strip_Width(), 25 * 40 + 24 * 10);
    EXPECT_DOUBLE_EQ(strip.Window_Width(), 700);
    EXPECT_EQ(down(kSwatch2), "Color_Scroll");
    core::Point last = kSwatch2;
    // Drags 1000 units to the left where 540 are available. The pointer leaves the strip and even
    // the page on the way, yet the answer stays the same, as the drag began on the strip.
    for (int i = 0; i < 20; ++i) {
        const core::Point next{last.x - 50, last.y};
        EXPECT_EQ(move(next, last), "Scrolling_Colors");
        last = next;
    }
    EXPECT_DOUBLE_EQ(strip.Scroll(), -(1240 - 700));
    strip.Move_Bar(30.0);
    // Counts from the clamped -540 and not from the -1000 that was asked for, so the strip turns
    // back without a dead stretch.
    EXPECT_DOUBLE_EQ(strip.Scroll(), -510);
    strip.Move_Bar(10000.0);
    EXPECT_DOUBLE_EQ(strip.Scroll(), 0);
    // Swatch edges: a press exactly on the boundary between a swatch and the gap misses.
    EXPECT_EQ(strip.Click_Bar(at(333 + 40, 656)), -1);
    EXPECT_EQ(strip.Click_Bar(at(333 + 39.5, 656)), 0);
    EXPECT_EQ(strip.Click_Bar(at(333 + 50, 656)), -1);
    EXPECT_EQ(strip.Click_Bar(at(333 + 50.5, 656)), 1);
}

TEST_F(Hud, TheStickerStripChoosesByATapOfUnder100Units) {
    EXPECT_EQ(down(kSticker), "Sticker");
    auto& strip = *hud->Bottom_Tab->Sticker_Scroll;
    // 28 thumbnails of 100 x 0.4 = 40 units, 35 apart.
    EXPECT_EQ(strip.Count(), 28);
    // 28 steps of 75 less the gap after the last one: 2065.
    EXPECT_DOUBLE_EQ(strip.Strip_Width(), 28 * 75 - 35);
    const double y = 658;
    EXPECT_EQ(strip.Click_Bar(at(343, y)), 0);
    // Released at offset 109, inside the second thumbnail's 75 to 115. The choice goes to the one
    // under the release, not the one pressed.
    EXPECT_EQ(strip.Up_Bar(at(343 + 99, y)), 1) << "drift 99, released on thumbnail 1";
    EXPECT_EQ(strip.Get_Selection(), 1);
    EXPECT_EQ(strip.Click_Bar(at(343, y)), 0);
    // One unit further is still on the second thumbnail, so the distance alone refuses it.
    EXPECT_EQ(strip.Up_Bar(at(343 + 100, y)), -1) << "drift 100 is a scroll";
    EXPECT_EQ(strip.Click_Bar(at(343, y)), 0);
    // Offset 60 lies in the gap from 40 to 75, so a short drift is not enough by itself.
    EXPECT_EQ(strip.Up_Bar(at(343 + 50, y)), -1) << "released between thumbnails";
    // Dragging: clamped, and the press position does not move with the strip.
    strip.Move_Bar(-100000);
    EXPECT_DOUBLE_EQ(strip.Scroll(), -(2065 - 700));
    strip.Move_Bar(100000);
    EXPECT_DOUBLE_EQ(strip.Scroll(), 0);
    EXPECT_EQ(strip.Click_Bar(at(343, y)), 0);
    strip.Move_Bar(-150);
    // With the strip at -150 the release lies at strip offset 160 + 150 = 310, on the fifth
    // thumbnail (300 to 340). It is refused because the drift is measured on screen from the
    // press, and that is 150.
    EXPECT_EQ(strip.Up_Bar(at(343 + 150, y)), -1) << "a press, a drag of 150 units and a release";
}

TEST_F(Hud, TheSizePopupShowsTheToolsPreviewsAndTheSelectedOne) {
    auto& popup = *hud->Bottom_Tab->Scale_Tab;
    EXPECT_EQ(down(kEraser), "Eraser");
    EXPECT_TRUE(popup.checkActivated());
    EXPECT_DOUBLE_EQ(popup.x(), 332);
    EXPECT_EQ(popup.Tool_Sel, 2) << "the eraser shows the fill previews";
    const auto& set = popup.List_Of_Scale_Images[2];
    // The previews are stored from big to small while the buttons count from small to big, so
    // index 2 belongs to Scale_1 and index 0 to Scale_3.
    EXPECT_EQ(set.normal[2]->parent(), popup.Scale_1.get()) << "small into Scale_1";
    EXPECT_EQ(set.selected[1]->parent(), popup.Scale_2.get())
        << "size 1 shows its selected preview";
    EXPECT_EQ(set.normal[0]->parent(), popup.Scale_3.get()) << "big into Scale_3";
    EXPECT_TRUE(popup.Scale_2->isDown);
    // Buttons of 70 units stacked upwards: centres at -35, -105 and -175. With the popup at y 688,
    // Scale_3 is pressed at 513.
    EXPECT_DOUBLE_EQ(popup.Scale_1->y(), -35);
    EXPECT_DOUBLE_EQ(popup.Scale_3->y(), -175);
    EXPECT_EQ(down({1015, 513}), "Scale_3");
    EXPECT_DOUBLE_EQ(hud->Get_Selected_Scale(), 1.5);
    // Choosing a size also closes the popup.
    EXPECT_FALSE(popup.checkActivated());
    EXPECT_EQ(down(kBrush), "Brush");
    EXPECT_EQ(popup.Tool_Sel, 0);
    // The size belongs to the popup and not to the tool, so the brush opens with the eraser's
    // choice.
    EXPECT_TRUE(popup.Scale_3->isDown) << "the size survives the tool change";
    EXPECT_EQ(popup.List_Of_Scale_Images[0].selected[0]->parent(), popup.Scale_3.get());
    seconds(0.25);
    EXPECT_DOUBLE_EQ(popup.alpha(), 1) << "faded in over 0.2 s";
    EXPECT_EQ(down({1075, 750}), "Plate") << "a press on the plate elsewhere closes it";
    EXPECT_EQ(popup.parent(), nullptr);
}

TEST_F(Hud, ASlowDeviceGetsPlainSizeButtonsAndNoZoom) {
    // A global flag, raised just around the constructor: it is lowered again before the checks, so
    // the HUD must keep what it read, and later tests still get an ordinary device.
    DeviceInfo::isSlow = true;
    auto slow = std::make_shared<CB_Interface_HUD>(*core_, kPalette, nullptr);
    DeviceInfo::isSlow = false;
    hud->removeFromParent();
    show(slow);
    auto& popup = *slow->Bottom_Tab->Scale_Tab;
    EXPECT_FALSE(popup.Definitive);
    EXPECT_EQ(slow->Down(at(kCrayon.x, kCrayon.y)), "Crayon");
    EXPECT_EQ(popup.Scale_1->numChildren(), 2) << "a size picture and its light, no preview";
    EXPECT_DOUBLE_EQ(popup.Scale_1->height(), 70);
    EXPECT_EQ(slow->Down(at(560, 583)), "Scale_2");
    EXPECT_FALSE(slow->Zoom_Tab->Zoom_In->visible());
    // The toggle is hidden here and must not answer either, so the zoom stays out after a full
    // press and release.
    EXPECT_EQ(slow->Down(at(kZoom.x, kZoom.y)), "Nothing");
    EXPECT_EQ(slow->Up(at(kZoom.x, kZoom.y)), "Nothing");
    EXPECT_EQ(slow->Get_Zoom(), "Out");
    slow->Destroy();
}

}  // namespace
}  // namespace coloringtest
