#pragma once
// The blend of the classic layer's row loops, two pixels at a time (SSE2): straight source
// over destination, exact as pixel::div255.
#if defined(__SSE2__)
#include <emmintrin.h>

namespace classic::sse2 {

// s and d: two pixels each, one 16-bit lane a channel (unpacked from 8 bits). Gives
// div255(s * a + d * (255 - a)) a lane, a being the source pixel's alpha.
inline __m128i overUnpacked(__m128i s, __m128i d) {
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
    x = _mm_add_epi16(x, c128);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

}  // namespace classic::sse2
#endif
