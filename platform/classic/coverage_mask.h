#pragma once
#include <cstdint>
#include <vector>

#include "platform/classic/bitmap_data.h"

namespace classic {

class DisplayObject;

// An 8-bit coverage picture: how much of each pixel a shape covers, 0 to 255. Rasterised
// once (for example from one group of built-in vector art) so that hit tests and masked
// stamps read it instead of drawing the shape again. Reads outside it give 0.
class CoverageMask {
  public:
    CoverageMask() = default;
    CoverageMask(int width, int height);

    // The alpha a display object's subtree draws (anti-aliased) into a width by height
    // picture through the matrix; its colour plays no part, so a shape drawn in any
    // colour, black included, gives the same mask.
    static CoverageMask fromDisplayObject(const DisplayObject& source, int width, int height,
                                          const Matrix& matrix = {});
    // The alpha channel of a bitmap (an opaque bitmap covers everything).
    static CoverageMask fromAlpha(const BitmapData& bitmap);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint8_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_
                   ? data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)]
                   : 0;
    }
    void set(int x, int y, std::uint8_t value);
    const std::uint8_t* row(int y) const {
        return data_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> data_;
};

// Blends `stamp` (straight ARGB) over `target` with its top-left corner at (destX, destY),
// each stamp pixel's alpha first multiplied by the mask's coverage at (maskX, maskY) plus
// the pixel's offset in the stamp (0 outside the mask). Where the product is 0 the target
// pixel is left bit-exact; colour keeps its hue at any alpha (straight alpha throughout).
void stampMasked(BitmapData& target, const BitmapData& stamp, int destX, int destY,
                 const CoverageMask& mask, int maskX, int maskY);

// Blends the colour 0xRRGGBB over `target`, with the mask's coverage as its alpha and the
// mask's top-left corner at (destX, destY): a shape's fill, anti-aliased edge included.
void fillMasked(BitmapData& target, std::uint32_t rgb, int destX, int destY,
                const CoverageMask& mask);

}  // namespace classic
