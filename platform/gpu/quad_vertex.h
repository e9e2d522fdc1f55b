#pragma once
#include <cstdint>

namespace gpu {

// One corner of a quad, already in output pixels.
struct QuadVertex {
    float x, y;
    float u, v;  // in the source's pixels
    std::uint8_t r, g, b, a;
};

}  // namespace gpu
