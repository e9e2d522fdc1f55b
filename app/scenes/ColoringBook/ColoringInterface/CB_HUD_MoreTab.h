#pragma once
// The HUD's sliding top tab: erase-all, undo and snapshot, opened and closed by its More
// button, which turns over as the tab slides.
#include <memory>
#include <string>

#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_MoreTab : public classic::Sprite {
  public:
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kClosedY = -235;  // x SF
    static constexpr double kOpenY = 0;

    explicit CB_HUD_MoreTab(const External_PNG_Sheet_Manager& Core_Assets);

    // "More" (and the tab slides), "Recycle", "Undo", "Camera", "Plate" or "Nothing"; a press
    // off the plate closes an open tab and answers "Nothing".
    std::string Down(core::Point p);
    std::string Up(core::Point p);
    void Destroy();

    std::string StateStatus = "closed";
    std::shared_ptr<InterfaceButton> Plate, Recycle, Undo, Camera, More;

  private:
    void slide();
};
