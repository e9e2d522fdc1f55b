/*
 * Draws all the swatches into a single bitmap at construction, then scrolls by moving Bar, its
 * parent, beneath a fixed mask. Colision_Rectangles keeps one rectangle per swatch in Bar's
 * coordinates, and its index is the colour index that Click_Bar returns. CurrentSelectedItem
 * decides where Update_Bar puts the dot. Both ways of scrolling, Move_Bar and Update_Bar with
 * Adjust, end in clamp.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Color_Scroll.h"

#include <algorithm>

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr int SF = Zentrova::SCALE_FACTOR;
}

CB_Color_Scroll::CB_Color_Scroll(const External_PNG_Sheet_Manager& Core_Assets,
                                 const std::vector<std::uint32_t>& pColor_List) {
    Fill_Patern = Core_Assets.Get_Image("BH_cFill");
    Stroke_Patern = Core_Assets.Get_Image("BH_cStroke");
    Mask = Core_Assets.Get_Image("BH_Mask");
    Selector = Core_Assets.Get_Image("BH_Color_Selection_Dot");
    windowWidth_ = Mask->width();
    windowHeight_ = Mask->height();

    const auto fill = StripPicture::BitmapOf(*Fill_Patern);
    const auto stroke = StripPicture::BitmapOf(*Stroke_Patern);
    const int ow = stroke ? stroke->width() : 0, oh = stroke ? stroke->height() : 0;
    swatchWidth_ = ow;
    const int n = static_cast<int>(pColor_List.size());
    // n swatches have n - 1 gaps: three swatches 60 wide give 3 * 60 + 2 * 10 = 200. An empty list
    // is handled apart because the formula would give -10.
    const int width = n > 0 ? wholeNumber(n * ow + (n - 1) * double(kOffset)) : 0;
    stripWidth_ = width;
    auto strip = classic::BitmapData::create(width, wholeNumber(windowHeight_), true, 0);
    for (int k = 0; k < n; ++k) {
        auto swatch = classic::BitmapData::create(ow, oh, true, 0);
        if (fill) {
            // A clone is tinted so that the shared fill picture keeps its own colours for the next
            // swatch.
            auto tinted = fill->clone();
            tinted->colorTransform(tinted->rect(),
                                   classic::ColorTransform::tint(pColor_List[std::size_t(k)]));
            swatch->copyPixels(*tinted, tinted->rect(),
                               {double(wholeNumber((ow - fill->width()) / 2.0)),
                                double(wholeNumber((oh - fill->height()) / 2.0))},
                               nullptr, {}, true);
        }
        // Drawn after the fill so that the outline stays on top of it.
        if (stroke) swatch->copyPixels(*stroke, stroke->rect(), {0, 0}, nullptr, {}, true);
        const double x = k * double(ow + kOffset);
        strip->copyPixels(*swatch, swatch->rect(), {x, 0}, nullptr, {}, true);
        // The rectangle's y must match the y given to Selection_Bitmap below, or presses would
        // miss the drawn swatches.
        Colision_Rectangles.push_back({x, 5.0 * SF, double(ow), double(oh)});
    }
    // Both pictures' pixels are now in the strip, so the sources can go.
    StripPicture::Release(*Fill_Patern);
    StripPicture::Release(*Stroke_Patern);

    Bar = classic::Sprite::create();
    Selection_Bitmap = classic::Bitmap::create(strip, true);
    Selection_Bitmap->setPosition(0, 5.0 * SF);
    Bar->addChild(Selection_Bitmap);
    Selector->setY(3.0 * SF);
    Bar->addChild(Selector);
    addChild(Bar);
    addChild(Mask);
    Bar->setMask(Mask);
    Update_Bar();
}

int CB_Color_Scroll::Click_Bar(core::Point Position) {
    if (!isActive || !ScreenHit::IsOnScreen(*this)) return -1;
    const core::Point local = ScreenHit::ToLocal(*this, Position);
    // Only the part of the strip inside the window shows, so only that part is hit.
    if (!(local.x >= 0 && local.x < windowWidth_ && local.y >= 0 && local.y < windowHeight_))
        return -1;
    // Bar's x is zero or negative, so subtracting it turns a window position into a strip
    // position: with Bar at -50, a press at 100 tests 150, which lies in swatch 2 (140 to 200 when
    // swatches are 60 wide).
    const int hit = StripPicture::StrictHit(Colision_Rectangles, {local.x - Bar->x(), local.y});
    if (hit >= 0) {
        CurrentSelectedItem = hit;
        Update_Bar();
    }
    return hit;
}

// Keeps Bar's x between windowWidth_ - stripWidth_ and 0; a 200 wide strip in a 150 wide window
// moves from -50 to 0. The limit of 0 is applied last, so a strip narrower than the window rests
// at the left edge.
void CB_Color_Scroll::clamp() {
    double x = Bar->x();
    x = std::max(x, -(stripWidth_ - windowWidth_));
    x = std::min(x, 0.0);
    Bar->setX(x);
}

void CB_Color_Scroll::Move_Bar(double Force) {
    Bar->setX(Bar->x() + Force);
    clamp();
}

void CB_Color_Scroll::Activate_Bar(int sI) {
    // While the strip is active, sI is ignored and the selection stays as it is.
    if (isActive) return;
    CurrentSelectedItem = sI;
    setVisible(true);
    isActive = true;
    Update_Bar();
}

void CB_Color_Scroll::Deactivate_Bar() {
    if (!isActive) return;
    setVisible(false);
    isActive = false;
}

void CB_Color_Scroll::Update_Bar(bool Adjust) {
    // Centres the dot on the selected swatch: item 2, with swatches 60 wide and a dot 20 wide,
    // gives 2 * 70 + 30 - 10 = 160.
    const double dotX =
        CurrentSelectedItem * (swatchWidth_ + kOffset) + swatchWidth_ / 2 - Selector->width() / 2;
    Selector->setX(dotX);
    if (Adjust) {
        // Puts the swatch's centre at the window's centre, then clamps. In the same example the
        // centre is 170, so a 150 wide window asks for -95 and clamp stops it at -50.
        Bar->setX(-(dotX + Selector->width() / 2 - windowWidth_ / 2));
        clamp();
    }
}

void CB_Color_Scroll::Dispose_Bar() {
    if (Selection_Bitmap && Selection_Bitmap->bitmapData())
        Selection_Bitmap->bitmapData()->dispose();
    StripPicture::Release(*Selector);
    StripPicture::Release(*Mask);
    Bar->setMask(nullptr);
    removeChildren();
}
