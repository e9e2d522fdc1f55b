/*
 * Builds 8-bit coverage masks from drawn objects or bitmap alpha and uses them to blend a picture
 * or a flat colour onto a bitmap. Both stamping functions clip to the overlap of their inputs,
 * mark that area of the target as changed, then hand it row by row to a blend routine. Opaque
 * targets go to the fastest routine the processor supports; transparent ones go to a scalar loop
 * that also works out the destination's alpha. The fast routines round exactly as the scalar code
 * does, so the choice of processor path does not alter the pixels.
 */
#include "platform/classic/coverage_mask.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "platform/classic/blend_sse2.h"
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
    const __m128i c128x32 = _mm_set1_epi32(128);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        std::uint32_t m4;
        std::memcpy(&m4, mask + i, 4);
        // Zero coverage leaves the destination as it is, so the group needs no load or store. The
        // tail and the other row loops skip on the same rule.
        if (m4 == 0) continue;
        __m128i m = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero), zero);
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i a = _mm_srli_epi32(s, 24);
        // A 16-bit multiply is enough: both factors are at most 255, so the product is at most
        // 65025 and the upper half of each 32-bit lane stays 0. With alpha 200 and mask 128, 25600
        // becomes 100 after the rounding steps.
        __m128i x = _mm_add_epi32(_mm_mullo_epi16(a, m), c128x32);
        a = _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        s = _mm_or_si128(_mm_and_si128(s, colour), _mm_slli_epi32(a, 24));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // The alpha lane goes through the same blend and comes out meaningless, which is why the
        // store forces alpha to 0xFF.
        __m128i lo = sse2::overUnpacked(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = sse2::overUnpacked(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // A lane whose alpha came to 0 blends to d * 255 / 255: the destination exactly.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    // Handles the last one to three pixels after the SSE2 loop, or the whole row without SSE2.
    // With sa 100, red 255 over red 55 gives 25500 + 8525 = 34025, which div255 rounds to 133.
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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARDEL2_HAVE_AVX2_PATH 1
// Two pixels per 128-bit lane, unpacked to 16 bits: div255(s * a + d * (255 - a)).
__attribute__((target("avx2"), always_inline)) inline __m256i blendAvx2(__m256i sp, __m256i dp) {
    const __m256i c255 = _mm256_set1_epi16(255);
    // Word 3 of each unpacked pixel is its alpha; the two shuffles spread it over all four words
    // of that pixel.
    __m256i a = _mm256_shufflelo_epi16(sp, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(sp, a),
                                 _mm256_mullo_epi16(dp, _mm256_sub_epi16(c255, a)));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The same exact formula eight pixels at a time, for processors with AVX2.
__attribute__((target("avx2"))) void maskedOverOpaqueRowAvx2(const std::uint32_t* in,
                                                             const std::uint8_t* mask,
                                                             std::uint32_t* out, int n) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c128x32 = _mm256_set1_epi32(128);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m8;
        std::memcpy(&m8, mask + i, 8);
        if (m8 == 0) continue;
        __m256i m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(m8)));
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i a = _mm256_srli_epi32(s, 24);
        __m256i x = _mm256_add_epi32(_mm256_mullo_epi16(a, m), c128x32);
        a = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
        s = _mm256_or_si256(_mm256_and_si256(s, colour), _mm256_slli_epi32(a, 24));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        // Unpacking and packing both work within each 128-bit half: lo holds pixels 0, 1, 4, 5 and
        // hi holds 2, 3, 6, 7, so the pack restores the original order without a permute.
        __m256i lo = blendAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        __m256i hi = blendAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    // Up to seven pixels remain, and the narrower routine finishes them with the same rounding.
    if (i < n) maskedOverOpaqueRow(in + i, mask + i, out + i, n - i);
}

// The processor is asked once and the answer kept. The AVX2 routine may run only when this is
// true, since its instructions fault on processors without them.
bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// For destinations with their own alpha: the mask scales the source alpha first, then pixel::over
// combines the two straight colours.
void maskedOverRow(const std::uint32_t* in, const std::uint8_t* mask, std::uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t src = in[i];
        std::uint32_t sa = pixel::div255((src >> 24) * mask[i]);
        if (sa == 0) continue;
        out[i] = pixel::over((sa << 24) | (src & 0xFFFFFF), out[i]);
    }
}

using RowBlend = void (*)(const std::uint32_t*, const std::uint8_t*, std::uint32_t*, int);
RowBlend opaqueRowBlend() {
#if defined(VARDEL2_HAVE_AVX2_PATH)
    if (haveAvx2()) return maskedOverOpaqueRowAvx2;
#endif
    return maskedOverOpaqueRow;
}

// Widens before multiplying so that large pictures do not overflow int. The coordinates must not
// be negative.
std::size_t index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // If either side is 0 both become 0, so a 5 by 0 request is stored as 0 by 0.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    data_.assign(index(0, height_, width_), 0);
}

CoverageMask CoverageMask::fromDisplayObject(const DisplayObject& source, int width, int height,
                                             const Matrix& matrix) {
    // The bitmap must start fully transparent, because its alpha after drawing becomes the
    // coverage; the default opaque fill would give 255 everywhere.
    BitmapData drawn(width, height, true, 0);
    drawn.draw(source, matrix, nullptr, nullptr, true, Quality::Best);
    return fromAlpha(drawn);
}

// An opaque bitmap covers its whole area with 255. An empty one gives an empty mask, and the loop
// never reads its pixels.
CoverageMask CoverageMask::fromAlpha(const BitmapData& bitmap) {
    CoverageMask mask(bitmap.width(), bitmap.height());
    const std::uint32_t* px = bitmap.pixels();
    for (std::size_t i = 0; i < mask.data_.size(); ++i) {
        mask.data_[i] =
            bitmap.transparent() ? static_cast<std::uint8_t>(px[i] >> 24) : std::uint8_t{255};
    }
    return mask;
}

// Positions outside the mask are ignored.
void CoverageMask::set(int x, int y, std::uint8_t value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) data_[index(x, y, width_)] = value;
}

void stampMasked(BitmapData& target, const BitmapData& stamp, int destX, int destY,
                 const CoverageMask& mask, int maskX, int maskY) {
    if (target.empty() || stamp.empty() || mask.empty()) return;
    // The stamp pixels that fall on both the target and the mask.
    int x0 = std::max({0, -destX, -maskX});
    int y0 = std::max({0, -destY, -maskY});
    // Bounds are in stamp coordinates. With destX -3, maskX -4, a stamp 10 wide, a target 5 wide
    // and a mask 20 wide, x0 is 4 and x1 is min(10, 8, 24) = 8: four pixels, landing on target
    // columns 1 to 4 from mask columns 0 to 3.
    int x1 = std::min({stamp.width(), target.width() - destX, mask.width() - maskX});
    int y1 = std::min({stamp.height(), target.height() - destY, mask.height() - maskY});
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    const RowBlend opaqueRow = opaqueRowBlend();
    // Requested only after the overlap test, so a stamp that misses the target records no change.
    std::uint32_t* out = target.mutablePixels({destX + x0, destY + y0, n, y1 - y0});
    const std::uint32_t* in = stamp.pixels();
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* s = in + index(x0, y, stamp.width());
        const std::uint8_t* m = mask.row(maskY + y) + maskX + x0;
        std::uint32_t* d = out + index(destX + x0, destY + y, target.width());
        // The opaque routines write alpha 0xFF to the pixels they blend, so they suit only targets
        // without transparency.
        if (target.transparent())
            maskedOverRow(s, m, d, n);
        else
            opaqueRow(s, m, d, n);
    }
}

void fillMasked(BitmapData& target, std::uint32_t rgb, int destX, int destY,
                const CoverageMask& mask) {
    if (target.empty() || mask.empty()) return;
    // The mask's top-left corner sits at destX, destY. With destX -2, a mask 10 wide and a target
    // 6 wide, mask columns 2 to 7 are used.
    int x0 = std::max(0, -destX), y0 = std::max(0, -destY);
    int x1 = std::min(mask.width(), target.width() - destX);
    int y1 = std::min(mask.height(), target.height() - destY);
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    // One row of the colour serves every line. Its alpha is forced to 255 and the top byte of rgb
    // dropped, so the mask value alone becomes the blend alpha.
    std::vector<std::uint32_t> colour(static_cast<std::size_t>(n), 0xFF000000u | (rgb & 0xFFFFFF));
    const RowBlend opaqueRow = opaqueRowBlend();
    std::uint32_t* out = target.mutablePixels({destX + x0, destY + y0, n, y1 - y0});
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* m = mask.row(y) + x0;
        std::uint32_t* d = out + index(destX + x0, destY + y, target.width());
        if (target.transparent())
            maskedOverRow(colour.data(), m, d, n);
        else
            opaqueRow(colour.data(), m, d, n);
    }
}

}  // namespace classic
