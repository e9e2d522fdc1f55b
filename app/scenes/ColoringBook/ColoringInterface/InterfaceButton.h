#pragma once
// The coloring book's two-picture button: a static picture, an optional light drawn above
// it, a press latch and a per-pixel test for plates. Positions are stage positions (the
// native stage's device pixels); a button that is hidden or off the display tree is never
// hit.
#include <memory>
#include <string>

#include "platform/classic/display_object.h"

class External_PNG_Sheet_Manager;

class InterfaceButton : public classic::Sprite {
  public:
    using SpritePtr = std::shared_ptr<classic::Sprite>;
    static constexpr double kFadeSeconds = 0.5;

    // Both pictures are centred on the origin; the light starts fully transparent.
    InterfaceButton(SpritePtr Static_sp, SpritePtr Active_sp = nullptr);
    static std::shared_ptr<InterfaceButton> create(SpritePtr Static_sp,
                                                   SpritePtr Active_sp = nullptr) {
        return std::make_shared<InterfaceButton>(std::move(Static_sp), std::move(Active_sp));
    }

    // A button of two pictures cut from the sheets (no light when glowName is empty).
    static std::shared_ptr<InterfaceButton> FromSheets(const External_PNG_Sheet_Manager& sheets,
                                                       const std::string& staticName,
                                                       const std::string& glowName = {});

    // Inside the static picture's rectangle and not latched: latches, lights at once, true.
    bool Down(core::Point p);
    // Clears the latch; whether p lies inside the static picture's rectangle.
    bool Up(core::Point p);
    // Clears the latch and fades a showing light out over 0.5 s.
    void Reset();
    // Latches and lights at once, without a hit test.
    void Force_Activate();
    // Clears the latch without touching the light.
    void Clear_Latch() { isDown = false; }
    // The static picture's pixel under p is drawn and not pure black (red + green + blue
    // not zero); a fully transparent pixel is a miss.
    bool Pixel_Colision(core::Point p) const;
    void Destroy();
    void Set_Glow();
    void Remove_Glow();

    // The static picture's rectangle holds p (on screen only).
    bool Inside(core::Point p) const;

    SpritePtr STATIC_sp;
    SpritePtr ACTIVE_sp;
    bool isDown = false;
};
