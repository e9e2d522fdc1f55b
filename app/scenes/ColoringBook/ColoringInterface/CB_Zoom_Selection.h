#pragma once
// The zoom chooser: a grey cover over the page with six magnifiers, one for each part of
// the visible band that the zoom can show at scale 2, and a green highlight on the part
// pressed. SPS (`Zentrova.StageProportionScale`, page units) is read once, when it is built.
#include <array>
#include <memory>
#include <string>

#include "platform/classic/bitmap.h"
#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_Zoom_Selection : public classic::Sprite {
  public:
    static constexpr std::uint32_t kCoverColour = 0x788C8A8A;      // grey at alpha 120
    static constexpr std::uint32_t kHighlightColour = 0x7881F367;  // green at alpha 120
    static constexpr double kFadeSeconds = 0.5;
    static constexpr std::array<const char*, 6> kCodes = {"TL", "TR", "BL", "BR", "TM", "BM"};

    explicit CB_Zoom_Selection(const External_PNG_Sheet_Manager& Core_Assets);

    // The code of the magnifier pressed (the highlight moves onto its part), or "Nothing".
    std::string Down(core::Point MousePosition);
    // The code of the magnifier released on, or "Nothing"; the highlight fades out.
    std::string Up(core::Point MousePosition);
    void Activate() { isActive = true; }
    void Deactivate() { isActive = false; }
    bool Get_Active() const { return isActive; }
    void Destroy();

    // Where the highlight goes for a code (page units).
    core::Point Highlight_Place(const std::string& code) const;

    bool isActive = false;
    double SPS;
    std::shared_ptr<classic::Bitmap> Cover, Highlight, Caption;
    std::array<std::shared_ptr<InterfaceButton>, 6> Magnifiers;
};
