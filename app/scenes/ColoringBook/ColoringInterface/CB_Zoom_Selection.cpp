/*
 * Builds the zoom chooser and turns a press and a release into one of six two-letter codes. The
 * first letter picks the upper or lower half of the page, the second the left, right or middle
 * part. Down lights the highlight over the part pressed; Up fades it out and reports the magnifier
 * under the release. Both run over kCodes and Magnifiers with one index, so the two arrays must
 * keep the same order.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Text_Maker.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr double kPageW = 1366 * SF, kPageH = 768 * SF;
}  // namespace

CB_Zoom_Selection::CB_Zoom_Selection(const External_PNG_Sheet_Manager& Core_Assets)
    : SPS(Zentrova::StageProportionScale) {
    Cover = classic::Bitmap::create(
        classic::BitmapData::create(wholeNumber(kPageW), wholeNumber(kPageH), true, kCoverColour));
    // The highlight covers half the visible band's width and half the page's height. With SF 1 and
    // SPS 171 that is (1366 - 342) / 2 = 512 by 384.
    Highlight = classic::Bitmap::create(classic::BitmapData::create(
        wholeNumber((kPageW - 2 * SPS) * 0.5), wholeNumber(kPageH * 0.5), true, kHighlightColour));
    Highlight->setVisible(false);
    addChild(Cover);
    addChild(Highlight);
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        auto m = InterfaceButton::FromSheets(Core_Assets, "Mag_Glass_Static", "Mag_Glass_Static");
        const double half = m->width() / 2;
        const std::string code = kCodes[i];
        // These come to 192 and 576 times SF, the middles of the page's upper and lower halves.
        const double top = -192 * SF + 384 * SF, bottom = 192 * SF + 384 * SF;
        const double y = code[0] == 'T' ? top : bottom;
        double x = 683 * SF;
        // The side magnifiers follow the band's edges. With SF 1 and SPS 171 the left one sits at
        // 256 + 171 = 427 less half its width, the right one at 1110 - 171 = 939 plus half its
        // width.
        if (code[1] == 'L') x = -427 * SF + 683 * SF + SPS - half;
        if (code[1] == 'R') x = 427 * SF + 683 * SF - SPS + half;
        m->setPosition(x, y);
        Magnifiers[i] = m;
        addChild(m);
    }
    CB_Text_Maker maker;
    Caption = maker.Create_a_Word("Select Location", 0xFAA118, "Tastic", 40, 0xFFFFFF);
    Caption->setSmoothing(true);
    Caption->setPosition(683 * SF - Caption->width() / 2, 384 * SF - Caption->height() / 2);
    addChild(Caption);
}

core::Point CB_Zoom_Selection::Highlight_Place(const std::string& code) const {
    const double W = Highlight->width(), H = Highlight->height();
    const double y = code[0] == 'B' ? H : 0;
    if (code[1] == 'L') return {SPS, y};
    if (code[1] == 'R') return {kPageW - SPS - W, y};
    // One and a half widths back from the band's right edge centres the highlight on the page:
    // with SF 1, SPS 171 and W 512 its left edge is at 427 and its middle at 683.
    return {kPageW - SPS - 1.5 * W, y};
}

std::string CB_Zoom_Selection::Down(core::Point MousePosition) {
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (!Magnifiers[i]->Down(MousePosition)) continue;
        const core::Point place = Highlight_Place(kCodes[i]);
        Highlight->setPosition(place.x, place.y);
        Highlight->setVisible(true);
        auto& tweener = tween::Tweener::instance();
        // A fade-out from the last release may still be running, and its completion would hide the
        // highlight just shown.
        tweener.killTweensOf(Highlight.get());
        tweener.to(Highlight, kFadeSeconds, {{"alpha", 1.0}});
        return kCodes[i];
    }
    return "Nothing";
}

std::string CB_Zoom_Selection::Up(core::Point MousePosition) {
    // Every magnifier is reset, not just the one released on, because the finger may have left the
    // one it pressed.
    for (const auto& m : Magnifiers) m->Reset();
    if (Highlight->visible()) {
        auto& tweener = tween::Tweener::instance();
        tweener.killTweensOf(Highlight.get());
        // The callback holds the highlight weakly, so it neither keeps the bitmap alive nor
        // touches one that is gone.
        std::weak_ptr<classic::Bitmap> weak = Highlight;
        tweener.to(Highlight, kFadeSeconds, {{"alpha", 0.0}}, {.onComplete = [weak] {
                       if (auto h = weak.lock()) h->setVisible(false);
                   }});
    }
    // Only the place of the release counts: a press on "TL" let go over "BR" gives "BR".
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (Magnifiers[i]->Up(MousePosition)) return kCodes[i];
    return "Nothing";
}

// The fade is stopped before the bitmaps it works on are disposed. The pixel data is released by
// hand here, so the chooser can't be shown again afterwards.
void CB_Zoom_Selection::Destroy() {
    tween::Tweener::instance().killTweensOf(Highlight.get());
    for (const auto& m : Magnifiers) m->Destroy();
    for (const auto& b : {Cover, Highlight, Caption})
        if (b->bitmapData()) b->bitmapData()->dispose();
    removeChildren();
}
