/*
 * Turns solid rectangles and pictures into four-corner quads for the painter. Both render()
 * methods end in drawRect(), which moves the corners through the state's matrix and adds colour
 * and alpha. Image first works out which part of its logical rectangle the texture fills; with a
 * filter it draws a baked copy instead, kept until the texture or the filter changes.
 */
#include "platform/gpu/quad.h"

#include "platform/gpu/change_tracker.h"
#include "platform/gpu/filter.h"
#include "platform/gpu/painter.h"

namespace gpu {

Quad::Quad(double width, double height, std::uint32_t color) : width_(width), height_(height) {
    colors_.fill(color & 0xFFFFFF);
}

void Quad::setColor(std::uint32_t rgb) {
    colors_.fill(rgb & 0xFFFFFF);
    markChanged();
}

void Quad::setVertexColor(int corner, std::uint32_t rgb) {
    // The mask wraps the index into 0 to 3, so corner 5 means corner 1 and the array is never
    // overrun.
    colors_[corner & 3] = rgb & 0xFFFFFF;
    markChanged();
}

void Quad::setSize(double w, double h) {
    if (w != width_ || h != height_) markChanged();
    width_ = w;
    height_ = h;
}

Rect Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(localRect());
}

void Quad::drawRect(Painter& painter, const RenderState& state,
                    const std::shared_ptr<TextureSource>& source, const Rect& uv, const Rect& dst) {
    const Matrix& m = state.matrix;
    // Adding 0.5 makes the later cast to a byte round to nearest: an alpha of 0.5 gives 128. The
    // clamp keeps the result within 0 to 255.
    double a = std::clamp(state.alpha, 0.0, 1.0) * 255.0 + 0.5;
    QuadVertex v[4];
    const double px[4] = {dst.x, dst.right(), dst.x, dst.right()};
    const double py[4] = {dst.y, dst.y, dst.bottom(), dst.bottom()};
    const double pu[4] = {uv.x, uv.right(), uv.x, uv.right()};
    const double pv[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
    for (int i = 0; i < 4; ++i) {
        Point p = m.apply(px[i], py[i]);
        v[i].x = static_cast<float>(p.x);
        v[i].y = static_cast<float>(p.y);
        v[i].u = static_cast<float>(pu[i]);
        v[i].v = static_cast<float>(pv[i]);
        std::uint32_t c = colors_[i];
        v[i].r = static_cast<std::uint8_t>(c >> 16);
        v[i].g = static_cast<std::uint8_t>(c >> 8);
        v[i].b = static_cast<std::uint8_t>(c);
        v[i].a = static_cast<std::uint8_t>(a);
    }
    painter.drawQuad(source, v, state.blend);
}

void Quad::render(Painter& painter, const RenderState& state) {
    drawRect(painter, state, nullptr, {}, localRect());
}

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0),
      texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    // Setting the same texture again keeps the baked filter result, which is costly to rebuild.
    if (texture == texture_) return;
    texture_ = std::move(texture);
    filtered_.reset();
    markChanged();
}

void Image::readjustSize() {
    if (texture_) setSize(texture_->width(), texture_->height());
}

void Image::filterChanged() {
    filtered_.reset();
}

void Image::dispose() {
    texture_.reset();
    filtered_.reset();
    Quad::dispose();
}

void Image::render(Painter& painter, const RenderState& state) {
    if (!texture_ || !texture_->source()) return;
    Rect logical = localRect();
    // Scale from the texture's logical size to the quad's: a texture 50 wide on a quad 100 wide
    // gives 2. An empty texture gets 1 to avoid dividing by zero.
    double sx = texture_->width() > 0 ? logical.width / texture_->width() : 1;
    double sy = texture_->height() > 0 ? logical.height / texture_->height() : 1;
    if (filter()) {
        // filteredFrom_ is only compared, never followed, so it need not keep the texture alive.
        if (!filtered_ || filteredFrom_ != texture_.get()) {
            FilterResult baked = filter()->apply(texture_->copyPixels());
            filtered_ = Texture::fromImage(std::move(baked.pixels));
            filteredFrom_ = texture_.get();
            // The baked picture can reach beyond the original, so its rectangle starts at minus
            // the offset. With an offset of 4 and a scale of 2 it is drawn from 8 units left of
            // the logical edge.
            filteredRect_ = {-static_cast<double>(baked.offsetX),
                             -static_cast<double>(baked.offsetY),
                             static_cast<double>(filtered_->source()->width()),
                             static_cast<double>(filtered_->source()->height())};
        }
        Rect dst{logical.x + filteredRect_.x * sx, logical.y + filteredRect_.y * sy,
                 filteredRect_.width * sx, filteredRect_.height * sy};
        drawRect(painter, state, filtered_->source(), filtered_->region(), dst);
        return;
    }
    Rect drawn = texture_->drawnRect();
    Rect dst{logical.x + drawn.x * sx, logical.y + drawn.y * sy, drawn.width * sx,
             drawn.height * sy};
    drawRect(painter, state, texture_->source(), texture_->region(), dst);
}

}  // namespace gpu
