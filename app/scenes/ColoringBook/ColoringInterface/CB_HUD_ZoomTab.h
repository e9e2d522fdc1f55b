#pragma once
// The HUD's zoom toggle at the top right: the zoom-in button while the page is not zoomed,
// the zoom-out button while it is. It switches over on a release on the attached button
// that was pressed there.
#include <memory>
#include <string>

#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_ZoomTab : public classic::Sprite {
  public:
    explicit CB_HUD_ZoomTab(const External_PNG_Sheet_Manager& Core_Assets);

    // "ZoomIn" or "ZoomOut" for the attached button under p (it lights), else "Nothing".
    std::string Down(core::Point p);
    // Switches over and answers "ZoomIn" or "ZoomOut" when the release is on the attached
    // button and the press latched it; else "Nothing".
    std::string Up(core::Point p);
    // A new press begins: a latch left by an earlier press that ended elsewhere is dropped.
    void Forget_Press();
    // Attaches the button of the current state.
    void Update_State();
    void Destroy();

    std::string StateStatus = "Out";
    std::shared_ptr<InterfaceButton> Zoom_In, Zoom_Out;
    bool slowDevice;
};
