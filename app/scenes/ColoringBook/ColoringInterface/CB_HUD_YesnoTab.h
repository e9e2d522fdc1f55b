#pragma once
// The erase-all confirmation box: "Are you sure you want to erase all?" with Yes and No.
#include <memory>
#include <string>

#include "platform/classic/bitmap.h"
#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_YesnoTab : public classic::Sprite {
  public:
    explicit CB_HUD_YesnoTab(const External_PNG_Sheet_Manager& Core_Assets);
    // "Yes" or "No" when p lies on that word's caption (while the box shows), else "Nothing".
    std::string Down(core::Point p) const;
    std::string Up(core::Point p) const { return Down(p); }
    void Destroy();

    std::shared_ptr<InterfaceButton> Box;
    std::shared_ptr<classic::Bitmap> Line_1, Line_2, Yes, No;
};
