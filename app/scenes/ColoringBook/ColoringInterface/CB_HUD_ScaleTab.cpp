/*
 * Turns a press or drag over three stacked buttons into a brush size of 0.5, 1 or 1.5. Activate
 * puts the chosen tool's previews on the buttons, marks the one that matches Selected_Scale and
 * fades the tab in; Hover changes Selected_Scale, and Deactivate resets the buttons and fades the
 * tab out. The preview sprites are fetched once in the constructor and then moved in and out of
 * the buttons, so List_Of_Scale_Images, not the buttons, is where Destroy finds them. Both fades
 * use shared_from_this, so the tab must be owned by a shared_ptr before it is activated.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_ScaleTab.h"

#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {

// The preview names of each set, big first.
const char* const kPreviewNames[4][3] = {
    {"Soft_Circle_Swatch", "Soft_Circle_Swatch_Med", "Soft_Circle_Swatch_Small"},
    {"Hard_Spray_Swatch", "Hard_Spray_Swatch_Med", "Hard_Spray_Swatch_Small"},
    {"Fill_Swatch", "Fill_Swatch_Med", "Fill_Swatch_Small"},
    {"Soft_Spray_Swatch", "Soft_Spray_Swatch_Med", "Soft_Spray_Swatch_Small"},
};
// Column indexes into the preview rows. The rows run big to small while the buttons run small to
// big, so Scale_1 takes column 2 and Scale_3 takes column 0.
constexpr int kBig = 0, kMedium = 1, kSmall = 2;

}  // namespace

CB_HUD_ScaleTab::CB_HUD_ScaleTab(const External_PNG_Sheet_Manager& Core_Assets, bool Defined)
    : Definitive(Defined) {
    if (Definitive) {
        Scale_1 = InterfaceButton::create(Core_Assets.Get_Image("Holder_Box"),
                                          Core_Assets.Get_Image("Holder_Box"));
        Scale_2 = InterfaceButton::create(Core_Assets.Get_Image("Holder_Box"),
                                          Core_Assets.Get_Image("Holder_Box"));
        Scale_3 = InterfaceButton::create(Core_Assets.Get_Image("Holder_Box"),
                                          Core_Assets.Get_Image("Holder_Box"));
        // The selected picture's name is the normal name with a suffix: set 2, size 1 loads
        // "Fill_Swatch_Med" and "Fill_Swatch_Med_Selected".
        for (int set = 0; set < 4; ++set) {
            for (int size = 0; size < 3; ++size) {
                const std::string name = kPreviewNames[set][size];
                List_Of_Scale_Images[std::size_t(set)].normal[std::size_t(size)] =
                    Core_Assets.Get_Image(name);
                List_Of_Scale_Images[std::size_t(set)].selected[std::size_t(size)] =
                    Core_Assets.Get_Image(name + "_Selected");
            }
        }
    } else {
        Scale_1 = InterfaceButton::create(Core_Assets.Get_Image("SH_Size_1_Static"),
                                          Core_Assets.Get_Image("SH_Size_1_Glow"));
        Scale_2 = InterfaceButton::create(Core_Assets.Get_Image("SH_Size_2_Static"),
                                          Core_Assets.Get_Image("SH_Size_2_Glow"));
        Scale_3 = InterfaceButton::create(Core_Assets.Get_Image("SH_Size_3_Static"),
                                          Core_Assets.Get_Image("SH_Size_3_Glow"));
    }
    // The stack grows upwards from the tab's origin: with h = 100 the buttons sit at y = -50, -150
    // and -250. Only the first button is measured, so the three need equal heights to meet without
    // gaps or overlaps.
    const double h = Scale_1->height();
    Scale_1->setPosition(0, -h / 2);
    Scale_2->setPosition(0, -3 * h / 2);
    Scale_3->setPosition(0, -5 * h / 2);
    addChild(Scale_1);
    addChild(Scale_2);
    addChild(Scale_3);
}

// Comparing doubles exactly works here because Hover assigns 0.5, 1 or 1.5, which binary floating
// point holds without rounding. Any other value falls back to the middle button.
std::shared_ptr<InterfaceButton> CB_HUD_ScaleTab::buttonOf(double scale) const {
    if (scale == 0.5) return Scale_1;
    if (scale == 1.5) return Scale_3;
    return Scale_2;
}

// Strips from the top of the child list, so the button's own pictures at the bottom survive. A
// null preview leaves the button bare.
void CB_HUD_ScaleTab::showPreview(InterfaceButton& button,
                                  const std::shared_ptr<classic::Sprite>& preview) {
    // A button holds its two pictures and at most one preview above them.
    while (button.numChildren() > (button.ACTIVE_sp ? 2 : 1))
        button.removeChildAt(button.numChildren() - 1);
    if (!preview) return;
    preview->removeFromParent();
    // Half the preview's size is taken off so that it is centred on the button's origin.
    preview->setPosition(-preview->width() / 2, -preview->height() / 2);
    button.addChild(preview);
}

// The previews go on in two passes: all three buttons first get the normal picture, which clears a
// selected one left from the last opening, then the button of the current size gets its selected
// picture.
void CB_HUD_ScaleTab::Activate(const std::string& BrushType) {
    if (Definitive) {
        // Crayon and Eraser share set 2. A name that matches no branch keeps the set of the
        // previous call.
        if (BrushType == "Brush")
            Tool_Sel = 0;
        else if (BrushType == "Chalk")
            Tool_Sel = 1;
        else if (BrushType == "Crayon" || BrushType == "Eraser")
            Tool_Sel = 2;
        else if (BrushType == "Spray")
            Tool_Sel = 3;
        const PreviewSet& set = List_Of_Scale_Images[std::size_t(Tool_Sel)];
        showPreview(*Scale_1, set.normal[kSmall]);
        showPreview(*Scale_2, set.normal[kMedium]);
        showPreview(*Scale_3, set.normal[kBig]);
    }
    buttonOf(Selected_Scale)->Force_Activate();
    if (Definitive) {
        const PreviewSet& set = List_Of_Scale_Images[std::size_t(Tool_Sel)];
        // Follows the same choice as buttonOf, including the fallback to the middle. At 1.5,
        // Scale_3 swaps set.normal[0] for set.selected[0].
        if (Selected_Scale == 0.5)
            showPreview(*Scale_1, set.selected[kSmall]);
        else if (Selected_Scale == 1.5)
            showPreview(*Scale_3, set.selected[kBig]);
        else
            showPreview(*Scale_2, set.selected[kMedium]);
    }
    Active = true;
    auto& tweener = tween::Tweener::instance();
    // A fade-out from Deactivate may still be running; it is stopped first so that two tweens
    // don't pull alpha in opposite directions.
    tweener.killTweensOf(this);
    tweener.to(std::static_pointer_cast<classic::DisplayObject>(shared_from_this()), kFadeSeconds,
               {{"alpha", 1.0}});
}

// Active drops at once while alpha takes kFadeSeconds to reach 0, so checkActivated answers false
// before the popup has faded from view. Selected_Scale is kept for the next opening.
void CB_HUD_ScaleTab::Deactivate() {
    Scale_1->Reset();
    Scale_2->Reset();
    Scale_3->Reset();
    Active = false;
    auto& tweener = tween::Tweener::instance();
    tweener.killTweensOf(this);
    tweener.to(std::static_pointer_cast<classic::DisplayObject>(shared_from_this()), kFadeSeconds,
               {{"alpha", 0.0}});
}

// Resets the three buttons, then offers the position to each in turn; the first that accepts it
// sets Selected_Scale. A miss leaves all three reset but the size unchanged, so sliding off the
// popup doesn't lose the choice.
std::string CB_HUD_ScaleTab::Hover(core::Point MousePosition) {
    Scale_1->Reset();
    Scale_2->Reset();
    Scale_3->Reset();
    const struct {
        std::shared_ptr<InterfaceButton> button;
        double scale;
        const char* name;
    } buttons[] = {{Scale_1, 0.5, "Scale_1"}, {Scale_2, 1, "Scale_2"}, {Scale_3, 1.5, "Scale_3"}};
    for (const auto& b : buttons) {
        if (!b.button->Down(MousePosition)) continue;
        Selected_Scale = b.scale;
        for (const auto& other : buttons)
            if (other.button != b.button) other.button->Reset();
        return b.name;
    }
    return "Nothing";
}

void CB_HUD_ScaleTab::Destroy() {
    tween::Tweener::instance().killTweensOf(this);
    // Emptying the buttons takes the previews off them before the pictures are released below.
    for (const auto& button : {Scale_1, Scale_2, Scale_3}) {
        button->Destroy();
        button->removeChildren();
    }
    // Walks the whole table, 4 sets of 2 rows of 3, because at most three of those 24 pictures sit
    // on buttons at a time. The plain variant never fills the table, hence the null check.
    for (auto& set : List_Of_Scale_Images)
        for (auto* row : {&set.normal, &set.selected})
            for (auto& picture : *row)
                if (picture) StripPicture::Release(*picture);
    removeChildren();
}
