/*
 * Runs a tab that slides up and down between two heights. Down and Up name the button that was hit
 * and leave its action to the caller; the one thing done here is slide, which flips StateStatus
 * and starts the tweens. A press on More toggles the tab, and a press off the plate closes it if
 * it is open.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_MoreTab.h"

#include "Zentrova.h"
#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
}

CB_HUD_MoreTab::CB_HUD_MoreTab(const External_PNG_Sheet_Manager& Core_Assets) {
    Plate = InterfaceButton::FromSheets(Core_Assets, "TH_Plate");
    Recycle =
        InterfaceButton::FromSheets(Core_Assets, "TH_Recycle_Static_BTN", "TH_Recycle_Glow_BTN");
    Undo = InterfaceButton::FromSheets(Core_Assets, "TH_Undo_Static_BTN", "TH_Undo_Glow_BTN");
    Camera = InterfaceButton::FromSheets(Core_Assets, "TH_Camera_Static_BTN", "TH_Camera_Glow_BTN");
    More = InterfaceButton::FromSheets(Core_Assets, "TH_More_BTN_Static", "TH_More_BTN_Glow");
    const double w = Plate->STATIC_sp->width(), h = Plate->STATIC_sp->height();
    Plate->setPosition(w / 2, h / 2);
    Recycle->setPosition(w / 2, 40 * SF);
    Undo->setPosition(w / 2, 112 * SF);
    Camera->setPosition(w / 2, 200 * SF);
    More->setPosition(w / 2, 265 * SF);
    for (const auto& b : {Plate, Recycle, Undo, Camera, More}) addChild(b);
}

void CB_HUD_MoreTab::slide() {
    auto& tweener = tween::Tweener::instance();
    // Stopping running tweens first lets a press in mid-slide turn the tab round from where it is,
    // with no older tween still pulling on y or rotation.
    tweener.killTweensOf(this);
    tweener.killTweensOf(More.get());
    const bool open = StateStatus == "closed";
    // The state changes when the slide starts, so a press during the slide already acts on the new
    // state.
    StateStatus = open ? "opened" : "closed";
    // shared_from_this needs the tab to be owned by a shared_ptr, so slide cannot be called from
    // the constructor.
    tweener.to(std::static_pointer_cast<classic::DisplayObject>(shared_from_this()), kSlideSeconds,
               {{"y", (open ? kOpenY : kClosedY) * SF}});
    tweener.to(More, kSlideSeconds, {{"rotation", open ? 180.0 : 0.0}});
}

std::string CB_HUD_MoreTab::Down(core::Point p) {
    // More is asked before the plate test, so a press on it is not taken for one outside the tab.
    if (More->Down(p)) {
        slide();
        return "More";
    }
    if (!Plate->Pixel_Colision(p)) {
        if (StateStatus == "opened") slide();
        return "Nothing";
    }
    if (Recycle->Down(p)) return "Recycle";
    if (Undo->Down(p)) return "Undo";
    if (Camera->Down(p)) return "Camera";
    return "Plate";
}

std::string CB_HUD_MoreTab::Up(core::Point p) {
    // Resets come first so that no button stays lit when the release lands elsewhere.
    for (const auto& b : {Recycle, Undo, Camera, More}) b->Reset();
    if (!Plate->Pixel_Colision(p)) return "Nothing";
    if (Recycle->Up(p)) return "Recycle";
    if (Undo->Up(p)) return "Undo";
    if (Camera->Up(p)) return "Camera";
    if (More->Up(p)) return "More";
    return "Plate";
}

void CB_HUD_MoreTab::Destroy() {
    auto& tweener = tween::Tweener::instance();
    // Tweens are stopped before the buttons are destroyed, so none goes on moving the tab or
    // turning More afterwards.
    tweener.killTweensOf(this);
    tweener.killTweensOf(More.get());
    for (const auto& b : {Plate, Recycle, Undo, Camera, More}) b->Destroy();
    removeChildren();
}
