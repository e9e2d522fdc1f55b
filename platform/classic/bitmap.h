#pragma once
#include <span>

#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/core/image.h"

namespace classic {

// Shows a BitmapData at its pixel size, top-left at the origin. Not interactive itself.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}
    static std::shared_ptr<Bitmap> create(BitmapDataPtr data = nullptr, bool smoothing = false) {
        return std::make_shared<Bitmap>(std::move(data), smoothing);
    }
    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr data) { data_ = std::move(data), changed(); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s, changed(); }

    Rect contentBounds() const override;
    void renderContent(RenderContext& rc) const override;

  private:
    BitmapDataPtr data_;
    bool smoothing_ = false;
};

// A video surface: shows the frames a video decoder hands it, scaled to its size.
class Video : public DisplayObject {
  public:
    Video(int width = 320, int height = 240) : width_(width), height_(height) {}
    static std::shared_ptr<Video> create(int width = 320, int height = 240) {
        return std::make_shared<Video>(width, height);
    }
    void showFrame(const core::Image& frame);
    // A decoder's way in: the bitmap of the frame shown, made anew only when the size
    // changes; write the next frame's pixels into it, then call frameWritten().
    BitmapData& frameBuffer(int width, int height);
    void frameWritten();
    void clear();
    // The frame shown now, or null.
    const BitmapDataPtr& frame() const { return frame_; }
    bool smoothing = true;
    Rect contentBounds() const override { return {0, 0, double(width_), double(height_)}; }
    void renderContent(RenderContext& rc) const override;

  private:
    int width_, height_;
    BitmapDataPtr frame_;
};

// A holder for a loaded picture (the loader queue delivers into it): empty, 0 by 0, until
// a picture arrives; then shows it at its natural size. A picture that did not decode
// leaves it empty.
class PictureHolder : public DisplayObjectContainer {
  public:
    static std::shared_ptr<PictureHolder> create() { return std::make_shared<PictureHolder>(); }
    void deliver(const core::Image& image, bool smoothing = false);
    // PNG bytes; false (logged) when they do not decode.
    bool deliverPng(std::span<const std::uint8_t> bytes);
    void unload();
    const std::shared_ptr<Bitmap>& content() const { return content_; }

  private:
    std::shared_ptr<Bitmap> content_;
};

}  // namespace classic
