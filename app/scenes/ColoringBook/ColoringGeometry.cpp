#include "scenes/ColoringBook/ColoringGeometry.h"

#include <algorithm>

#include "Zentrova.h"

namespace ColoringGeometry {
namespace {
constexpr double kPageWidth = Zentrova::STAGE_WIDTH * Zentrova::SCALE_FACTOR;
constexpr double kPageHeight = Zentrova::STAGE_HEIGHT * Zentrova::SCALE_FACTOR;
}  // namespace

double holderScale(int viewportWidth, int viewportHeight) {
    return std::max(viewportWidth / kPageWidth, viewportHeight / kPageHeight);
}

double holderX(int viewportWidth, int viewportHeight) {
    const double s = holderScale(viewportWidth, viewportHeight);
    return -(kPageWidth * s - viewportWidth) / 2;
}

double stageProportionScale(int viewportWidth, int viewportHeight) {
    const double s = holderScale(viewportWidth, viewportHeight);
    if (!(s > 0)) return 0;
    return std::max(0.0, (kPageWidth * s - viewportWidth) / (2 * s));
}

}  // namespace ColoringGeometry
