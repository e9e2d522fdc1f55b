/*
 * Turns a placement's scale, rotation and position into one affine matrix.
 */
#include "platform/skeleton/transform.h"

#include <cmath>
#include <numbers>

namespace skeleton {

gpu::Matrix Transform::matrix() const {
    gpu::Matrix m;
    // Without rotation b and c keep the matrix's defaults, so no sine or cosine is taken.
    if (rotation == 0) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        double r = rotation * std::numbers::pi / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        m.a = scaleX * cs;
        m.b = scaleX * sn;
        m.c = -scaleY * sn;
        m.d = scaleY * cs;
    }
    m.tx = x;
    m.ty = y;
    return m;
}

}  // namespace skeleton
