/*
 * Draws all sticker thumbnails into one wide bitmap and slides it behind a mask.
 * Colision_Rectangles is built in step with the strip, so a rectangle's index is the sticker's
 * index, counted from 0. Click_Bar remembers where a press landed, Move_Bar scrolls, and Up_Bar
 * reports a sticker only if the pointer hardly moved sideways in between.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Sticker_Scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr int SF = Zentrova::SCALE_FACTOR;
}

CB_Sticker_Scroll::CB_Sticker_Scroll(const External_PNG_Sheet_Manager& Core_Assets)
    : Offset(35 * SF) {
    Mask = Core_Assets.Get_Image("BH_Mask");
    windowWidth_ = Mask->width();
    windowHeight_ = Mask->height();

    // Thumbnails 1, 2, ... while the sheets hold them; without number 1 the strip is empty.
    std::vector<std::shared_ptr<classic::Sprite>> thumbnails;
    // Stops at the first missing number: if 4 is absent, the strip ends at 3 even when 5 exists.
    for (int n = 1; Core_Assets.Image_Exists("Sticker_Small_" + std::to_string(n)); ++n)
        thumbnails.push_back(Core_Assets.Get_Image("Sticker_Small_" + std::to_string(n)));

    int width = 0;
    std::vector<classic::BitmapDataPtr> sources;
    for (const auto& t : thumbnails) {
        sources.push_back(StripPicture::BitmapOf(*t));
        const double w = sources.back() ? sources.back()->width() : 0;
        width = wholeNumber(width + w * kScalerSize + Offset);
    }
    // Each thumbnail added its scaled width and a gap, so the gap after the last one comes off.
    // Scaled widths of 60 and 80 with a gap of 35 give 210, then 175.
    if (width > 0) width -= Offset;
    stripWidth_ = width;
    auto strip = classic::BitmapData::create(width, wholeNumber(windowHeight_), true, 0);
    int runningX = 0;
    for (const auto& source : sources) {
        // An empty picture keeps its place (and its sticker number) with a rectangle that
        // nothing hits.
        const int tw = source ? wholeNumber(source->width() * kScalerSize) : 0;
        const int th = source ? wholeNumber(source->height() * kScalerSize) : 0;
        if (tw > 0 && th > 0) {
            auto small = classic::BitmapData::create(tw, th, true, 0);
            core::Matrix scale;
            scale.a = kScalerSize;
            scale.d = kScalerSize;
            small->draw(*source, scale, nullptr, nullptr, true, classic::Quality::Best);
            strip->copyPixels(*small, small->rect(),
                              {double(runningX), std::floor(windowHeight_ / 2 - th / 2.0)}, nullptr,
                              {}, true);
        }
        // The rectangle is as tall as the window, so a press above or below a short thumbnail
        // still picks it, while the gaps between thumbnails pick nothing.
        Colision_Rectangles.push_back({double(runningX), 0, double(tw), windowHeight_});
        runningX += tw + Offset;
    }
    // Has to wait until the loop is done, because sources refers to the thumbnails' bitmaps. From
    // here on the strip holds its own scaled copies.
    for (const auto& t : thumbnails) StripPicture::Release(*t);

    Bar = classic::Sprite::create();
    Selection_Bitmap = classic::Bitmap::create(strip, true);
    Bar->addChild(Selection_Bitmap);
    addChild(Bar);
    addChild(Mask);
    Bar->setMask(Mask);
}

int CB_Sticker_Scroll::hit(core::Point local) const {
    // Stickers scrolled out of the window are still in the rectangle list, so positions outside
    // the window are turned away first.
    if (!(local.x >= 0 && local.x < windowWidth_ && local.y >= 0 && local.y < windowHeight_))
        return -1;
    // Taking off the bar's x turns a window position into a strip position: with the bar at -200,
    // a press at 50 tests strip x 250.
    return StripPicture::StrictHit(Colision_Rectangles, {local.x - Bar->x(), local.y});
}

int CB_Sticker_Scroll::Click_Bar(core::Point Position) {
    if (!isActive || !ScreenHit::IsOnScreen(*this)) return -1;
    const core::Point local = ScreenHit::ToLocal(*this, Position);
    const int index = hit(local);
    // A press that misses leaves the stored position and the selection as they were.
    if (index >= 0) {
        First_Postion = local;
        CurrentSelectedItem = index;
    }
    return index;
}

int CB_Sticker_Scroll::Up_Bar(core::Point Position) {
    if (!isActive || !ScreenHit::IsOnScreen(*this)) return -1;
    const core::Point local = ScreenHit::ToLocal(*this, Position);
    const int index = hit(local);
    if (index < 0) return -1;
    // Measured in the window's units rather than the strip's, so it is the pointer's travel that
    // tells a scroll from a tap.
    if (std::abs(local.x - First_Postion.x) >= kTapDrift) return -1;
    CurrentSelectedItem = index;
    return index;
}

void CB_Sticker_Scroll::Move_Bar(double Force, core::Point) {
    double x = Bar->x() + Force;
    // The order of the two limits matters. A strip of 1000 in a window of 400 moves between -600
    // and 0. A strip of 300 gives a lower limit of 100, and the second line then pulls it back to
    // 0, so a short strip stays at the left edge.
    x = std::max(x, -(stripWidth_ - windowWidth_));
    x = std::min(x, 0.0);
    Bar->setX(x);
}

void CB_Sticker_Scroll::Activate_Bar() {
    if (isActive) return;
    setVisible(true);
    isActive = true;
}

void CB_Sticker_Scroll::Deactivate_Bar() {
    if (!isActive) return;
    setVisible(false);
    isActive = false;
}

void CB_Sticker_Scroll::Dispose_Bar() {
    // The strip's bitmap was created by this class, so it is disposed directly, while the mask
    // picture came from the sheets and goes through StripPicture.
    if (Selection_Bitmap && Selection_Bitmap->bitmapData())
        Selection_Bitmap->bitmapData()->dispose();
    StripPicture::Release(*Mask);
    Bar->setMask(nullptr);
    removeChildren();
}
