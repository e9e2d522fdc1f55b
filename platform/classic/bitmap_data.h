#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/classic/geometry.h"
#include "platform/core/default_init_allocator.h"
#include "platform/core/image.h"
#include "platform/core/png_codec.h"

namespace classic {

class DisplayObject;

// Channels of copyChannel, as the classic flags.
enum Channel : unsigned { kRed = 1, kGreen = 2, kBlue = 4, kAlpha = 8 };

// Drawing quality of draw(): Low draws without anti-aliasing, the others with it.
enum class Quality { Low, Medium, High, Best };

// A CPU picture. Pixels are stored as 32-bit ARGB words (0xAARRGGBB), straight, not
// premultiplied, so getPixel32 reads back exactly what setPixel32 wrote. An opaque bitmap
// keeps every alpha at 0xFF. A bitmap made with a zero or negative size is empty: it has no
// pixels, reads 0 everywhere and draws nothing. Fractional rectangles and points are
// rounded to the nearest whole pixel.
class BitmapData {
  public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fill = 0xFFFFFFFF);
    // A copy is a bitmap of its own: its own identity and change history.
    BitmapData(const BitmapData& other);
    BitmapData& operator=(const BitmapData& other);
    BitmapData(BitmapData&& other) noexcept;
    BitmapData& operator=(BitmapData&& other) noexcept;
    ~BitmapData() = default;
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              std::uint32_t fill = 0xFFFFFFFF);
    static std::shared_ptr<BitmapData> fromImage(const core::Image& image, bool transparent = true);
    // PNG bytes decoded straight into a new bitmap's words; null (with a reason) when they
    // do not decode.
    static std::shared_ptr<BitmapData> fromPng(std::span<const std::uint8_t> bytes,
                                               bool transparent = true,
                                               std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }
    // A number unique to this content among all bitmaps of the process; it changes with
    // every change of the pixels, so renderers cache by it.
    std::uint64_t version() const { return version_; }
    // A number unique to this bitmap among all bitmaps of the process, for as long as it
    // lives (caches of its pixels are kept under it).
    std::uint64_t id() const { return id_; }
    // What changed since an earlier version of this bitmap: true with the area (empty when
    // nothing changed; possibly larger than what changed) when it is known, false when not
    // (everything may have changed).
    bool changesSince(std::uint64_t seen, IntRect& area) const;
    // A cache of the pixels has caught up with the current version: the history of changes
    // may start again from here.
    void markSeen() const { seen_ = true; }

    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    std::uint32_t getPixel32(int x, int y) const {
        return inside(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : 0;
    }
    void setPixel32(int x, int y, std::uint32_t argb);
    // Sets the colour and keeps the pixel's alpha.
    void setPixel(int x, int y, std::uint32_t rgb);

    // Sets every pixel of the rectangle to the colour (no blending).
    void fillRect(const Rect& rect, std::uint32_t argb);
    // Copies the source rectangle to destPoint. With mergeAlpha the source is blended over
    // this bitmap by its alpha; otherwise it replaces it. With an alpha bitmap, the source's
    // alpha is multiplied by that bitmap's alpha, read at alphaPoint for the rectangle's
    // top-left corner (outside the alpha bitmap the alpha is 0).
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint,
                    const BitmapData* alphaBitmap = nullptr, Point alphaPoint = {},
                    bool mergeAlpha = false);
    // Copies one channel of the source rectangle into one channel of this bitmap.
    void copyChannel(const BitmapData& source, const Rect& sourceRect, Point destPoint,
                     unsigned sourceChannel, unsigned destChannel);
    // Runs every pixel of the rectangle through the colour transform.
    void colorTransform(const Rect& rect, const ColorTransform& transform);

    // Draws a display object's subtree (not its own transform, alpha, filters or mask) over
    // this bitmap: through the matrix and colour transform, inside the clip rectangle.
    void draw(const DisplayObject& source, const Matrix& matrix = {},
              const ColorTransform* colorTransform = nullptr, const Rect* clip = nullptr,
              bool smoothing = false, Quality quality = Quality::High);
    void draw(const BitmapData& source, const Matrix& matrix = {},
              const ColorTransform* colorTransform = nullptr, const Rect* clip = nullptr,
              bool smoothing = false, Quality quality = Quality::High);

    // Takes over the source's pixels when it has this bitmap's size and its pixels suit this
    // bitmap (this one transparent, or the source opaque); the source is left empty. False,
    // and nothing changed, otherwise.
    bool takePixels(BitmapData& source);

    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; the bitmap becomes empty (0 by 0). Calling it again does nothing.
    void dispose();

    core::Image toImage() const;
    std::vector<std::uint8_t> encodePng(const core::PngOptions& options = {}) const;

    // Raw access: height rows of width straight ARGB words.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // The pixels to write; every pixel may change.
    std::uint32_t* mutablePixels() {
        touch();
        return pixels_.data();
    }
    // The pixels to write inside `area` only.
    std::uint32_t* mutablePixels(IntRect area) {
        markChanged(area);
        return pixels_.data();
    }
    // Every pixel may have changed.
    void touch() { markChanged({0, 0, width_, height_}); }

    // Blends premultiplied ARGB32 rows (cairo's format) over the given area of this bitmap,
    // exactly: a source pixel with alpha 0 leaves the pixel untouched.
    void blendPremultiplied(const std::uint32_t* src, int srcStride, IntRect area);

  private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    IntRect clipToSelf(IntRect r) const;
    static std::uint64_t nextVersion();
    void markChanged(IntRect area);
    // The content replaced as a whole: no change since an earlier version is known.
    void forgetHistory();
    // A bitmap of the size whose pixels are not set yet (the caller writes every one).
    struct Unfilled {};
    BitmapData(int width, int height, bool transparent, Unfilled);

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    std::uint64_t id_ = nextVersion();
    std::uint64_t version_ = nextVersion();
    // The versions after historyStart_ differ from it only inside changed_.
    std::uint64_t historyStart_ = version_;
    IntRect changed_;
    mutable bool seen_ = false;
    // Default-initialised words: a picture decoded into them pays no fill first.
    std::vector<std::uint32_t, core::DefaultInitAllocator<std::uint32_t>> pixels_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Straight ARGB blending helpers, exact at alpha 0 and 255.
namespace pixel {
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}
// Straight source over straight destination.
std::uint32_t over(std::uint32_t src, std::uint32_t dst);
}  // namespace pixel

}  // namespace classic
