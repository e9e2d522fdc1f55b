/*
 * Draws display objects into bitmaps, puts those bitmaps in the objects' place on the display
 * list, and does geometry on positions. The content pictures rest on getDisplayObjectRect: its
 * size sets the bitmap's size and its corner sets the drawing offset. The replace functions set
 * the filters, draw the picture and then hand it to replaceDisplayObject, which removes the old
 * object. That order matters, because the filters change the area to be drawn.
 */
#include <cmath>
#include <numbers>

#include "common/Utils.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/core/event.h"
#include "platform/tween/tweener.h"

// The classic display list's helpers: pictures of display objects, putting a picture in an
// object's place, and a little geometry.

namespace {

// Rounds up so that a partly covered pixel is kept: 30.2 gives 31. The small allowance stops
// floating-point error from adding a pixel, so 30.0000000001 stays 30. Negative sizes give 0.
int pixelsFor(double units) {
    return std::max(0, static_cast<int>(std::ceil(units - 1e-9)));
}

// The whole number a name piece reads as, if it does.
std::optional<int> wholeNumberIn(const std::string& text) {
    // strtod on an empty text stops where it began, which is also the end, so without this test it
    // would pass as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Anything left over refuses the piece, so "n7" is not a number.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

Utils::BitmapPtr Utils::scaleBitmap(const classic::Bitmap& bitmap, int newWidth, int newHeight,
                                    bool scaleToFill) {
    auto out = classic::BitmapData::create(newWidth, newHeight, false, 0xFFFFFFFF);
    const BitmapDataPtr& picture = bitmap.bitmapData();
    // Without a usable picture the result is plain white, and the divisions below are not reached
    // with an empty one.
    if (picture && !picture->empty() && !out->empty()) {
        double sx = static_cast<double>(newWidth) / picture->width();
        double sy = static_cast<double>(newHeight) / picture->height();
        // The larger ratio covers the area, the smaller one fits inside it. A 200 × 100 picture
        // into 100 × 100 has ratios 0.5 and 1: filling uses 1 with tx -50, cropping 50 on each
        // side; fitting uses 0.5 with ty 25, leaving white bands above and below.
        double s = scaleToFill ? std::max(sx, sy) : std::min(sx, sy);
        classic::Matrix m = classic::Matrix::scaling(s, s);
        m.tx = (newWidth - picture->width() * s) / 2;
        m.ty = (newHeight - picture->height() * s) / 2;
        out->draw(*picture, m, nullptr, nullptr, true, classic::Quality::Best);
    }
    return classic::Bitmap::create(out, bitmap.smoothing());
}

// Bounds are taken relative to the object itself, so its position in its parent plays no part.
// With left -10, width 50 and a reach of 4 on both sides, the result has left -14 and width 58.
classic::Rect Utils::getDisplayObjectRect(const classic::DisplayObject& src) {
    classic::Rect rect = src.getBounds(&src);
    classic::FilterReach reach = classic::filterReach(src.filters());
    return {rect.x - reach.left, rect.y - reach.top, rect.width + reach.left + reach.right,
            rect.height + reach.top + reach.bottom};
}

Utils::BitmapDataPtr Utils::createContentBitmapData(const classic::DisplayObject& src,
                                                    double scale) {
    classic::Rect rect = getDisplayObjectRect(src);
    auto data = classic::BitmapData::create(pixelsFor(rect.width * scale),
                                            pixelsFor(rect.height * scale), true, 0);
    // The bounds' corner onto the picture's: content left or above the origin is kept, and
    // so is content that starts right or below it.
    classic::Matrix m = classic::Matrix::scaling(scale, scale);
    // With a left edge of -14 and scale 2, tx is 28, which brings that edge to pixel 0.
    m.tx = -rect.x * scale;
    m.ty = -rect.y * scale;
    data->draw(src, m);
    return data;
}

Utils::BitmapPtr Utils::createContentBitmap(const classic::DisplayObject& src, double scale,
                                            bool smooth) {
    return classic::Bitmap::create(createContentBitmapData(src, scale), smooth);
}

Utils::SpritePtr Utils::createContentBitmapSprite(const classic::DisplayObject& src, double scale,
                                                  bool smooth) {
    auto sprite = classic::Sprite::create();
    sprite->addChild(createContentBitmap(src, scale, smooth));
    return sprite;
}

Utils::SpritePtr Utils::createShiftedBitmapSprite(const classic::DisplayObject& src, double scale,
                                                  bool smooth) {
    auto sprite = classic::Sprite::create();
    classic::Rect rect = getDisplayObjectRect(src);
    BitmapPtr bitmap = createContentBitmap(src, scale, smooth);
    // Undoes the offset used in drawing: the same left edge of -14 at scale 2 puts the bitmap at
    // -28 inside the sprite.
    bitmap->setPosition(rect.x * scale, rect.y * scale);
    sprite->addChild(bitmap);
    return sprite;
}

// The caller's rect is used as given, with no growth for filters. A rect starting at x 20 with
// scale 2 gives tx -40, so that column lands on pixel 0 and what lies outside the rect falls
// outside the bitmap.
Utils::BitmapPtr Utils::createCroppedBitmap(const classic::DisplayObject& src,
                                            const classic::Rect& rect, double scale, bool smooth) {
    auto data = classic::BitmapData::create(pixelsFor(rect.width * scale),
                                            pixelsFor(rect.height * scale), true, 0);
    classic::Matrix m = classic::Matrix::scaling(scale, scale);
    m.tx = -rect.x * scale;
    m.ty = -rect.y * scale;
    data->draw(src, m, nullptr, nullptr, smooth);
    return classic::Bitmap::create(data, smooth);
}

Utils::SpritePtr Utils::createSprite(BitmapDataPtr src, bool smoothing, const std::string&) {
    auto sprite = classic::Sprite::create();
    sprite->addChild(classic::Bitmap::create(std::move(src), smoothing));
    return sprite;
}

void Utils::replaceDisplayObject(const DisplayObjectPtr& src, const DisplayObjectPtr& tgt,
                                 double scale, bool shift) {
    // Were both the same object, the removal at the end would take it off the list with nothing in
    // its place.
    if (!src || !tgt || src == tgt) return;
    // With tgt at x 100, bounds starting at -10 and scale 2, the new x is 200, or 180 with shift.
    double x = tgt->x() * scale, y = tgt->y() * scale;
    if (shift) {
        classic::Rect bounds = tgt->getBounds(tgt.get());
        x += bounds.x * scale;
        y += bounds.y * scale;
    }
    // Only position, name and alpha are carried over; the scale and rotation of tgt are not.
    src->setPosition(x, y);
    src->setName(tgt->name());
    src->setAlpha(tgt->alpha());
    // The index is read while tgt is still a child. Inserting src there moves tgt up by one, and
    // removing tgt then leaves src in the old slot. Without a parent, src is added nowhere.
    if (classic::DisplayObjectContainer* parent = tgt->parent()) {
        int index = parent->getChildIndex(tgt.get());
        parent->addChildAt(src, index);
    }
    tgt->removeFromParent();
}

Utils::BitmapPtr Utils::replaceDisplayObjectWithBitmap(const DisplayObjectPtr& src, double scale,
                                                       bool smooth,
                                                       const std::vector<classic::Filter>& filter) {
    if (!src) return nullptr;
    // Replaces the filters src had, so the default empty list clears them. This must come before
    // drawing, which measures and paints with them.
    src->setFilters(filter);
    BitmapPtr bitmap = createContentBitmap(*src, scale, smooth);
    replaceDisplayObject(bitmap, src, scale, true);
    return bitmap;
}

Utils::BitmapPtr Utils::swapBitmap(const DisplayObjectPtr& src, double scale, bool smooth,
                                   const std::vector<classic::Filter>& filter) {
    return replaceDisplayObjectWithBitmap(src, scale, smooth, filter);
}

Utils::SpritePtr Utils::replaceDisplayObjectWithSprite(const DisplayObjectPtr& src, bool shift,
                                                       double scale, bool smooth,
                                                       const std::vector<classic::Filter>& filter) {
    if (!src) return nullptr;
    src->setFilters(filter);
    // A shifted sprite already holds its picture at the bounds' corner.
    SpritePtr sprite = shift ? createShiftedBitmapSprite(*src, scale, smooth)
                             : createContentBitmapSprite(*src, scale, smooth);
    // The offset is applied once, either inside the sprite or to the sprite. With src at x 100,
    // bounds starting at -10, no filters and scale 1, shift gives a sprite at 100 holding its
    // bitmap at -10; otherwise the sprite is at 90 and its bitmap at 0.
    replaceDisplayObject(sprite, src, scale, !shift);
    return sprite;
}

Utils::SpritePtr Utils::swapSprite(const DisplayObjectPtr& src, bool shift, double scale,
                                   bool smooth, const std::vector<classic::Filter>& filter) {
    return replaceDisplayObjectWithSprite(src, shift, scale, smooth, filter);
}

classic::Rect Utils::scaleRectangle(const classic::Rect& src, double scale) {
    return {src.x * scale, src.y * scale, src.width * scale, src.height * scale};
}

classic::Point Utils::scalePoint(const classic::Point& src, double scale) {
    return {src.x * scale, src.y * scale};
}

// Scaling the position as well keeps the layout's proportions about the parent's origin. Calls add
// up: 0.5 applied twice leaves a quarter.
void Utils::scaleWithPosition(classic::DisplayObject& src, double newScale) {
    src.setScaleX(src.scaleX() * newScale);
    src.setScaleY(src.scaleY() * newScale);
    src.setPosition(src.x() * newScale, src.y() * newScale);
}

// Compares the objects' own x and y, so both should share a parent or a coordinate space.
double Utils::distance(const classic::DisplayObject& oPoint1,
                       const classic::DisplayObject& oPoint2) {
    return getDistance(oPoint1.x(), oPoint1.y(), oPoint2.x(), oPoint2.y());
}

double Utils::getAngle(const classic::DisplayObject& oSource,
                       const classic::DisplayObject& oTarget) {
    return pointAngle(oSource.x(), oSource.y(), oTarget.x(), oTarget.y());
}

// "item12" gives 12. "close" ends in no digit, so a parent named "slot3" gives 3. A result of 0
// can mean either a name ending in 0 or no number found, and a target that is not a display object
// also gives 0.
int Utils::GetIndex(const core::Event& e) {
    auto* target = dynamic_cast<classic::DisplayObject*>(e.target);
    if (target == nullptr) return 0;
    if (auto n = wholeNumberIn(GetNumFromName(target->name()))) return *n;
    if (classic::DisplayObjectContainer* parent = target->parent()) {
        if (auto n = wholeNumberIn(GetNumFromName(parent->name()))) return *n;
    }
    return 0;
}

// Each removal moves the next child to index 0, so the front is taken until none is left; a rising
// index would skip children.
void Utils::ClearContainer(classic::DisplayObjectContainer* Container) {
    if (Container == nullptr) return;
    while (Container->numChildren() > 0) Container->removeChildAt(0);
}

void Utils::killTween(tween::TweenHandle& tween) {
    tween.kill();
}
