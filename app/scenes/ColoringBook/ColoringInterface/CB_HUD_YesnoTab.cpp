/*
 * Shows a box picture with four captions rendered to bitmaps, and finds the answer by testing a
 * position against the bounds of the Yes and No captions. It keeps no state of its own: Down
 * reports the word and leaves hiding the box to the HUD.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_HUD_YesnoTab.h"

#include "Zentrova.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Text_Maker.h"
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr std::uint32_t kCaptionColour = 0xFAA118;
constexpr std::uint32_t kCaptionGlow = 0xFFFFFF;
}  // namespace

CB_HUD_YesnoTab::CB_HUD_YesnoTab(const External_PNG_Sheet_Manager& Core_Assets) {
    Box = InterfaceButton::FromSheets(Core_Assets, "CB_CA_YesNo_Box");
    CB_Text_Maker maker;
    Line_1 = maker.Create_a_Word("Are you sure you", kCaptionColour, "Tastic", 50, kCaptionGlow);
    Line_2 = maker.Create_a_Word("want to erase all?", kCaptionColour, "Tastic", 50, kCaptionGlow);
    Yes = maker.Create_a_Word("Yes", kCaptionColour, "Tastic", 70, kCaptionGlow);
    No = maker.Create_a_Word("No", kCaptionColour, "Tastic", 70, kCaptionGlow);
    // Captions are placed by their left edge, so half the width is taken off to centre them: the
    // two lines on x = 0, Yes on -165 and No on 145, before scaling. With SF 1, a Yes 80 wide
    // starts at -205.
    Line_1->setPosition(-Line_1->width() / 2, -120 * SF);
    Line_2->setPosition(-Line_2->width() / 2, -50 * SF);
    Yes->setPosition(-165 * SF - Yes->width() / 2, 35 * SF);
    No->setPosition(145 * SF - No->width() / 2, 35 * SF);
    addChild(Box);
    for (const auto& caption : {Line_1, Line_2, Yes, No}) {
        caption->setSmoothing(true);
        addChild(caption);
    }
}

std::string CB_HUD_YesnoTab::Down(core::Point p) const {
    if (ScreenHit::HitsBounds(*Yes, p)) return "Yes";
    if (ScreenHit::HitsBounds(*No, p)) return "No";
    return "Nothing";
}

void CB_HUD_YesnoTab::Destroy() {
    Box->Destroy();
    // The caption bitmaps were rendered for this box, so they are disposed here as well as
    // detached.
    for (const auto& caption : {Line_1, Line_2, Yes, No})
        if (caption->bitmapData()) caption->bitmapData()->dispose();
    removeChildren();
}
