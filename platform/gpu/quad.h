#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/gpu/display_object.h"
#include "platform/gpu/texture.h"

namespace gpu {

// A solid rectangle of `width` by `height` units in one colour (0xRRGGBB), or one colour
// per corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
class Quad : public DisplayObject {
  public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return colors_[0]; }
    void setColor(std::uint32_t rgb);
    std::uint32_t vertexColor(int corner) const { return colors_[corner & 3]; }
    void setVertexColor(int corner, std::uint32_t rgb);

    Rect getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, const RenderState& state) override;

  protected:
    // The logical rectangle in local space.
    virtual Rect localRect() const { return {0, 0, width_, height_}; }
    void setSize(double w, double h);
    // Draws `source`'s rectangle `uv` (pixels) onto the local rectangle `dst`.
    void drawRect(Painter& painter, const RenderState& state,
                  const std::shared_ptr<TextureSource>& source, const Rect& uv, const Rect& dst);

  private:
    double width_, height_;
    std::array<std::uint32_t, 4> colors_;
};

// A picture: a quad showing a texture, tinted by its colour (white shows it unchanged).
// A missing texture draws nothing.
class Image : public Quad {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Keeps the current size unless readjustSize() is called (as clips do when needed).
    void setTexture(std::shared_ptr<Texture> texture);
    // Resizes the quad to the texture's logical size.
    void readjustSize();

    void render(Painter& painter, const RenderState& state) override;
    void dispose() override;

  protected:
    void filterChanged() override;

  private:
    std::shared_ptr<Texture> texture_;
    // The picture with its filter baked in, and where it lies around the logical rectangle.
    std::shared_ptr<Texture> filtered_;
    const Texture* filteredFrom_ = nullptr;
    Rect filteredRect_;
};

using QuadPtr = std::shared_ptr<Quad>;
using ImagePtr = std::shared_ptr<Image>;

}  // namespace gpu
