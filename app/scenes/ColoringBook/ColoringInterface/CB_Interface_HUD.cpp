/*
 * Passes each press, drag frame and release through the widgets in a fixed order and returns the
 * first answer that counts. A showing erase-all box takes presses before everything else; after it
 * come the More tab, the bottom toolbar, the zoom toggle and the trash can. Current_Mode follows
 * tool presses and shuts the zoom toggle out while it is "Sticker". The trash can and the box are
 * built at the start but attached only when needed, the can in exchange for the zoom toggle.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"

#include <algorithm>

#include "Zentrova.h"
#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {

constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr double kMoreTabX = 171;
constexpr double kBottomX = 683, kBottomY = 618;
constexpr double kCornerX = 1366 - 171 - 60;  // the zoom toggle and the trash can
constexpr double kCornerTop = 10;
constexpr double kBoxX = 683, kBoxY = 384;

// Tells tool names from the toolbar's other answers, so that a colour or size press doesn't become
// the mode.
bool isTool(const std::string& action) {
    const auto& tools = CB_HUD_BottomTab::kTools;
    return std::find(tools.begin(), tools.end(), action) != tools.end();
}

}  // namespace

CB_Interface_HUD::CB_Interface_HUD(const External_PNG_Sheet_Manager& Core_Assets,
                                   const std::vector<std::uint32_t>& Colors,
                                   const External_PNG_Sheet_Manager* Scaler_Assets) {
    More_Tab = std::make_shared<CB_HUD_MoreTab>(Core_Assets);
    More_Tab->setPosition(kMoreTabX * SF, CB_HUD_MoreTab::kClosedY * SF);
    Bottom_Tab = std::make_shared<CB_HUD_BottomTab>(Core_Assets, Colors, Scaler_Assets);
    Bottom_Tab->setPosition(kBottomX * SF, kBottomY * SF);
    Zoom_Tab = std::make_shared<CB_HUD_ZoomTab>(Core_Assets);
    // The y given is the button's middle: half its height plus the gap puts its top edge at
    // kCornerTop. With SF 1, a height of 120 gives y = 70.
    Zoom_Tab->setPosition(kCornerX * SF, Zoom_Tab->Zoom_In->height() / 2 + kCornerTop * SF);
    Trash_Tab = std::make_shared<CB_HUD_TrashTab>(Core_Assets);
    Trash_Tab->setPosition(kCornerX * SF, Trash_Tab->height() / 2 + kCornerTop * SF);
    Yesno_Tab = std::make_shared<CB_HUD_YesnoTab>(Core_Assets);
    Yesno_Tab->setPosition(kBoxX * SF, kBoxY * SF);
    Yesno_Tab->setVisible(false);
    addChild(More_Tab);
    addChild(Bottom_Tab);
    addChild(Zoom_Tab);
}

// Both conditions matter: the box starts hidden and without a parent, and an answer to it restores
// both.
bool CB_Interface_HUD::Box_Showing() const {
    return Yesno_Tab->parent() == this && Yesno_Tab->visible();
}

std::string CB_Interface_HUD::Down(core::Point p) {
    // Must come before any widget can answer, or a latch from an older press could let a later
    // release switch the zoom.
    Zoom_Tab->Forget_Press();
    if (Box_Showing()) {
        const std::string answer = Yesno_Tab->Down(p);
        if (answer == "Yes" || answer == "No") {
            Yesno_Tab->setVisible(false);
            Yesno_Tab->removeFromParent();
            return answer;
        }
        // A press off both words is swallowed, so nothing under the box reacts until it is
        // answered.
        return "Nothing";
    }
    std::string answer = More_Tab->Down(p);
    if (answer != "Nothing") {
        // "Recycle" just opens the box; the go-ahead to erase is the "Yes" returned by a later
        // press. Adding the box now also puts it above the other tabs.
        if (answer == "Recycle") {
            Yesno_Tab->setVisible(true);
            addChild(Yesno_Tab);
        }
        return answer;
    }
    answer = Bottom_Tab->Down(p);
    if (answer != "Nothing") {
        if (isTool(answer)) Current_Mode = answer;
        return answer;
    }
    if (Current_Mode != "Sticker") {
        answer = Zoom_Tab->Down(p);
        if (answer == "ZoomIn" || answer == "ZoomOut") return answer;
    }
    if (Trash_Tab->parent() && Trash_Tab->Down(p) == "TrashCan") return "TrashCan";
    return "Nothing";
}

// Current_Up is cleared on each drag frame and set again only over the can, so after a drag it
// tells whether the last frame was there.
std::string CB_Interface_HUD::Move(core::Point p, core::Point last) {
    Current_Up = "Nothing";
    const std::string answer = Bottom_Tab->Move(p, last);
    if (answer == "Scrolling_Stickers" || answer == "Scrolling_Colors") return answer;
    if (Trash_Tab->Up(p) == "TrashCan") {
        Current_Up = "TrashCan";
        return "TrashCan";
    }
    return "Nothing";
}

std::string CB_Interface_HUD::Up(core::Point p) {
    std::string answer = More_Tab->Up(p);
    if (answer != "Nothing") return answer;
    answer = Bottom_Tab->Up(p);
    if (answer != "Nothing") return answer;
    if (Current_Mode != "Sticker") {
        answer = Zoom_Tab->Up(p);
        // Current_Zoom changes on the release, together with the tab's own state, not on the
        // press.
        if (answer == "ZoomIn") Current_Zoom = "In";
        if (answer == "ZoomOut") Current_Zoom = "Out";
        if (answer != "Nothing") return answer;
    }
    answer = Trash_Tab->Up(p);
    if (answer != "Nothing") return answer;
    if (Box_Showing()) return Yesno_Tab->Up(p);
    return "Nothing";
}

// GetData gives numbers for all three keys. Colour and sticker are cut to whole indexes, while the
// scale keeps its fraction, such as 1.5.
int CB_Interface_HUD::Get_Selected_Color() const {
    return static_cast<int>(Bottom_Tab->GetData("Color"));
}

double CB_Interface_HUD::Get_Selected_Scale() const {
    return Bottom_Tab->GetData("Scale");
}

int CB_Interface_HUD::Get_Selected_Sticker() const {
    return static_cast<int>(Bottom_Tab->GetData("Sticker"));
}

// The can and the zoom toggle share a corner, so one is attached as the other is removed. The two
// big tabs are only hidden and keep their place in the child list.
void CB_Interface_HUD::Show_Trash() {
    More_Tab->setVisible(false);
    Bottom_Tab->setVisible(false);
    addChild(Trash_Tab);
    Zoom_Tab->removeFromParent();
}

void CB_Interface_HUD::Hide_Trash() {
    Trash_Tab->removeFromParent();
    addChild(Zoom_Tab);
    More_Tab->setVisible(true);
    Bottom_Tab->setVisible(true);
    Bottom_Tab->Visible_Scrolls();
    setAlpha(1);
}

// The zoom state is held twice, here and in the tab, and both must be set before Update_State
// picks the button.
void CB_Interface_HUD::Reset_Zoom() {
    Current_Zoom = "Out";
    Zoom_Tab->StateStatus = "Out";
    Zoom_Tab->Update_State();
}

void CB_Interface_HUD::Destroy() {
    tween::Tweener::instance().killTweensOf(this);
    // Destroyed through the members rather than the child list, since the can, the box or the zoom
    // toggle may be detached at this point.
    More_Tab->Destroy();
    Bottom_Tab->Destroy();
    Zoom_Tab->Destroy();
    Trash_Tab->Destroy();
    Yesno_Tab->Destroy();
    removeChildren();
}
