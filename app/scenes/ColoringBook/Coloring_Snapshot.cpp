/*
 * Renders the page holder, shifted left by the side cut, into an opaque white bitmap; handing a
 * picture to the library does nothing here.
 */
#include "scenes/ColoringBook/Coloring_Snapshot.h"

#include <algorithm>
#include <cmath>

#include "Zentrova.h"

namespace {
constexpr int SF = Zentrova::SCALE_FACTOR;
}

bool Coloring_Snapshot::Supported() {
    return false;
}

classic::BitmapDataPtr Coloring_Snapshot::Take(const classic::DisplayObject& pageHolder, double S) {
    // A cut that isn't finite counts as 0, and the upper bound leaves a picture at least 2 pixels
    // wide.
    const double cut =
        std::clamp(std::isfinite(S) ? S : 0.0, 0.0, Zentrova::STAGE_WIDTH * SF / 2.0 - 1);
    const int width = static_cast<int>(std::lround(Zentrova::STAGE_WIDTH * SF - 2 * cut));
    auto picture =
        classic::BitmapData::create(width, Zentrova::STAGE_HEIGHT * SF, false, 0xFFFFFFFF);
    picture->draw(pageHolder, core::Matrix{1, 0, 0, 1, -cut, 0});
    return picture;
}

void Coloring_Snapshot::Add_To_Camera_Roll(const classic::BitmapData&) {}
