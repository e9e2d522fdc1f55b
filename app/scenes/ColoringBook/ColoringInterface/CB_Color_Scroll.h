#pragma once
// The colour strip of the bottom toolbar: every palette colour as a swatch on one strip that
// slides under a fixed window ("BH_Mask"), and a dot over the selected swatch. The colour is
// chosen on the press; a drag that follows only scrolls.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"

class External_PNG_Sheet_Manager;

class CB_Color_Scroll : public classic::Sprite {
  public:
    static constexpr int kStartItem = 7;
    static constexpr int kOffset = 10;  // gap between swatches, not scaled

    CB_Color_Scroll(const External_PNG_Sheet_Manager& Core_Assets,
                    const std::vector<std::uint32_t>& pColor_List);

    // The swatch under the stage position (strictly inside its rectangle, within the window),
    // selected at once; -1 when none or inactive.
    int Click_Bar(core::Point Position);
    // Scrolls by Force units, clamped so the strip always covers the window.
    void Move_Bar(double Force);
    void Activate_Bar(int sI);
    void Deactivate_Bar();
    int Get_Selection() const { return CurrentSelectedItem; }
    bool Get_Active() const { return isActive; }
    void Dispose_Bar();
    // Moves the dot onto the selection; with Adjust also scrolls it to the window's centre.
    void Update_Bar(bool Adjust = false);

    double Window_Width() const { return windowWidth_; }
    double Strip_Width() const { return stripWidth_; }
    double Scroll() const { return Bar->x(); }

    int CurrentSelectedItem = kStartItem;
    bool isActive = true;
    std::vector<core::Rect> Colision_Rectangles;
    std::shared_ptr<classic::Sprite> Bar;
    std::shared_ptr<classic::Bitmap> Selection_Bitmap;
    std::shared_ptr<classic::Sprite> Selector;
    std::shared_ptr<classic::Sprite> Fill_Patern, Stroke_Patern, Mask;

  private:
    void clamp();
    double windowWidth_ = 0, windowHeight_ = 0, stripWidth_ = 0, swatchWidth_ = 0;
};
