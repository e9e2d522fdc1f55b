#pragma once
// The page chooser: the page icons in two rows, a frame on the chosen page, Home and Close.
// A page is chosen by a tap: a press and a release on icons less than 15 units apart.
#include <memory>
#include <string>
#include <vector>

#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;
class Page_Icon_Manager;

class CB_Page_Selection : public classic::Sprite {
  public:
    static constexpr int kBackgroundPress = 9000;
    static constexpr int kTapDrift = 15;  // units, not scaled

    CB_Page_Selection(const External_PNG_Sheet_Manager& Core_Assets, Page_Icon_Manager& Page,
                      const std::string& Prefix);

    // A press: the icon under it (its index), else -1.
    int Click_Bar(core::Point Position);
    // A release: "Home", "Close", "Loading_Page" (a page chosen) or "Nothing".
    std::string Up_Bar(core::Point Position);
    void Move_Bar(double) {}
    int Get_Selection() const { return CurrentSelectedItem; }
    void Activate_Bar() { isActive = true; }
    void Deactivate_Bar() { isActive = false; }
    bool Get_Active() const { return isActive; }
    void Update_Bar();
    void Dispose_Bar();

    bool isActive = false;
    int CurrentSelectedItem = 0;
    int First_X = kBackgroundPress;
    std::vector<std::shared_ptr<classic::Sprite>> Page_Selection_Array;
    std::shared_ptr<classic::Sprite> Pages_Holder;
    std::shared_ptr<classic::Sprite> Background, Title, Frame;
    std::shared_ptr<InterfaceButton> Home, Close;

  private:
    int iconAt(core::Point Position) const;
    void placeFrame(int index);
};
