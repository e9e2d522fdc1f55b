/*
 * Holds a picture as rows of 32-bit straight ARGB pixels and edits it in place with fills, copies,
 * channel moves, colour changes and blends. Rectangles and points given as doubles are rounded and
 * clipped first, so the pixel loops stay inside the bitmap. An opaque bitmap keeps alpha 255 in
 * its pixels, so the writers OR in 0xFF000000 for it. Edits of an area end in markChanged(), which
 * widens the changed area and takes a new version; replacing the whole content calls
 * forgetHistory() instead. A cache passes the version it remembers to changesSince() to learn what
 * to refresh.
 */
#include "platform/classic/bitmap_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/classic/blend_sse2.h"

namespace classic {
namespace {

// Rectangles and points are rounded, then clipped in 64 bits, so no sum of a position and a
// size can overflow, however far outside the bitmap they lie. A rectangle's edges are found
// before they are held within +-2^40 (NaN is read as 0, and an edge at inf - inf makes the
// rectangle empty), so one that starts far to the left can still reach into the bitmap;
// every bitmap is far smaller than that range.
constexpr double kFarAway = 1099511627776.0;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double whole(double v) {
    return v == v ? std::round(v) : 0;  // NaN as 0
}

// NaN must not reach this, because clamp would pass it through and converting it to an integer is
// undefined. The callers keep it out with whole() or a high == high test. Infinities become
// +-2^40.
std::int64_t held(double v) {
    return static_cast<std::int64_t>(std::clamp(v, -kFarAway, kFarAway));
}

std::int64_t px(double v) {
    return held(whole(v));
}

struct WideRect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
};

// With x = -1e30 and width = 1e30 the edges are -1e30 and 0, held to -2^40 and 0, so the length is
// 2^40 and the right edge stays at 0. Holding position and size separately would move that edge.
WideRect toWide(const Rect& r) {
    auto edges = [](double position, double size, std::int64_t& start, std::int64_t& length) {
        const double low = whole(position), high = low + whole(size);
        start = held(low);
        // A negative size gives a negative length, which clipTo() turns into an empty rectangle.
        length = high == high ? held(high) - start : 0;
    };
    WideRect w;
    edges(r.x, r.width, w.x, w.width);
    edges(r.y, r.height, w.y, w.height);
    return w;
}

// The part of r inside a width-by-height bitmap; empty (zero size) when none is.
IntRect clipTo(const WideRect& r, int width, int height) {
    // Left and top are inclusive, right and bottom exclusive. For x = -3 and width = 10 in a
    // bitmap 5 wide, l is 0 and rr is min(7, 5) = 5, which leaves columns 0 to 4.
    std::int64_t l = std::max<std::int64_t>(r.x, 0), t = std::max<std::int64_t>(r.y, 0);
    std::int64_t rr = std::min<std::int64_t>(r.x + r.width, width);
    std::int64_t b = std::min<std::int64_t>(r.y + r.height, height);
    if (rr <= l || b <= t) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l),
            static_cast<int>(b - t)};
}

// Where a source rectangle lands when copied to destPoint, clipped to the source and the
// destination: the destination area and the source's top-left corner of what is copied.
struct CopyArea {
    IntRect dest;
    int sourceX = 0, sourceY = 0;
    std::int64_t shiftX = 0, shiftY = 0;  // how far the copied part lies inside sourceRect
};

// Clips to the source first, then to the destination. Take sourceRect (-2, 0, 10, 10), destPoint
// (5, 5), a 20 by 20 source and an 8 by 8 destination: the source part is (0, 0, 8, 10), it lands
// at x = 5 + 2 = 7, and the destination keeps (7, 5, 1, 3). The source corner is (0, 0) and shiftX
// is 0 - (-2) = 2.
CopyArea clipCopy(const Rect& sourceRect, Point destPoint, int sourceWidth, int sourceHeight,
                  int width, int height) {
    WideRect s = toWide(sourceRect);
    IntRect cs = clipTo(s, sourceWidth, sourceHeight);
    if (cs.empty()) return {};
    // Columns and rows cut off at the source's left and top move the landing point by the same
    // amount, so the remaining pixels land where they would have without clipping.
    std::int64_t dx = px(destPoint.x) + (cs.x - s.x), dy = px(destPoint.y) + (cs.y - s.y);
    IntRect d = clipTo({dx, dy, cs.width, cs.height}, width, height);
    if (d.empty()) return {};
    CopyArea area;
    area.dest = d;
    area.sourceX = static_cast<int>(cs.x + (d.x - dx));
    area.sourceY = static_cast<int>(cs.y + (d.y - dy));
    area.shiftX = area.sourceX - s.x;
    area.shiftY = area.sourceY - s.y;
    return area;
}

// Straight source over an opaque destination row: d = div255(s * a + d * (255 - a)), the
// same exact formula as the scalar blend, four pixels at a time where SSE2 is there.
void overOpaqueRow(const std::uint32_t* in, std::uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i full = _mm_set1_epi32(255);
    // Takes whole groups of four and leaves the remainder to the scalar loop: of 10 pixels, 8 go
    // here and 2 below. Without SSE2 the scalar loop does the whole row.
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i alpha = _mm_srli_epi32(s, 24);
        // Four clear pixels leave the destination as it is, and four opaque ones are stored
        // without arithmetic. A group that mixes the two takes the full blend.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, full)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // Bytes are widened to 16 bits, two pixels to a half, because products up to 255 * 255 =
        // 65025 do not fit in 8.
        __m128i lo = sse2::overUnpacked(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = sse2::overUnpacked(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t src = in[i], sa = src >> 24, dst = out[i], inv = 255 - sa;
        if (sa == 0) continue;
        // For a source of 200 at alpha 128 over 100: 200 * 128 + 100 * 127 = 38300, and a 255th of
        // that is 150.
        std::uint32_t r = pixel::div255(((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * inv);
        std::uint32_t g = pixel::div255(((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * inv);
        std::uint32_t b = pixel::div255((src & 0xFF) * sa + (dst & 0xFF) * inv);
        out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

}  // namespace

namespace pixel {

// Straight source over straight destination. Clear and opaque sources return early, so below sa is
// 1 to 254 and the total weight wt cannot be 0 when it divides.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t sa = src >> 24;
    if (sa == 0) return dst;
    if (sa == 255) return src;
    std::uint32_t da = dst >> 24;
    std::uint32_t inv = 255 - sa;
    if (da == 255) {
        std::uint32_t r = div255(((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * inv);
        std::uint32_t g = div255(((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * inv);
        std::uint32_t b = div255((src & 0xFF) * sa + (dst & 0xFF) * inv);
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    // Weights on the 0..65025 scale: the source's and what shows of the destination.
    std::uint32_t ws = sa * 255, wd = da * inv, wt = ws + wd;
    // Example: source 200 at alpha 204 over 20 at alpha 100 gives ws = 52020, wd = 100 * 51 = 5100
    // and wt = 57120. The channel becomes 184 after rounding by wt / 2, and the alpha is 57120 /
    // 255 = 224.
    auto mix = [&](int shift) {
        std::uint32_t v =
            (((src >> shift) & 0xFF) * ws + ((dst >> shift) & 0xFF) * wd + wt / 2) / wt;
        return std::min(v, 255u);
    };
    std::uint32_t a = div255(wt);
    return (a << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

}  // namespace pixel

// One counter serves all bitmaps, so a number it has handed out is not given to another bitmap or
// a later state.
std::uint64_t BitmapData::nextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    // A bitmap with one side of zero or less becomes 0 by 0, so 5 by 0 does not keep its width.
    // dispose() relies on this when it tests the width alone.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    if (!transparent_) fill |= 0xFF000000u;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

// Applies no fill colour and no alpha, so the caller has to write all pixels, with alpha 255 for
// an opaque bitmap.
BitmapData::BitmapData(int width, int height, bool transparent, Unfilled)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

// Takes size, transparency and pixels; the version and change history of other are not carried
// over.
BitmapData::BitmapData(const BitmapData& other)
    : width_(other.width_),
      height_(other.height_),
      transparent_(other.transparent_),
      pixels_(other.pixels_) {}

BitmapData& BitmapData::operator=(const BitmapData& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    transparent_ = other.transparent_;
    pixels_ = other.pixels_;
    // The content may be wholly different now, even in size, so no earlier version may be answered
    // with a partial area.
    forgetHistory();
    return *this;
}

// The bitmap moved from becomes a valid 0 by 0 one and takes a new version, so a cache of its old
// pixels can tell they are gone.
BitmapData::BitmapData(BitmapData&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      transparent_(other.transparent_),
      pixels_(std::move(other.pixels_)) {
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.forgetHistory();
}

BitmapData& BitmapData::operator=(BitmapData&& other) noexcept {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    transparent_ = other.transparent_;
    pixels_ = std::move(other.pixels_);
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.forgetHistory();
    forgetHistory();
    return *this;
}

// Keeps one bounding rectangle, not a list: {2, 2, 1, 1} followed by {10, 5, 1, 1} gives {2, 2, 9,
// 4}, including untouched pixels between them. Must run after the pixels are written. An area
// outside the bitmap adds nothing but still takes a new version.
void BitmapData::markChanged(IntRect area) {
    area = clipToSelf(area);
    if (seen_) {
        // A cache holds the current version: the history starts again from it.
        historyStart_ = version_;
        changed_ = {};
        seen_ = false;
    }
    if (!area.empty()) {
        if (changed_.empty()) {
            changed_ = area;
        } else {
            int l = std::min(changed_.x, area.x), t = std::min(changed_.y, area.y);
            int r = std::max(changed_.x + changed_.width, area.x + area.width);
            int b = std::max(changed_.y + changed_.height, area.y + area.height);
            changed_ = {l, t, r - l, b - t};
        }
    }
    version_ = nextVersion();
}

// With historyStart_ equal to version_, changesSince() returns false for older versions, which
// calls for a full refresh.
void BitmapData::forgetHistory() {
    version_ = nextVersion();
    historyStart_ = version_;
    changed_ = {};
    seen_ = false;
}

// False means the changes are unknown and everything must be taken again. With a history from 10
// to 14, seen = 14 gives an empty area, 12 gives the whole of changed_, perhaps more than changed
// since 12, and 9 gives false.
bool BitmapData::changesSince(std::uint64_t seen, IntRect& area) const {
    if (seen == version_) {
        area = {};
        return true;
    }
    if (seen < historyStart_ || seen > version_) return false;
    area = changed_;
    return true;
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fill) {
    return std::make_shared<BitmapData>(width, height, transparent, fill);
}

std::shared_ptr<BitmapData> BitmapData::fromPng(std::span<const std::uint8_t> bytes,
                                                bool transparent, std::string* error) {
    std::shared_ptr<BitmapData> bmp;
    const bool decoded = core::decodePngArgb(
        bytes,
        [&](int width, int height) -> std::uint32_t* {
            // The decoder asks for its target once the size is known and writes straight into the
            // bitmap, so no second pixel buffer is needed. If decoding fails, the partly written
            // bitmap is dropped below.
            bmp =
                std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, Unfilled{}));
            return bmp->empty() ? nullptr : bmp->pixels_.data();
        },
        transparent ? 0 : 0xFF000000u, error);
    if (!decoded) return nullptr;
    return bmp;
}

std::shared_ptr<BitmapData> BitmapData::fromImage(const core::Image& image, bool transparent) {
    auto bmp = std::shared_ptr<BitmapData>(
        new BitmapData(image.width, image.height, transparent, Unfilled{}));
    if (bmp->empty()) return bmp;
    std::uint32_t* out = bmp->pixels_.data();
    const std::uint8_t* in = image.rgba.data();
    std::uint32_t force = transparent ? 0 : 0xFF000000u;
    for (std::size_t i = 0, n = bmp->pixels_.size(); i < n; ++i, in += 4) {
        // The bytes R, G, B, A = 10, 20, 30, 80 in hex become 0x80102030, or 0xFF102030 when the
        // bitmap is opaque.
        out[i] = (std::uint32_t(in[3]) << 24 | std::uint32_t(in[0]) << 16 |
                  std::uint32_t(in[1]) << 8 | in[2]) |
                 force;
    }
    return bmp;
}

// A position outside is ignored and does not change the version.
void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!inside(x, y)) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
    markChanged({x, y, 1, 1});
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (!inside(x, y)) return;
    std::uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Replaces the colour and keeps the alpha the pixel had.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    markChanged({x, y, 1, 1});
}

IntRect BitmapData::clipToSelf(IntRect r) const {
    return clipTo({r.x, r.y, r.width, r.height}, width_, height_);
}

void BitmapData::fillRect(const Rect& rect, std::uint32_t argb) {
    IntRect r = clipTo(toWide(rect), width_, height_);
    if (r.empty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::fill_n(pixels_.data() + static_cast<std::size_t>(y) * width_ + r.x, r.width, argb);
    }
    markChanged(r);
}

// The alpha bitmap scales the source's alpha pixel by pixel, and mergeAlpha chooses between
// blending and replacing. Without an alpha bitmap, an opaque source takes the plain copies at the
// end even when mergeAlpha is set, since blending would give the same result.
void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint,
                            const BitmapData* alphaBitmap, Point alphaPoint, bool mergeAlpha) {
    if (empty() || source.empty()) return;
    CopyArea area = clipCopy(sourceRect, destPoint, source.width_, source.height_, width_, height_);
    const IntRect& d = area.dest;
    if (d.empty()) return;
    const int sx = area.sourceX, sy = area.sourceY;
    // The alpha bitmap is read from alphaPoint for the rectangle's corner, in 64 bits: far
    // outside it, it reads 0.
    const std::int64_t ax = px(alphaPoint.x) + area.shiftX, ay = px(alphaPoint.y) + area.shiftY;
    auto maskAlpha = [alphaBitmap](std::int64_t x, std::int64_t y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= alphaBitmap->width() || y >= alphaBitmap->height()) return 0;
        // An opaque alpha bitmap counts as 255 everywhere inside its bounds.
        if (!alphaBitmap->transparent()) return 255;
        return alphaBitmap->getPixel32(static_cast<int>(x), static_cast<int>(y)) >> 24;
    };
    std::uint32_t force = transparent_ ? 0 : 0xFF000000u;
    // When a bitmap is copied downwards onto itself, the rows go from the bottom up, so a source
    // row is read before it is overwritten.
    bool sameRows = &source == this && sy < d.y;
    for (int row = 0; row < d.height; ++row) {
        int r = sameRows ? d.height - 1 - row : row;
        const std::uint32_t* in =
            source.pixels_.data() + static_cast<std::size_t>(sy + r) * source.width_ + sx;
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(d.y + r) * width_ + d.x;
        if (alphaBitmap) {
            for (int i = 0; i < d.width; ++i) {
                std::uint32_t src = in[i];
                std::uint32_t ma = maskAlpha(ax + i, ay + r);
                // Source alpha 204 under a mask of 100 gives 204 * 100 / 255 = 80.
                std::uint32_t sa = pixel::div255((src >> 24) * ma);
                src = (sa << 24) | (src & 0xFFFFFF);
                out[i] = (mergeAlpha ? pixel::over(src, out[i]) : src) | force;
            }
        } else if (mergeAlpha && source.transparent_ && !transparent_) {
            overOpaqueRow(in, out, d.width);
        } else if (mergeAlpha && source.transparent_) {
            for (int i = 0; i < d.width; ++i) {
                std::uint32_t src = in[i];
                std::uint32_t sa = src >> 24;
                if (sa == 0) continue;
                if (sa == 255) {
                    out[i] = src;
                    continue;
                }
                std::uint32_t dst = out[i];
                if ((dst >> 24) == 255) {
                    std::uint32_t inv = 255 - sa;
                    // Red and blue are blended in one multiplication, 16 bits apart. Each sum is
                    // at most 255 * (sa + inv) = 65025, so blue cannot carry into red.
                    std::uint32_t rb = ((src & 0xFF00FF) * sa + (dst & 0xFF00FF) * inv);
                    std::uint32_t g = ((src & 0xFF00) >> 8) * sa + ((dst & 0xFF00) >> 8) * inv;
                    std::uint32_t r8 = pixel::div255(rb >> 16), b8 = pixel::div255(rb & 0xFFFF);
                    out[i] = 0xFF000000u | (r8 << 16) | (pixel::div255(g) << 8) | b8;
                } else {
                    out[i] = pixel::over(src, dst) | force;
                }
            }
        } else if (force) {
            for (int i = 0; i < d.width; ++i) out[i] = in[i] | force;
        } else {
            std::copy_n(in, d.width, out);
        }
    }
    markChanged(d);
}

// Takes exactly one channel on each side; a combination of flags maps to -1 and nothing is copied.
// Red to alpha, for instance, reads with shift 16 and writes with shift 24, leaving the colour
// bits alone.
void BitmapData::copyChannel(const BitmapData& source, const Rect& sourceRect, Point destPoint,
                             unsigned sourceChannel, unsigned destChannel) {
    auto shiftOf = [](unsigned ch) -> int {
        switch (ch) {
            case kRed:
                return 16;
            case kGreen:
                return 8;
            case kBlue:
                return 0;
            case kAlpha:
                return 24;
            default:
                return -1;
        }
    };
    int ss = shiftOf(sourceChannel), ds = shiftOf(destChannel);
    if (ss < 0 || ds < 0 || empty() || source.empty()) return;
    // Writing alpha into an opaque bitmap would break its rule that alpha is 255.
    if (ds == 24 && !transparent_) return;
    CopyArea area = clipCopy(sourceRect, destPoint, source.width_, source.height_, width_, height_);
    const IntRect& d = area.dest;
    if (d.empty()) return;
    const int sx = area.sourceX, sy = area.sourceY;
    // All values are read before the first write, so source may be this bitmap and the areas may
    // overlap.
    std::vector<std::uint32_t> values(static_cast<std::size_t>(d.width) * d.height);
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            std::uint32_t v = source.getPixel32(sx + x, sy + y);
            if (ss == 24 && !source.transparent_) v |= 0xFF000000u;
            values[static_cast<std::size_t>(y) * d.width + x] = (v >> ss) & 0xFF;
        }
    }
    std::uint32_t keep = ~(0xFFu << ds);
    for (int y = 0; y < d.height; ++y) {
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(d.y + y) * width_ + d.x;
        for (int x = 0; x < d.width; ++x) {
            out[x] = (out[x] & keep) | (values[static_cast<std::size_t>(y) * d.width + x] << ds);
        }
    }
    markChanged(d);
}

void BitmapData::colorTransform(const Rect& rect, const ColorTransform& transform) {
    IntRect r = clipTo(toWide(rect), width_, height_);
    if (r.empty()) return;
    std::uint32_t force = transparent_ ? 0 : 0xFF000000u;
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        // Whatever the transform does to alpha, an opaque bitmap goes back to 255.
        for (int x = r.x; x < r.x + r.width; ++x) row[x] = transform.apply(row[x]) | force;
    }
    markChanged(r);
}

// Takes over the pixels without copying them and leaves source empty. The sizes must match, and an
// opaque bitmap refuses a transparent source, whose alpha may be below 255. On false neither
// bitmap has changed.
bool BitmapData::takePixels(BitmapData& source) {
    if (&source == this || empty() || source.width_ != width_ || source.height_ != height_ ||
        (!transparent_ && source.transparent_))
        return false;
    pixels_.swap(source.pixels_);
    source.dispose();
    forgetHistory();
    return true;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // Starts at 0 by 0 so that no fill is spent on pixels the copy replaces.
    auto copy = std::make_shared<BitmapData>(0, 0, transparent_);
    copy->width_ = width_;
    copy->height_ = height_;
    copy->pixels_ = pixels_;
    return copy;
}

void BitmapData::dispose() {
    if (width_ == 0 && pixels_.empty()) return;
    width_ = height_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    decltype(pixels_)().swap(pixels_);
    forgetHistory();
}

// The reverse of fromImage(): each ARGB value is written as the four bytes R, G, B, A, with the
// alpha left straight.
core::Image BitmapData::toImage() const {
    core::Image image(width_, height_);
    std::uint8_t* out = image.rgba.data();
    for (std::uint32_t p : pixels_) {
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = static_cast<std::uint8_t>(p >> 24);
        out += 4;
    }
    return image;
}

std::vector<std::uint8_t> BitmapData::encodePng(const core::PngOptions& options) const {
    return core::encodePngArgb(pixels_.data(), width_, height_, options);
}

// srcStride is in bytes, and src points at the pixel for the corner of area as given. If area.x is
// -3, the clipped area starts at 0 and reading starts 3 pixels, or 12 bytes, into the row.
void BitmapData::blendPremultiplied(const std::uint32_t* src, int srcStride, IntRect area) {
    const IntRect given = area;
    area = clipToSelf(area);
    if (area.empty()) return;
    // Rows and columns of the given area that lie outside this bitmap are skipped in src too.
    const auto* first =
        reinterpret_cast<const std::uint8_t*>(src) +
        static_cast<std::size_t>(area.y - given.y) * static_cast<std::size_t>(srcStride) +
        static_cast<std::size_t>(area.x - given.x) * sizeof(std::uint32_t);
    std::uint32_t force = transparent_ ? 0 : 0xFF000000u;
    for (int y = 0; y < area.height; ++y) {
        const std::uint32_t* in = reinterpret_cast<const std::uint32_t*>(
            first + static_cast<std::size_t>(y) * static_cast<std::size_t>(srcStride));
        std::uint32_t* out =
            pixels_.data() + static_cast<std::size_t>(area.y + y) * width_ + area.x;
        for (int x = 0; x < area.width; ++x) {
            std::uint32_t s = in[x];
            std::uint32_t sa = s >> 24;
            if (sa == 0) continue;
            // Back to straight colour, then the straight blend.
            auto un = [&](int shift) {
                // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. The limit catches a colour above its alpha, such as 200 at alpha 100,
                // which would give 510.
                return std::min<std::uint32_t>(255, ((s >> shift & 0xFF) * 255 + sa / 2) / sa);
            };
            std::uint32_t straight = (sa << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
            out[x] = pixel::over(straight, out[x]) | force;
        }
    }
    markChanged(area);
}

}  // namespace classic
