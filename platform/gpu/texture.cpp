/*
 * Holds pictures and hands out rectangles of them. A TextureSource owns the pixels, while a
 * Texture is a light view that shares a source and adds a region and perhaps a frame. New pixels
 * get a source through fromImage, fromSource covers a whole source, and sub narrows an existing
 * view. Because views share their source, an update reaches all of them, but each keeps the region
 * it was created with.
 */
#include "platform/gpu/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gpu {
namespace {
std::uint64_t gNextSourceId = 1;
// The largest side a decoded picture may have.
constexpr double kMaxFrameSide = 16384;
}  // namespace

TextureSource::TextureSource(core::Image pixels)
    : pixels_(std::move(pixels)), id_(gNextSourceId++) {}

void TextureSource::update(core::Image pixels) {
    pixels_ = std::move(pixels);
    // The id stays and only the version moves, which is how a holder of the old pixels can tell
    // that they are stale.
    ++version_;
    // The runs describe the old pixels, so they go, and a pointer got earlier from opacityRuns
    // must not be used after this. Clearing the frame starts the wait for a second frame again.
    runs_.reset();
    firstDrawnFrame_ = 0;
}

const OpacityRuns* TextureSource::opacityRuns(std::uint64_t frame) const {
    if (runs_) return runs_.get();
    // Zero means not drawn yet, so a frame numbered 0 is not remembered. With calls in frames 7, 7
    // and 8, the first two return null and the third builds the runs.
    if (firstDrawnFrame_ == 0) firstDrawnFrame_ = frame;
    if (frame != firstDrawnFrame_) runs_ = std::make_shared<const OpacityRuns>(pixels_);
    return runs_.get();
}

std::shared_ptr<Texture> Texture::fromImage(core::Image pixels) {
    return fromSource(std::make_shared<TextureSource>(std::move(pixels)));
}

std::shared_ptr<Texture> Texture::fromSource(std::shared_ptr<TextureSource> source) {
    auto t = std::make_shared<Texture>();
    // The size has to be read before the source is moved away below.
    t->region_ = {0, 0, static_cast<double>(source->width()),
                  static_cast<double>(source->height())};
    t->source_ = std::move(source);
    return t;
}

std::shared_ptr<Texture> Texture::sub(const std::shared_ptr<Texture>& parent, Rect region,
                                      std::optional<Rect> frame) {
    if (!parent) return nullptr;
    auto t = std::make_shared<Texture>();
    // The new view refers to the source directly, so it does not need its parent to stay alive.
    // The parent's frame is not carried over.
    t->source_ = parent->source_;
    // Keep the region inside the parent's pixels, so a bad atlas entry cannot read outside.
    // A value that is not a number counts as 0.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    region = {finite(region.x), finite(region.y), finite(region.width), finite(region.height)};
    const Rect& pr = parent->region_;
    double x0 = std::clamp(region.x, 0.0, pr.width), y0 = std::clamp(region.y, 0.0, pr.height);
    // The right edge is taken from the unclamped x, so a region at x -4 with width 10 ends at 6
    // and keeps 6 columns, not 10.
    double x1 = std::clamp(region.x + std::max(0.0, region.width), 0.0, pr.width);
    double y1 = std::clamp(region.y + std::max(0.0, region.height), 0.0, pr.height);
    // Shifted from the parent's coordinates to the source's: x 60 and width 10 in a parent at 100
    // that is 64 wide give x 160 and width 4.
    t->region_ = {pr.x + x0, pr.y + y0, x1 - x0, y1 - y0};
    // A frame no picture could have (beyond the largest decodable side, or not numbers) is
    // ignored, so that copying the logical picture never asks for absurd memory.
    auto plausible = [](double v) { return std::isfinite(v) && std::abs(v) <= kMaxFrameSide; };
    if (frame && frame->width > 0 && frame->height > 0 && plausible(frame->x) &&
        plausible(frame->y) && plausible(frame->width) && plausible(frame->height))
        t->frame_ = frame;
    return t;
}

Rect Texture::drawnRect() const {
    if (!frame_) return {0, 0, region_.width, region_.height};
    // The frame's offset is negated: a frame x of -2 puts the first column of pixels at 2.
    return {-frame_->x, -frame_->y, region_.width, region_.height};
}

core::Image Texture::copyPixels() const {
    int w = static_cast<int>(width()), h = static_cast<int>(height());
    core::Image out(w, h);
    if (!source_ || out.empty()) return out;
    Rect dr = drawnRect();
    const core::Image& src = source_->pixels();
    int sx0 = static_cast<int>(region_.x), sy0 = static_cast<int>(region_.y);
    int rw = static_cast<int>(region_.width), rh = static_cast<int>(region_.height);
    int dx0 = static_cast<int>(dr.x), dy0 = static_cast<int>(dr.y);
    for (int y = 0; y < rh; ++y) {
        int sy = sy0 + y, dy = dy0 + y;
        // The region may reach past the source after an update with a smaller picture, and past
        // the output when the frame is smaller than the region. Such rows, and such columns below,
        // are left out.
        if (sy < 0 || sy >= src.height || dy < 0 || dy >= h) continue;
        for (int x = 0; x < rw; ++x) {
            int sx = sx0 + x, dx = dx0 + x;
            if (sx < 0 || sx >= src.width || dx < 0 || dx >= w) continue;
            std::memcpy(out.pixel(dx, dy), src.pixel(sx, sy), 4);
        }
    }
    return out;
}

}  // namespace gpu
