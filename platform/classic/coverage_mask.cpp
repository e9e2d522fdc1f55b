#include "platform/classic/coverage_mask.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/classic/display_object.h"

namespace classic {
namespace {

// Straight source over an opaque destination, the source's alpha first scaled by the mask:
// d = div255(s * a + d * (255 - a)) with a = div255(sa * m), four pixels at a time where
// SSE2 is there, the same exact formula as the scalar tail.
void maskedOverOpaqueRow(const std::uint32_t* in, const std::uint8_t* mask, std::uint32_t* out,
                         int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128x16 = _mm_set1_epi16(128);
    const __m128i c128x32 = _mm_set1_epi32(128);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto blend = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        __m128i x =
            _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
        x = _mm_add_epi16(x, c128x16);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        std::uint32_t m4;
        std::memcpy(&m4, mask + i, 4);
        if (m4 == 0) continue;
        __m128i m = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero), zero);
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i a = _mm_srli_epi32(s, 24);
        __m128i x = _mm_add_epi32(_mm_mullo_epi16(a, m), c128x32);
        a = _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        s = _mm_or_si128(_mm_and_si128(s, colour), _mm_slli_epi32(a, 24));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i r = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        // Lanes whose alpha came to 0 keep the destination exactly.
        __m128i keep = _mm_cmpeq_epi32(a, zero);
        r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t src = in[i];
        std::uint32_t sa = pixel::div255((src >> 24) * mask[i]);
        if (sa == 0) continue;
        std::uint32_t dst = out[i], inv = 255 - sa;
        std::uint32_t r = pixel::div255(((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * inv);
        std::uint32_t g = pixel::div255(((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * inv);
        std::uint32_t b = pixel::div255((src & 0xFF) * sa + (dst & 0xFF) * inv);
        out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

void maskedOverRow(const std::uint32_t* in, const std::uint8_t* mask, std::uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t src = in[i];
        std::uint32_t sa = pixel::div255((src >> 24) * mask[i]);
        if (sa == 0) continue;
        out[i] = pixel::over((sa << 24) | (src & 0xFFFFFF), out[i]);
    }
}

std::size_t index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    data_.assign(index(0, height_, width_), 0);
}

CoverageMask CoverageMask::fromDisplayObject(const DisplayObject& source, int width, int height,
                                             const Matrix& matrix) {
    BitmapData drawn(width, height, true, 0);
    drawn.draw(source, matrix, nullptr, nullptr, true, Quality::Best);
    return fromAlpha(drawn);
}

CoverageMask CoverageMask::fromAlpha(const BitmapData& bitmap) {
    CoverageMask mask(bitmap.width(), bitmap.height());
    const std::uint32_t* px = bitmap.pixels();
    for (std::size_t i = 0; i < mask.data_.size(); ++i) {
        mask.data_[i] =
            bitmap.transparent() ? static_cast<std::uint8_t>(px[i] >> 24) : std::uint8_t{255};
    }
    return mask;
}

void CoverageMask::set(int x, int y, std::uint8_t value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) data_[index(x, y, width_)] = value;
}

void stampMasked(BitmapData& target, const BitmapData& stamp, int destX, int destY,
                 const CoverageMask& mask, int maskX, int maskY) {
    if (target.empty() || stamp.empty() || mask.empty()) return;
    // The stamp pixels that fall on both the target and the mask.
    int x0 = std::max({0, -destX, -maskX});
    int y0 = std::max({0, -destY, -maskY});
    int x1 = std::min({stamp.width(), target.width() - destX, mask.width() - maskX});
    int y1 = std::min({stamp.height(), target.height() - destY, mask.height() - maskY});
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    std::uint32_t* out = target.mutablePixels();
    const std::uint32_t* in = stamp.pixels();
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* s = in + index(x0, y, stamp.width());
        const std::uint8_t* m = mask.row(maskY + y) + maskX + x0;
        std::uint32_t* d = out + index(destX + x0, destY + y, target.width());
        if (target.transparent())
            maskedOverRow(s, m, d, n);
        else
            maskedOverOpaqueRow(s, m, d, n);
    }
}

void fillMasked(BitmapData& target, std::uint32_t rgb, int destX, int destY,
                const CoverageMask& mask) {
    if (target.empty() || mask.empty()) return;
    int x0 = std::max(0, -destX), y0 = std::max(0, -destY);
    int x1 = std::min(mask.width(), target.width() - destX);
    int y1 = std::min(mask.height(), target.height() - destY);
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    std::vector<std::uint32_t> colour(static_cast<std::size_t>(n), 0xFF000000u | (rgb & 0xFFFFFF));
    std::uint32_t* out = target.mutablePixels();
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* m = mask.row(y) + x0;
        std::uint32_t* d = out + index(destX + x0, destY + y, target.width());
        if (target.transparent())
            maskedOverRow(colour.data(), m, d, n);
        else
            maskedOverOpaqueRow(colour.data(), m, d, n);
    }
}

}  // namespace classic
