/*
 * Turns a zoom request into a scale and an offset for the page holder, keeping the arithmetic in a
 * function that touches no display object.
 */
#include "scenes/ColoringBook/Coloring_Zoom.h"

#include "Zentrova.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr double kWidth = Zentrova::STAGE_WIDTH * SF, kHeight = Zentrova::STAGE_HEIGHT * SF;
}  // namespace

Zoom_Placement Coloring_Zoom::Placement(bool activate, const std::string& location, double S) {
    if (!activate) return {};
    // At scale 2 the page is 2 * kWidth wide, so centring it puts its left edge at -kWidth / 2.
    const double middle = kWidth / 2 - 2 * kWidth / 2;
    if (location == "TL") return {2, -S, 0};
    if (location == "TR") return {2, -kWidth + S, 0};
    if (location == "BL") return {2, -S, -kHeight};
    if (location == "BR") return {2, -kWidth + S, -kHeight};
    if (location == "TM") return {2, middle, 0};
    if (location == "BM") return {2, middle, -kHeight};
    return {};
}

void Coloring_Zoom::Set_Zoom(classic::DisplayObject& pageHolder, bool activate,
                             const std::string& location, double S) {
    const Zoom_Placement p = Placement(activate, location, S);
    pageHolder.setScale(p.scale);
    pageHolder.setPosition(p.x, p.y);
}
