#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/image.h"
#include "platform/gpu/quad_vertex.h"
#include "platform/gpu/render_state.h"

namespace gpu {

// Draws quads straight into a frame's pixels (0xAARRGGBB words) on the CPU: the software
// renderer's path, in place of SDL's triangle filler, which steps and blends one pixel at a
// time. Every quad is an affine image of a rectangle (corners top-left, top-right,
// bottom-left, bottom-right; the fourth follows from the other three). A pixel is drawn when
// its centre lies inside the quad, and shows the source pixel under that centre (nearest
// sampling, kept inside the quad's source rectangle); blending is blendSpan's. Quads fully
// outside the frame cost nothing. Nothing is allocated per quad once the first frames have
// sized the working rows.
class SoftwareCanvas {
  public:
    // The pixels to draw into, `pitch` words apart row to row; they must outlive the drawing.
    void attach(std::uint32_t* pixels, int pitch, int width, int height);
    void detach() { pixels_ = nullptr; }
    bool attached() const { return pixels_ != nullptr; }

    void clear(std::uint32_t argb);
    // A null texture draws a solid quad in the corners' colours.
    void drawQuad(const core::Image* texture, const QuadVertex corners[4], BlendMode blend);

  private:
    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint32_t> row_;  // one row's source pixels, gathered or solid
};

}  // namespace gpu
