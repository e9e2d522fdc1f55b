#include "platform/core/viewport.h"

#include <algorithm>

namespace core {

Viewport Viewport::cover(int outputWidth, int outputHeight) {
    double f = std::max(static_cast<double>(outputWidth) / kStageWidth,
                        static_cast<double>(outputHeight) / kStageHeight);
    Viewport v;
    v.width = kStageWidth * f;
    v.height = kStageHeight * f;
    v.x = (outputWidth - v.width) / 2.0;
    v.y = (outputHeight - v.height) / 2.0;
    return v;
}

}  // namespace core
