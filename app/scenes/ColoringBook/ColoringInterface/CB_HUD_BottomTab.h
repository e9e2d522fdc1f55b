#pragma once
// The HUD's bottom toolbar: Home and Pages, the seven tools and, above them, the colour strip,
// the sticker strip or the size popup of the chosen tool. It never moves.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Color_Scroll.h"
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_ScaleTab.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Sticker_Scroll.h"
#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_BottomTab : public classic::Sprite {
  public:
    // The tools in the order they are asked.
    static constexpr std::array<const char*, 7> kTools = {"Sticker", "Brush", "Bucket", "Crayon",
                                                          "Spray",   "Chalk", "Eraser"};

    // Scaler_Assets: the size-preview sheets, or null for the plain size popup.
    CB_HUD_BottomTab(const External_PNG_Sheet_Manager& Core_Assets,
                     const std::vector<std::uint32_t>& Colors,
                     const External_PNG_Sheet_Manager* Scaler_Assets);

    std::string Down(core::Point p);
    std::string Up(core::Point p);
    // One frame of a strip drag: "Scrolling_Stickers", "Scrolling_Colors" or "Nothing".
    std::string Move(core::Point p, core::Point last);
    // "Sticker" and "Color": the strips' selections; "Scale": the size; otherwise -1.
    double GetData(const std::string& Mode) const;
    void Visible_Scrolls();
    // Lights nothing, resets every tool and shows the strip and popup of a tool.
    void Set_Options_Glows(const std::string& tool);
    void Opperate_Mechanism() {}
    void Destroy();

    std::shared_ptr<InterfaceButton> Tool(const std::string& name) const;

    std::string UpdateMode = "none";
    std::shared_ptr<InterfaceButton> Plate, Home_BTN, Page_BTN;
    std::vector<std::pair<std::string, std::shared_ptr<InterfaceButton>>> Tools;
    std::shared_ptr<classic::Bitmap> Home_Caption, Pages_Caption;
    std::shared_ptr<CB_Color_Scroll> Color_Scroll;
    std::shared_ptr<CB_Sticker_Scroll> Sticker_Scroll;
    std::shared_ptr<CB_HUD_ScaleTab> Scale_Tab;

  private:
    void closePopup();
};
