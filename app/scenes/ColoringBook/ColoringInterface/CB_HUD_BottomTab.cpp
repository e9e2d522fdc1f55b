/*
 * Lays out the toolbar and turns presses, releases and drags into strings that name what was hit.
 * Down offers the press to an open size popup first, then to the plate, Home, Pages, the tools and
 * the strips, and the first hit wins. A hit on a strip sets UpdateMode, which tells Move what to
 * scroll until the next Down or Up clears it. Set_Options_Glows swaps the strips and opens the
 * popup when a tool is chosen, while GetData lets the caller read the resulting selection or size.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_BottomTab.h"

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Text_Maker.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {

constexpr double SF = Zentrova::SCALE_FACTOR;

// One tool's place in the row. The name is the key for Tool() and the string returned to the
// caller, while picture serves only to form the sheet names, so the two may differ, as they do for
// Bucket.
struct ToolLayout {
    const char* name;
    const char* picture;  // "BH_<picture>_BTN_Static" and "_Glow"
    double x;             // x SF
    double yShift;        // below the tools' common line, x SF
};
// Left to right at SF 1: -328, -218, -123, -16, 82, 207, 332; the Eraser 5 lower.
constexpr ToolLayout kLayout[] = {
    {"Sticker", "Sticker", -328, 0},
    {"Brush", "Brush", -328 + 110, 0},
    {"Crayon", "Crayon", -328 + 2 * 110 - 15, 0},
    {"Chalk", "Chalk", -328 + 3 * 110 - 18, 0},
    {"Spray", "Spray", -328 + 4 * 110 - 30, 0},
    {"Bucket", "Bucke", -328 + 5 * 110 - 15, 0},
    {"Eraser", "Eraser", -328 + 6 * 110, 5},
};
constexpr double kToolsBottom = 155;  // x SF below the toolbar's top
constexpr double kPopupY = 70;        // x SF

}  // namespace

CB_HUD_BottomTab::CB_HUD_BottomTab(const External_PNG_Sheet_Manager& Core_Assets,
                                   const std::vector<std::uint32_t>& Colors,
                                   const External_PNG_Sheet_Manager* Scaler_Assets) {
    Plate = InterfaceButton::FromSheets(Core_Assets, "BH_Plate");
    Plate->setPosition(0, Plate->height() / 2);
    const double plateCentre = Plate->y();
    Home_BTN = InterfaceButton::FromSheets(Core_Assets, "BH_Home_BTN_Static", "BH_Home_BTN_Glow");
    Home_BTN->setPosition(-457 * SF, plateCentre + 10 * SF);
    Page_BTN = InterfaceButton::FromSheets(Core_Assets, "BH_Page_BTN_Static", "BH_Page_BTN_Glow");
    Page_BTN->setPosition(456 * SF, plateCentre - 10 * SF);
    for (const ToolLayout& t : kLayout) {
        const std::string base = std::string("BH_") + t.picture + "_BTN_";
        auto button = InterfaceButton::FromSheets(Core_Assets, base + "Static", base + "Glow");
        // Half the button's height is taken off so that buttons of different heights share a
        // bottom line: at SF 1 a button 100 high gets y = 155 - 50 = 105, and an Eraser of that
        // height gets 110.
        button->setPosition(t.x * SF, kToolsBottom * SF - button->height() / 2 + t.yShift * SF);
        Tools.emplace_back(t.name, button);
    }
    // Children bottom to top: plate, Home, Pages, Sticker, Brush, Bucket, Crayon, Spray,
    // Chalk, Eraser, captions.
    addChild(Plate);
    addChild(Home_BTN);
    addChild(Page_BTN);
    for (const char* name : {"Sticker", "Brush", "Bucket", "Crayon", "Spray", "Chalk", "Eraser"})
        addChild(Tool(name));

    CB_Text_Maker maker;
    Home_Caption = maker.Create_a_Word("Home", 0xFAA118, "Tastic", 22, 0xFFFFFF);
    // Half the caption's width centres it on the button. Rounding comes before the small sideways
    // shift, so the shift itself is not rounded.
    Home_Caption->setPosition(wholeNumber(Home_BTN->x() - Home_Caption->width() / 2) - 3 * SF,
                              wholeNumber(Home_BTN->y() + 28 * SF));
    Pages_Caption = maker.Create_a_Word("Pages", 0xFAA118, "Tastic", 22, 0xFFFFFF);
    Pages_Caption->setPosition(wholeNumber(Page_BTN->x() - Pages_Caption->width() / 2) + 1 * SF,
                               wholeNumber(Page_BTN->y() + 47 * SF));
    for (const auto& caption : {Home_Caption, Pages_Caption}) {
        caption->setSmoothing(true);
        addChild(caption);
    }

    Color_Scroll = std::make_shared<CB_Color_Scroll>(Core_Assets, Colors);
    Color_Scroll->setPosition(wholeNumber(-Color_Scroll->Window_Width() / 2), 13 * SF);
    Sticker_Scroll = std::make_shared<CB_Sticker_Scroll>(Core_Assets);
    Sticker_Scroll->setPosition(-Sticker_Scroll->Window_Width() / 2, 15 * SF);
    // Neither strip is a child yet; Set_Options_Glows adds one when a tool that uses it is chosen.
    Sticker_Scroll->Deactivate_Bar();
    Color_Scroll->Deactivate_Bar();
    Scale_Tab = Scaler_Assets ? std::make_shared<CB_HUD_ScaleTab>(*Scaler_Assets, true)
                              : std::make_shared<CB_HUD_ScaleTab>(Core_Assets, false);
    Scale_Tab->setY(kPopupY * SF);
    Scale_Tab->setAlpha(0);

    // Start: Brush lit, the colour strip shown with its start colour, the popup closed.
    Set_Options_Glows("Brush");
    // Set_Options_Glows has just reset all the tool buttons, so Brush has to be activated after
    // it, not before.
    Tool("Brush")->Force_Activate();
    // Choosing Brush also opened the size popup, which must not show at the start.
    closePopup();
}

// Returns null for an unknown name. Callers in this class use the result unchecked, so kTools and
// kLayout must hold the same names.
std::shared_ptr<InterfaceButton> CB_HUD_BottomTab::Tool(const std::string& name) const {
    for (const auto& [n, button] : Tools)
        if (n == name) return button;
    return nullptr;
}

void CB_HUD_BottomTab::closePopup() {
    Scale_Tab->Deactivate();
    Scale_Tab->removeFromParent();
}

std::string CB_HUD_BottomTab::Down(core::Point p) {
    UpdateMode = "none";
    if (Scale_Tab->checkActivated()) {
        // An open popup closes on any press. If the press chose a size, it ends here; on "Nothing"
        // it goes on to the toolbar, so a single press can close the popup and pick another tool.
        const std::string size = Scale_Tab->Hover(p);
        closePopup();
        if (size != "Nothing") return size;
    }
    // The plate's pixels gate everything below: a press beside them reaches no button and no
    // strip.
    if (!Plate->Pixel_Colision(p)) return "Nothing";
    if (Home_BTN->Down(p)) return "Home";
    if (Page_BTN->Down(p)) return "Page";
    for (const char* name : kTools) {
        // Tools are asked through Up on the press and through Down on the release, the reverse of
        // Home and Pages. The hit tool's Down therefore runs after the reset that
        // Set_Options_Glows makes here.
        if (Tool(name)->Up(p)) {
            Set_Options_Glows(name);
            return name;
        }
    }
    // Click_Bar gives -1 while the colour strip is inactive, so with the stickers showing the
    // press falls through to the sticker strip.
    if (Color_Scroll->Click_Bar(p) >= 0) {
        UpdateMode = "Color";
        return "Color_Scroll";
    }
    if (Sticker_Scroll->Click_Bar(p) >= 0) {
        UpdateMode = "Sticker";
        return "Sticker_Scroll";
    }
    return "Plate";
}

// Takes both strips off before putting one back, so at most one is attached. Sticker gets its
// strip without a popup, Bucket the colours without a popup, and Eraser a popup without a strip.
// An earlier popup is not closed here; Down has done that before calling.
void CB_HUD_BottomTab::Set_Options_Glows(const std::string& tool) {
    for (const auto& [name, button] : Tools) button->Reset();
    if (Color_Scroll->Get_Active()) {
        Color_Scroll->Deactivate_Bar();
        Color_Scroll->removeFromParent();
    }
    if (Sticker_Scroll->Get_Active()) {
        Sticker_Scroll->Deactivate_Bar();
        Sticker_Scroll->removeFromParent();
    }
    const bool colours = tool == "Brush" || tool == "Crayon" || tool == "Chalk" ||
                         tool == "Spray" || tool == "Bucket";
    const bool popup = tool == "Brush" || tool == "Crayon" || tool == "Chalk" || tool == "Spray" ||
                       tool == "Eraser";
    if (tool == "Sticker") {
        Sticker_Scroll->Activate_Bar();
        addChild(Sticker_Scroll);
    }
    if (colours) {
        // Activate_Bar overwrites the selection with its argument, so the current one is passed
        // back to keep the chosen colour from tool to tool.
        Color_Scroll->Activate_Bar(Color_Scroll->Get_Selection());
        addChild(Color_Scroll);
    }
    if (popup) {
        Scale_Tab->setX(Tool(tool)->x());
        // Added after the strip, so the popup draws over it.
        addChild(Scale_Tab);
        Scale_Tab->Activate(tool);
    }
}

// Ends a strip drag and resets Home and Pages before any test, so they are reset even when the
// release lands off the plate.
std::string CB_HUD_BottomTab::Up(core::Point p) {
    UpdateMode = "none";
    Home_BTN->Reset();
    Page_BTN->Reset();
    if (!Plate->Pixel_Colision(p)) return "Nothing";
    if (Home_BTN->Up(p)) return "Home";
    if (Page_BTN->Up(p)) return "Page";
    for (const char* name : kTools)
        if (Tool(name)->Down(p)) return name;
    if (Sticker_Scroll->Up_Bar(p) >= 0) return "Sticker_Scroll";
    return "Plate";
}

std::string CB_HUD_BottomTab::Move(core::Point p, core::Point last) {
    // Only sideways movement scrolls, and last must be the point of the previous call: going from
    // x 118 to 130 gives a force of 12.
    const double force = wholeNumber(p.x - last.x);
    if (UpdateMode == "Sticker") {
        Sticker_Scroll->Move_Bar(force, p);
        return "Scrolling_Stickers";
    }
    if (UpdateMode == "Color") {
        Color_Scroll->Move_Bar(force);
        return "Scrolling_Colors";
    }
    return "Nothing";
}

double CB_HUD_BottomTab::GetData(const std::string& Mode) const {
    if (Mode == "Sticker") return Sticker_Scroll->Get_Selection();
    if (Mode == "Color") return Color_Scroll->Get_Selection();
    if (Mode == "Scale") return Scale_Tab->getScale();
    return -1;
}

// Changes visibility and alpha alone. An inactive strip stays inactive, and one that is not a
// child still isn't drawn.
void CB_HUD_BottomTab::Visible_Scrolls() {
    for (classic::DisplayObject* o : {static_cast<classic::DisplayObject*>(Scale_Tab.get()),
                                      static_cast<classic::DisplayObject*>(Color_Scroll.get()),
                                      static_cast<classic::DisplayObject*>(Sticker_Scroll.get())}) {
        o->setVisible(true);
        o->setAlpha(1);
    }
}

// The strips and the popup are attached only at times, so they are disposed through their own
// pointers; removing the children would not reach a detached one.
void CB_HUD_BottomTab::Destroy() {
    Plate->Destroy();
    Home_BTN->Destroy();
    Page_BTN->Destroy();
    for (const auto& [name, button] : Tools) button->Destroy();
    for (const auto& caption : {Home_Caption, Pages_Caption})
        if (caption->bitmapData()) caption->bitmapData()->dispose();
    Color_Scroll->Dispose_Bar();
    Sticker_Scroll->Dispose_Bar();
    Scale_Tab->Destroy();
    removeChildren();
}
