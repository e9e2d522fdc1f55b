#pragma once
// The sticker strip of the bottom toolbar: the small sticker pictures "Sticker_Small_1",
// "Sticker_Small_2", ... at 0.4 of their size on one strip under the window "BH_Mask". A
// sticker is chosen by a tap: a release on a thumbnail less than 100 units from the press.
#include <memory>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"

class External_PNG_Sheet_Manager;

class CB_Sticker_Scroll : public classic::Sprite {
  public:
    static constexpr double kScalerSize = 0.4;
    static constexpr double kTapDrift = 100;  // units, not scaled

    explicit CB_Sticker_Scroll(const External_PNG_Sheet_Manager& Core_Assets);

    // The thumbnail under the press (remembered with the press's x), selected; or -1.
    int Click_Bar(core::Point Position);
    // The thumbnail under the release when it lies under 100 units from the press, selected;
    // else -1.
    int Up_Bar(core::Point Position);
    void Move_Bar(double Force, core::Point Position = {});
    void Activate_Bar();
    void Deactivate_Bar();
    int Get_Selection() const { return CurrentSelectedItem; }
    bool Get_Active() const { return isActive; }
    void Dispose_Bar();

    double Window_Width() const { return windowWidth_; }
    double Strip_Width() const { return stripWidth_; }
    double Scroll() const { return Bar->x(); }
    int Count() const { return static_cast<int>(Colision_Rectangles.size()); }

    int CurrentSelectedItem = 0;
    int Offset;
    std::vector<core::Rect> Colision_Rectangles;
    core::Point First_Postion{};
    bool isActive = true;
    std::shared_ptr<classic::Sprite> Bar;
    std::shared_ptr<classic::Bitmap> Selection_Bitmap;
    std::shared_ptr<classic::Sprite> Mask;

  private:
    int hit(core::Point local) const;
    double windowWidth_ = 0, windowHeight_ = 0, stripWidth_ = 0;
};
