#pragma once
#include "platform/gpu/geometry.h"

namespace gpu {

enum class BlendMode {
    Auto,      // inherit the parent's
    Normal,    // alpha blending
    Add,       // additive (glows, sparks)
    Multiply,  // modulate
    None,      // overwrite
};

// What a parent hands each child as it draws: where (stage units to output pixels),
// how transparent, and with which blending.
struct RenderState {
    Matrix matrix;
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
};

}  // namespace gpu
