#include "scenes/ColoringBook/ColoringGeometry.h"

#include <algorithm>

#include "Zentrova.h"

namespace ColoringGeometry {
namespace {
constexpr double kPageWidth = Zentrova::STAGE_WIDTH * Zentrova::SCALE_FACTOR;
constexpr double kPageHeight = Zentrova::STAGE_HEIGHT * Zentrova::SCALE_FACTOR;
}  // namespace

double holderScale(int viewportWidth, int viewportHeight) {
    // Fitted to the height: on screens wider than 16:9 covering the width would push the
    // toolbar and Home off the bottom, so the page is centred with the sides left bare.
    if (viewportWidth * kPageHeight > viewportHeight * kPageWidth)
        return viewportHeight / kPageHeight;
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
