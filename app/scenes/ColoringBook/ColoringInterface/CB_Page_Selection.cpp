/*
 * Lays the page icons out in two rows and turns a tap on one into a chosen page. Click_Bar stores
 * the x of the press in First_X, and Up_Bar accepts the release if it is on an icon and close
 * enough to that x. Both ignore input until Activate_Bar is called. CurrentSelectedItem is an
 * index into Page_Selection_Array, and the frame is placed from it.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"

#include <cstdlib>

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"
#include "scenes/ColoringBook/Page_Icon_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr double kTitleX = 683, kButtonsY = 135;
constexpr double kHomeLeft = 235, kCloseRight = 1400 - 271;
constexpr double kHolderX = 254, kHolderY = 227;
constexpr double kColumnGap = 13, kRowStep = 202;
}  // namespace

CB_Page_Selection::CB_Page_Selection(const External_PNG_Sheet_Manager& Core_Assets,
                                     Page_Icon_Manager& Page, const std::string& /*Prefix*/) {
    Background = Core_Assets.Get_Image("PageSelBG");
    Title = Core_Assets.Get_Image("PagesName");
    Title->setPosition(kTitleX * SF - Title->width() / 2, kButtonsY * SF - Title->height() / 2);
    Home = InterfaceButton::FromSheets(Core_Assets, "PS_Home_Static", "PS_Home_Glow");
    Home->setPosition(kHomeLeft * SF + Home->width() / 2, kButtonsY * SF);
    Close = InterfaceButton::FromSheets(Core_Assets, "PS_Close_Static", "PS_Close_Glow");
    Close->setPosition(kCloseRight * SF - Close->width() / 2, kButtonsY * SF);
    Pages_Holder = classic::Sprite::create();
    Pages_Holder->setPosition(kHolderX * SF, kHolderY * SF);

    const int n = Page.getCount();
    // Whole division: with an odd count the second row gets the extra icon, so 7 pages split into
    // 3 and 4.
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
        auto icon = Page.getIcon(i);
        if (!icon) continue;
        const int row = i < half ? 0 : 1;
        const double w = icon->width();
        // The last term moves the second row back to the left edge. With 8 icons 100 wide and SF
        // 1, icon 5 gets 500 + 65 - (400 + 52) = 113, the same x as icon 1, and y = 202.
        icon->setPosition(i * w + i * kColumnGap * SF - row * (half * w + half * kColumnGap * SF),
                          row * kRowStep * SF);
        Page_Selection_Array.push_back(icon);
        Pages_Holder->addChild(icon);
    }
    Frame = Core_Assets.Get_Image("PageSelFrame");
    // Added after the icons so that it draws over them.
    Pages_Holder->addChild(Frame);

    addChild(Background);
    addChild(Title);
    addChild(Pages_Holder);
    addChild(Home);
    addChild(Close);
    placeFrame(0);
}

int CB_Page_Selection::iconAt(core::Point Position) const {
    for (std::size_t i = 0; i < Page_Selection_Array.size(); ++i)
        if (ScreenHit::HitsBounds(*Page_Selection_Array[i], Position)) return static_cast<int>(i);
    return -1;
}

int CB_Page_Selection::Click_Bar(core::Point Position) {
    if (!isActive) return -1;
    const int icon = iconAt(Position);
    if (icon >= 0) {
        // Stored in this sprite's own units, as Up_Bar measures the release the same way.
        First_X = wholeNumber(ScreenHit::ToLocal(*this, Position).x);
        return icon;
    }
    Home->Down(Position);
    Close->Down(Position);
    // 9000 lies far beyond any icon, so a press on the bare background can't turn into a tap: a
    // release on an icon at x = 400 is 8600 away.
    if (ScreenHit::HitsBounds(*Background, Position)) First_X = kBackgroundPress;
    return -1;
}

std::string CB_Page_Selection::Up_Bar(core::Point Position) {
    if (!isActive) return "Nothing";
    Home->Reset();
    Close->Reset();
    if (Home->Up(Position)) return "Home";
    if (Close->Up(Position)) return "Close";
    const int icon = iconAt(Position);
    if (icon < 0) return "Nothing";
    const int x = wholeNumber(ScreenHit::ToLocal(*this, Position).x);
    // Only sideways drift counts. A press at 300 released at 314 chooses the page, and at 315 it
    // doesn't. The icon under the release wins, even if the press was on its neighbour.
    if (std::abs(x - First_X) >= kTapDrift) return "Nothing";
    CurrentSelectedItem = icon;
    placeFrame(icon);
    return "Loading_Page";
}

// Centres the frame on the icon, then shifts it 2 left and 4 up, scaled. An index out of range
// leaves the frame where it is, which also covers the constructor's call when there are no icons.
void CB_Page_Selection::placeFrame(int index) {
    if (index < 0 || index >= static_cast<int>(Page_Selection_Array.size())) return;
    const auto& icon = Page_Selection_Array[std::size_t(index)];
    Frame->setPosition(icon->x() + icon->width() / 2 - Frame->width() / 2 - 2 * SF,
                       icon->y() + icon->height() / 2 - Frame->height() / 2 - 4 * SF);
}

void CB_Page_Selection::Update_Bar() {
    if (isActive) placeFrame(CurrentSelectedItem);
}

void CB_Page_Selection::Dispose_Bar() {
    Home->Destroy();
    Close->Destroy();
    // These three came from Core_Assets and are released here; the icons came from the
    // Page_Icon_Manager and are merely detached.
    for (const auto& picture : {Background, Title, Frame}) StripPicture::Release(*picture);
    Pages_Holder->removeChildren();
    Page_Selection_Array.clear();
    removeChildren();
}
