#pragma once
// The coloring screen's controls over the page: the sliding More tab, the bottom toolbar,
// the zoom toggle, the sticker trash can and the erase-all box. The scene hands it each
// press, drag frame and release as a stage position; it updates its widgets and answers with
// an action string ("Brush", "Color_Scroll", "Scale_2", "ZoomIn", "TrashCan", "Nothing", ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenes/ColoringBook/ColoringInterface/CB_HUD_BottomTab.h"
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_MoreTab.h"
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_TrashTab.h"
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_YesnoTab.h"
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_ZoomTab.h"

class External_PNG_Sheet_Manager;

class CB_Interface_HUD : public classic::Sprite {
  public:
    // Scaler_Assets: the size-preview sheets on devices that are not slow, else null.
    CB_Interface_HUD(const External_PNG_Sheet_Manager& Core_Assets,
                     const std::vector<std::uint32_t>& Colors,
                     const External_PNG_Sheet_Manager* Scaler_Assets = nullptr);

    std::string Down(core::Point p);
    std::string Move(core::Point p, core::Point last);
    std::string Up(core::Point p);
    const std::string& Get_Mode() const { return Current_Mode; }
    const std::string& Get_Zoom() const { return Current_Zoom; }
    const std::string& Get_Current_Up() const { return Current_Up; }
    int Get_Selected_Color() const;
    double Get_Selected_Scale() const;
    int Get_Selected_Sticker() const;
    void Show_Trash();
    void Hide_Trash();
    void Show_Me() { setAlpha(1); }
    void Reset_Zoom();
    void Destroy();
    void Hide_Bottom_Hud() { Bottom_Tab->Opperate_Mechanism(); }

    // Whether the erase-all box shows.
    bool Box_Showing() const;

    std::string Current_Mode = "Brush";
    std::string Current_Zoom = "Out";
    std::string Current_Up = "Nothing";
    std::shared_ptr<CB_HUD_MoreTab> More_Tab;
    std::shared_ptr<CB_HUD_BottomTab> Bottom_Tab;
    std::shared_ptr<CB_HUD_ZoomTab> Zoom_Tab;
    std::shared_ptr<CB_HUD_TrashTab> Trash_Tab;
    std::shared_ptr<CB_HUD_YesnoTab> Yesno_Tab;
};
