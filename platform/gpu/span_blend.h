#pragma once
// Blending one run of pixels into a frame on the CPU: the inner loop of the software canvas.
#include <cstdint>

#include "platform/gpu/render_state.h"

namespace gpu {

// A colour every source pixel is multiplied by before it is blended (255 each: none).
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

// x / 255 rounded down, exact for 0 <= x <= 255 * 255.
constexpr unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Blends n straight-alpha source pixels (bytes R, G, B, A in memory) onto n frame pixels
// (0xAARRGGBB words). Per channel, in this order: the tint multiplies colour and alpha
// (s = s * t / 255); then
//   Normal:   colour = s * sa / 255 + d * (255 - sa) / 255, alpha = sa + da * (255 - sa) / 255
//   Add:      colour = min(255, s * sa / 255 + d), alpha kept
//   Multiply: colour = s * d / 255, alpha kept
//   None:     the source replaces the frame pixel, alpha included
// every division rounding down. Auto blends as Normal.
void blendSpan(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint,
               BlendMode blend);

// The same, one pixel at a time: the reference the fast loop is held to.
void blendSpanScalar(std::uint32_t* frame, const std::uint32_t* source, int n, Tint tint,
                     BlendMode blend);

}  // namespace gpu
