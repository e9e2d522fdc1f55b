#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/image.h"
#include "platform/gpu/quad_vertex.h"
#include "platform/gpu/render_state.h"
#include "platform/gpu/texture.h"

namespace gpu {

// Draws quads straight into a frame's pixels (0xAARRGGBB words) on the CPU: the software
// renderer's path, in place of SDL's triangle filler, which steps and blends one pixel at a
// time. Every quad is an affine image of a rectangle (corners top-left, top-right,
// bottom-left, bottom-right; the fourth follows from the other three). A pixel is drawn when
// its centre lies inside the quad, and shows the source pixel under that centre (nearest
// sampling, kept inside the quad's source rectangle); blending is blendSpan's. Quads fully
// outside the frame cost nothing. Nothing is allocated per quad once the first frames have
// sized the working rows. An upright, unscaled picture with opacity runs skips its fully
// transparent stretches and copies its fully opaque ones: the same pixels, less work.
class SoftwareCanvas {
  public:
    // The pixels to draw into, `pitch` words apart row to row; they must outlive the drawing.
    void attach(std::uint32_t* pixels, int pitch, int width, int height);
    // Finishes a clear still pending, then lets go of the pixels.
    void detach();
    bool attached() const { return pixels_ != nullptr; }

    void clear(std::uint32_t argb);
    // The same as clear(), but each row is filled only when something is first drawn into it,
    // and not at all when that is a copy (BlendMode::None) across the whole row; the rows left
    // are filled at detach(). Read the pixels only after detach().
    void clearBeneathDrawing(std::uint32_t argb);
    // Numbers the frames drawn: it moves on at every attach() and clear.
    std::uint64_t frame() const { return frame_; }

    // A null texture draws a solid quad in the corners' colours. `runs`, when given, describe
    // `texture`.
    void drawQuad(const core::Image* texture, const QuadVertex corners[4], BlendMode blend,
                  const OpacityRuns* runs = nullptr);
    // A texture source's pixels, with their opacity runs once the source has them.
    void drawQuad(const TextureSource& source, const QuadVertex corners[4], BlendMode blend);

  private:
    void drawQuad(const core::Image* texture, const TextureSource* owner,
                  const QuadVertex corners[4], BlendMode blend, const OpacityRuns* runs);
    // Before row y is drawn into over [xb, xe).
    void settleRow(int y, int xb, int xe, BlendMode blend);
    void fillPendingRows();

    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0, width_ = 0, height_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<std::uint32_t> row_;         // one row's source pixels, gathered or solid
    std::vector<std::uint8_t> pendingRows_;  // rows of a pending clear not filled yet
    int rowsPending_ = 0;
    bool clearPending_ = false;
    std::uint32_t clearColour_ = 0;
};

}  // namespace gpu
