/*
 * Keeps one of two zoom buttons attached, chosen by StateStatus: "Out" shows zoom-in and "In"
 * shows zoom-out. Down lets the attached button take the press, and Up switches over when the
 * release lands on a button that was latched. On a slow device both buttons are hidden and Down
 * and Up answer "Nothing".
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_ZoomTab.h"

#include "common/DeviceInfo.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

CB_HUD_ZoomTab::CB_HUD_ZoomTab(const External_PNG_Sheet_Manager& Core_Assets)
    : slowDevice(DeviceInfo::isSlow) {
    Zoom_In = InterfaceButton::FromSheets(Core_Assets, "ZH_ZoomIn_Static", "ZH_ZoomIn_Glow");
    Zoom_Out = InterfaceButton::FromSheets(Core_Assets, "ZH_ZoomOut_Static", "ZH_ZoomOut_Glow");
    if (slowDevice) {
        Zoom_In->setVisible(false);
        Zoom_Out->setVisible(false);
    }
    addChild(Zoom_In);
}

void CB_HUD_ZoomTab::Forget_Press() {
    Zoom_In->Clear_Latch();
    Zoom_Out->Clear_Latch();
}

std::string CB_HUD_ZoomTab::Down(core::Point p) {
    if (slowDevice) return "Nothing";
    // The state is checked before the button, so the detached one is never offered the press.
    if (StateStatus == "Out" && Zoom_In->Down(p)) return "ZoomIn";
    if (StateStatus == "In" && Zoom_Out->Down(p)) return "ZoomOut";
    return "Nothing";
}

std::string CB_HUD_ZoomTab::Up(core::Point p) {
    if (slowDevice) return "Nothing";
    // Both latches are read before the Resets, so the decision below rests on the press as it
    // stood when the release came.
    const bool inPressed = Zoom_In->isDown, outPressed = Zoom_Out->isDown;
    Zoom_In->Reset();
    Zoom_Out->Reset();
    if (inPressed && Zoom_In->Up(p)) {
        StateStatus = "In";
        Update_State();
        return "ZoomIn";
    }
    if (outPressed && Zoom_Out->Up(p)) {
        StateStatus = "Out";
        Update_State();
        return "ZoomOut";
    }
    return "Nothing";
}

void CB_HUD_ZoomTab::Update_State() {
    if (slowDevice) return;
    // Both are detached first, so exactly one is attached afterwards, however often this is
    // called.
    Zoom_In->removeFromParent();
    Zoom_Out->removeFromParent();
    addChild(StateStatus == "In" ? Zoom_Out : Zoom_In);
}

void CB_HUD_ZoomTab::Destroy() {
    Zoom_In->Destroy();
    Zoom_Out->Destroy();
    removeChildren();
}
