#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/image.h"
#include "platform/gpu/quad_vertex.h"
#include "platform/gpu/render_state.h"
#include "platform/gpu/span_blend.h"
#include "platform/gpu/texture.h"

namespace gpu {

// A quad as the software canvas draws it: where it lies, how the source maps onto it, its colour.
struct QuadGeometry {
    double x0 = 0, y0 = 0;
    double sdx = 0, sdy = 0, tdx = 0, tdy = 0;  // the quad's own s, t per frame pixel
    double us = 0, ut = 0, vs = 0, vt = 0, udx = 0, vdx = 0;
    int xBegin = 0, xEnd = 0, yBegin = 0, yEnd = 0;
    int uLo = 0, uHi = 0, vLo = 0, vHi = 0;  // source pixels are kept inside these
    bool evenColour = false;
    Tint tint;
    bool rowOfSource = false;  // each row shows a run of one source row, unscaled
};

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
    // Draws what waits and finishes a pending clear, then lets go of the pixels.
    void detach();
    bool attached() const { return pixels_ != nullptr; }

    void clear(std::uint32_t argb);
    // Starts a frame that is cleared and drawn at detach(), in one go: each row is filled only
    // where something is drawn into it and not at all when a copy (BlendMode::None) covers it
    // whole; and no pixel is drawn that an upright, unscaled picture drawn later covers with
    // its opaque pixels (or copies over). The pixels are the same as clearing and drawing each
    // quad at once. Pictures passed until then must stay unchanged until detach().
    void clearBeneathDrawing(std::uint32_t argb);
    // Numbers the frames drawn: it moves on at every attach() and clear.
    std::uint64_t frame() const { return frame_; }

    // A null texture draws a solid quad in the corners' colours. `runs`, when given, describe
    // `texture`.
    void drawQuad(const core::Image* texture, const QuadVertex corners[4], BlendMode blend,
                  const OpacityRuns* runs = nullptr);
    // A texture source's pixels, with their opacity runs once the source has them.
    void drawQuad(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                  BlendMode blend);

  private:
    struct Quad {
        const core::Image* texture = nullptr;
        const TextureSource* owner = nullptr;
        std::shared_ptr<const TextureSource> kept;  // the owner, while the quad waits
        QuadVertex corners[4];
        BlendMode blend = BlendMode::Normal;
        const OpacityRuns* runs = nullptr;
        enum class Shape : std::uint8_t { Unknown, Known, Empty } shape = Shape::Unknown;
        QuadGeometry geometry;  // when Known
    };
    // A stretch [from, to) of a frame row that quad `index` covers with pixels of its own.
    struct Cover {
        int from, to;
        std::uint32_t index;
    };
    void draw(const Quad& quad, std::uint32_t index);
    void drawWaiting();
    void findCovers();
    bool visiblePieces(int y, int xb, int xe, std::uint32_t index);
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
    bool waiting_ = false;  // quads are kept for detach()
    std::vector<Quad> quads_;
    std::vector<Cover> covers_;              // by row: row y's from coverStart_[y]
    std::vector<std::uint32_t> coverStart_;  // height + 1 entries
    std::vector<std::uint32_t> coverNext_;
    std::vector<std::pair<int, Cover>> found_;
    std::vector<Cover> rowCovers_;
};

}  // namespace gpu
