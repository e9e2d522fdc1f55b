#pragma once
// The sticker trash can that takes the zoom toggle's place while a sticker is dragged.
#include <memory>
#include <string>

#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_TrashTab : public classic::Sprite {
  public:
    explicit CB_HUD_TrashTab(const External_PNG_Sheet_Manager& Core_Assets);
    std::string Down(core::Point p);
    std::string Up(core::Point p);
    void Destroy();

    std::shared_ptr<InterfaceButton> Garbage;
};
