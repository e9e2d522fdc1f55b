/*
 * Wraps one garbage button and reports a press or release on it as "TrashCan".
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_TrashTab.h"

#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

CB_HUD_TrashTab::CB_HUD_TrashTab(const External_PNG_Sheet_Manager& Core_Assets) {
    Garbage = InterfaceButton::FromSheets(Core_Assets, "CB_Sticker_Garbage_Static",
                                          "CB_Sticker_Garbage_Glow");
    addChild(Garbage);
}

std::string CB_HUD_TrashTab::Down(core::Point p) {
    return Garbage->Down(p) ? "TrashCan" : "Nothing";
}

// The HUD calls this from Move as well as from Up, so it also answers for a drag passing over the
// can.
std::string CB_HUD_TrashTab::Up(core::Point p) {
    Garbage->Reset();
    return Garbage->Up(p) ? "TrashCan" : "Nothing";
}

void CB_HUD_TrashTab::Destroy() {
    Garbage->Destroy();
    removeChildren();
}
