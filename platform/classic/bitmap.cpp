/*
 * Draws bitmaps, video frames and loaded pictures as display objects. Bitmap and Video pass their
 * pixels to renderBitmapData(), Video after scaling them to its own size, and PictureHolder wraps
 * what arrives in a Bitmap child. A decoder either hands over an image with showFrame() or writes
 * into frameBuffer() and then calls frameWritten().
 */
#include "platform/classic/bitmap.h"

#include <cairo.h>

#include "platform/classic/render.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"

namespace classic {

Rect Bitmap::contentBounds() const {
    if (!data_ || data_->empty()) return {};
    return data_->rect();
}

void Bitmap::renderContent(RenderContext& rc) const {
    if (data_ && !data_->empty()) renderBitmapData(rc, *data_, smoothing_ || rc.smoothing);
}

void Video::showFrame(const core::Image& frame) {
    if (frame.empty()) return;
    frame_ = BitmapData::fromImage(frame, false);
    changed();
}

// The reference stays good until showFrame(), clear() or another size replaces the frame. A new
// frame starts opaque black, while one of the same size still shows the previous pixels.
BitmapData& Video::frameBuffer(int width, int height) {
    if (!frame_ || frame_->width() != width || frame_->height() != height)
        frame_ = BitmapData::create(width, height, false, 0xFF000000u);
    return *frame_;
}

void Video::frameWritten() {
    if (frame_) frame_->touch();
    changed();
}

void Video::clear() {
    frame_.reset();
    changed();
}

void Video::renderContent(RenderContext& rc) const {
    if (!frame_ || frame_->empty()) return;
    cairo_t* cr = rc.cr;
    cairo_save(cr);
    // A 640-wide frame on a 320-wide surface is scaled by 0.5. The empty check above rules out a
    // division by zero.
    cairo_scale(cr, double(width_) / frame_->width(), double(height_) / frame_->height());
    renderBitmapData(rc, *frame_, smoothing || rc.smoothing);
    cairo_restore(cr);
}

void PictureHolder::deliver(const core::Image& image, bool smoothing) {
    unload();
    if (image.empty()) return;
    content_ = Bitmap::create(BitmapData::fromImage(image), smoothing);
    addChild(content_);
}

bool PictureHolder::deliverPng(std::span<const std::uint8_t> bytes) {
    std::string why;
    auto image = core::decodePng(bytes, &why);
    if (!image) {
        core::Log::error("classic: picture does not decode: " + why);
        unload();
        return false;
    }
    deliver(*image);
    return true;
}

void PictureHolder::unload() {
    if (content_) {
        removeChild(content_);
        // Frees the pixels at once, even if someone still holds the Bitmap from content().
        if (content_->bitmapData()) content_->bitmapData()->dispose();
        content_.reset();
    }
}

}  // namespace classic

namespace classic {

void BitmapData::draw(const BitmapData& source, const Matrix& matrix,
                      const ColorTransform* colorTransform, const Rect* clip, bool smoothing,
                      Quality quality) {
    // The source is shown through a bitmap that does not own it.
    Bitmap view(std::shared_ptr<BitmapData>(const_cast<BitmapData*>(&source), [](BitmapData*) {}),
                smoothing);
    // Continues in the overload that draws a display object, so bitmaps and other objects share
    // one path.
    draw(view, matrix, colorTransform, clip, smoothing, quality);
}

}  // namespace classic
