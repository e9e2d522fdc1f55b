/*
 * Blends a run of R, G, B, A source pixels into 0xAARRGGBB frame words. blendSpan picks the loop:
 * with SSE2 it turns the blend mode, then the tint test, into template constants, so the per-pixel
 * work holds no such branches; otherwise it uses blendSpanScalar. The SSE2 loop swaps red and blue
 * first, widens bytes to 16-bit lanes, tints, blends two pixels at a time and packs four back.
 * Both loops divide with the same formula at the same steps, so a rounding change in one must be
 * made in the other too.
 */
#include "platform/gpu/span_blend.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gpu {

namespace {

// Source bytes R, G, B, A (a little-endian word 0xAABBGGRR) as a frame word 0xAARRGGBB.
inline std::uint32_t toFrameOrder(std::uint32_t s) {
    const std::uint32_t rb = s & 0x00FF00FFu;
    return (s & 0xFF00FF00u) | (rb << 16) | (rb >> 16);
}

inline std::uint32_t channel(std::uint32_t word, int shift) {
    return (word >> shift) & 0xFFu;
}

// The source is read with red in the low byte and the frame with blue there, so the red and blue
// shifts differ on purpose. Skipping an all-255 tint changes nothing, because div255(x * 255) is
// x.
inline std::uint32_t blendPixel(std::uint32_t d, std::uint32_t s, Tint tint, BlendMode blend) {
    std::uint32_t sr = channel(s, 0), sg = channel(s, 8), sb = channel(s, 16), sa = channel(s, 24);
    if (!tint.none()) {
        sr = div255(sr * tint.r);
        sg = div255(sg * tint.g);
        sb = div255(sb * tint.b);
        sa = div255(sa * tint.a);
    }
    std::uint32_t dr = channel(d, 16), dg = channel(d, 8), db = channel(d, 0), da = channel(d, 24);
    switch (blend) {
        case BlendMode::None:
            dr = sr, dg = sg, db = sb, da = sa;
            break;
        case BlendMode::Add:
            dr = std::min(255u, div255(sr * sa) + dr);
            dg = std::min(255u, div255(sg * sa) + dg);
            db = std::min(255u, div255(sb * sa) + db);
            break;
        case BlendMode::Multiply:
            dr = div255(sr * dr);
            dg = div255(sg * dg);
            db = div255(sb * db);
            break;
        default: {
            // Both terms are rounded down separately, as the SSE2 loop does. With s = 200, sa =
            // 128 and d = 100 this gives 100 + 49 = 149. The sum needs no clamp: the terms are at
            // most sa and 255 - sa.
            const std::uint32_t rest = 255 - sa;
            dr = div255(sr * sa) + div255(dr * rest);
            dg = div255(sg * sa) + div255(dg * rest);
            db = div255(sb * sa) + div255(db * rest);
            da = sa + div255(da * rest);
        }
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

}  // namespace

void blendSpanScalar(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint,
                     BlendMode blend) {
    for (int i = 0; i < n; ++i) {
        // The source may be a picture's bytes: read them as bytes.
        std::uint32_t s;
        std::memcpy(&s, source + i, sizeof s);
        frame[i] = blendPixel(frame[i], s, tint, blend);
    }
}

#if defined(__SSE2__)
namespace {

// div255 on eight lanes. The largest product, 255 * 255 = 65025, becomes 65025 + 1 + 254 = 65280,
// which still fits an unsigned 16-bit lane, and the shifts are logical, so the top bit is not
// taken for a sign.
inline __m128i div255x16(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Copies lane 3 of each pixel, its alpha, over all four of that pixel's lanes, so one multiply can
// weight the whole pixel.
inline __m128i alphaOf(__m128i s16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes (B, G, R, A each), tinted source over frame.
template <BlendMode kBlend>
inline __m128i blendTwo(__m128i s16, __m128i d16) {
    const __m128i c255 = _mm_set1_epi16(255);
    // The arguments run from the highest lane down, so the -1 values mark lanes 7 and 3, the
    // alphas of the two pixels.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if constexpr (kBlend == BlendMode::None) {
        return s16;
    } else if constexpr (kBlend == BlendMode::Multiply) {
        const __m128i colour = div255x16(_mm_mullo_epi16(s16, d16));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, d16));
    } else {
        const __m128i a = alphaOf(s16);
        // The alpha lane is multiplied by 255, so it comes out as sa itself.
        const __m128i s255 =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, c255));
        const __m128i p = div255x16(_mm_mullo_epi16(s255, a));
        if constexpr (kBlend == BlendMode::Add) {
            // Saturated to 255 when packed.
            const __m128i sum = _mm_add_epi16(p, d16);
            return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d16));
        } else {
            // In the alpha lane p is sa itself, so this one sum also yields sa + da * (255 - sa) /
            // 255.
            return _mm_add_epi16(p, div255x16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))));
        }
    }
}

template <BlendMode kBlend, bool kTinted>
void blendSpanSse2(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rbMask = _mm_set1_epi32(0x00FF00FF);
    const __m128i gaMask = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Listed from the highest lane down, this puts B, G, R, A in rising order, matching the source
    // after its red and blue are swapped.
    const __m128i tint16 =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    // Four pixels; every lane is worked out on its own.
    auto four = [&](std::uint32_t* out, const std::uint32_t* in) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // Swaps red and blue: each 32-bit shift moves one of them to the other's place and pushes
        // its partner out. The word 0x80112233 becomes 0x80332211.
        const __m128i rb = _mm_and_si128(s, rbMask);
        s = _mm_or_si128(_mm_and_si128(s, gaMask),
                         _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
        if constexpr (kBlend == BlendMode::None && !kTinted) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
            return;
        }
        // Multiply has no such shortcut because its result ignores source alpha: a fully
        // transparent pixel still darkens the frame by its colour.
        if constexpr (kBlend == BlendMode::Normal || kBlend == BlendMode::Add) {
            // Transparent source pixels (tinted or not) leave the frame as it is.
            const __m128i alpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
            // Four opaque pixels simply replace the frame. This holds only without a tint, which
            // could still change their colour or lower their alpha.
            if constexpr (kBlend == BlendMode::Normal && !kTinted) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
                    return;
                }
            }
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if constexpr (kTinted) {
            slo = div255x16(_mm_mullo_epi16(slo, tint16));
            shi = div255x16(_mm_mullo_epi16(shi, tint16));
        }
        const __m128i lo = blendTwo<kBlend>(slo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendTwo<kBlend>(shi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) four(frame + i, source + i);
    if (i == n) return;
    // The last one to three pixels, through four lanes of copies.
    std::uint32_t in[4] = {}, out[4] = {};
    for (int k = 0; i + k < n; ++k) {
        std::memcpy(in + k, source + i + k, sizeof(std::uint32_t));
        out[k] = frame[i + k];
    }
    four(out, in);
    for (int k = 0; i + k < n; ++k) frame[i + k] = out[k];
}

// Chooses the tinted or untinted loop once per run, not once per pixel.
template <BlendMode kBlend>
void blendSpanSse2(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint) {
    if (tint.none())
        blendSpanSse2<kBlend, false>(frame, source, n, tint);
    else
        blendSpanSse2<kBlend, true>(frame, source, n, tint);
}

}  // namespace
#endif

void blendSpan(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint,
               BlendMode blend) {
    if (n <= 0) return;
#if defined(__SSE2__)
    switch (blend) {
        case BlendMode::None:
            return blendSpanSse2<BlendMode::None>(frame, source, n, tint);
        case BlendMode::Add:
            return blendSpanSse2<BlendMode::Add>(frame, source, n, tint);
        case BlendMode::Multiply:
            return blendSpanSse2<BlendMode::Multiply>(frame, source, n, tint);
        default:
            return blendSpanSse2<BlendMode::Normal>(frame, source, n, tint);
    }
#else
    blendSpanScalar(frame, source, n, tint, blend);
#endif
}

}  // namespace gpu
