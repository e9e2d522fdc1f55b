#pragma once
#include "platform/gpu/geometry.h"

namespace skeleton {

// A bone's or a picture's placement in its parent's space: scaled, then turned (degrees,
// clockwise, as on the display layer), then moved.
struct Transform {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;

    bool operator==(const Transform&) const = default;
    gpu::Matrix matrix() const;
};

}  // namespace skeleton
