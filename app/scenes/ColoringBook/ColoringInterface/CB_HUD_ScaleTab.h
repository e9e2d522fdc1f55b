#pragma once
// The size popup of the bottom toolbar: three stacked buttons for the brush sizes 0.5, 1 and
// 1.5. Built with the size previews ("Scale_Defines" sheet) each button shows a preview of
// the chosen tool's stroke at its size; the plain variant (slow devices) shows size pictures.
#include <array>
#include <memory>
#include <string>

#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

class External_PNG_Sheet_Manager;

class CB_HUD_ScaleTab : public classic::Sprite {
  public:
    static constexpr double kFadeSeconds = 0.2;

    explicit CB_HUD_ScaleTab(const External_PNG_Sheet_Manager& Core_Assets, bool Defined = false);

    // Opens for a tool ("Brush", "Crayon", "Spray", "Chalk", "Eraser") and fades in.
    void Activate(const std::string& BrushType);
    void Deactivate();
    // "Scale_1", "Scale_2", "Scale_3" for the button under the position (which becomes the
    // size), else "Nothing".
    std::string Hover(core::Point MousePosition);
    bool checkActivated() const { return Active; }
    double getScale() const { return Selected_Scale; }
    void Destroy();

    double Selected_Scale = 1;
    bool Active = false;
    bool Definitive;
    int Tool_Sel = 0;
    std::shared_ptr<InterfaceButton> Scale_1, Scale_2, Scale_3;

    // With previews: four sets, each a normal and a selected row of (big, medium, small).
    struct PreviewSet {
        std::array<std::shared_ptr<classic::Sprite>, 3> normal, selected;
    };
    std::array<PreviewSet, 4> List_Of_Scale_Images;

  private:
    std::shared_ptr<InterfaceButton> buttonOf(double scale) const;
    void showPreview(InterfaceButton& button, const std::shared_ptr<classic::Sprite>& preview);
};
