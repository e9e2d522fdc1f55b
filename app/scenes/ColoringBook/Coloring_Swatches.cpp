/*
 * Turns the swatch pictures into ready stamps by keeping their alpha as the shape and replacing
 * their colour. Set_Swatchs rebuilds the whole set from the untouched pictures, so a new size
 * never scales an already scaled stamp. Painting code then borrows stamps through Prepared, and
 * such a reference is good only until the next rebuild or release.
 */
#include "scenes/ColoringBook/Coloring_Swatches.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/classic/filters.h"

namespace {

// The picture drawn scaled and smoothed into a transparent bitmap of its scaled size.
classic::BitmapDataPtr scaledPicture(const classic::BitmapData& picture, double scale) {
    // At least one pixel is kept: 4 pixels at scale 0.1 would round to 0.
    int w = std::max(1, static_cast<int>(std::lround(picture.width() * scale)));
    int h = std::max(1, static_cast<int>(std::lround(picture.height() * scale)));
    auto out = classic::BitmapData::create(w, h, true, 0);
    out->draw(picture, classic::Matrix::scaling(scale, scale), nullptr, nullptr, true,
              classic::Quality::Best);
    return out;
}

// A white glow on the stamp, kept inside its rectangle.
void glow(classic::BitmapData& stamp) {
    const int w = stamp.width(), h = stamp.height();
    // The filter and the blend work on premultiplied colour while the stamp stores straight alpha,
    // so a converted copy is made.
    std::vector<std::uint32_t> pre(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const std::uint32_t* px = stamp.pixels();
    for (std::size_t i = 0; i < pre.size(); ++i) {
        std::uint32_t p = px[i], a = p >> 24;
        pre[i] = (a << 24) | (classic::pixel::div255(((p >> 16) & 0xFF) * a) << 16) |
                 (classic::pixel::div255(((p >> 8) & 0xFF) * a) << 8) |
                 classic::pixel::div255((p & 0xFF) * a);
    }
    classic::GlowFilter g;
    g.color = 0xFFFFFF;
    g.alpha = 0.3;
    g.blurX = g.blurY = 8;
    g.strength = 2;
    g.quality = 2;
    classic::applyFilters({g}, pre.data(), w, h, w * 4);
    // The filtered copy already contains the stamp, so blending it over the old pixels would count
    // the shape twice.
    stamp.fillRect(stamp.rect(), 0);
    stamp.blendPremultiplied(pre.data(), w * 4, {0, 0, w, h});
}

}  // namespace

void Coloring_Swatches::Set_Swatchs(std::uint32_t baseColour, double size) {
    Release_Prepared();
    const std::uint32_t c = baseColour & 0xFFFFFF;
    for (int k = 0; k < kSwatchCount; ++k) {
        const classic::BitmapDataPtr& picture = Swatchs_Holder[static_cast<std::size_t>(k)];
        if (!picture || picture->empty()) {
            // An empty bitmap marks a missing picture, and the painter skips it.
            Swatchs_Draw_Holder[static_cast<std::size_t>(k)] = classic::BitmapData::create(0, 0);
            continue;
        }
        // The second group is drawn smaller than the tool: size 1.5 gives 0.7 and size 1 gives
        // 0.2, while 0.5 would fall below zero and is held at 0.1.
        double scale = k <= 3 ? size : k <= 6 ? std::max(size - 0.8, 0.1) : 0.1;
        std::uint32_t colour = k <= 6 ? c : 0xFFFFFF;
        classic::BitmapDataPtr stamp = scaledPicture(*picture, scale);
        std::uint32_t* px = stamp->mutablePixels();
        const std::size_t n =
            static_cast<std::size_t>(stamp->width()) * static_cast<std::size_t>(stamp->height());
        for (std::size_t i = 0; i < n; ++i) {
            // For the first four swatches a clear pixel ends with alpha 9 and a solid one with 34,
            // from 255 x 0.1 + 9 = 34.5 rounded down.
            std::uint32_t a = px[i] >> 24;
            // The painting tools' transform reaches the whole rectangle: alpha x 0.1 + 9,
            // a faint wash everywhere and a stronger one on the picture's shape.
            if (k <= 3) a = static_cast<std::uint32_t>(std::floor(a * 0.1 + 9));
            px[i] = (a << 24) | colour;
        }
        if (k >= 7) glow(*stamp);
        Swatchs_Draw_Holder[static_cast<std::size_t>(k)] = stamp;
    }
}

const classic::BitmapData& Coloring_Swatches::Prepared(int k) const {
    // Static, so the reference returned for a bad index or an unprepared swatch stays valid.
    static const classic::BitmapData none(0, 0);
    if (k < 0 || k >= kSwatchCount) return none;
    const auto& s = Swatchs_Draw_Holder[static_cast<std::size_t>(k)];
    return s ? *s : none;
}

void Coloring_Swatches::Release_Prepared() {
    for (auto& s : Swatchs_Draw_Holder) {
        if (s) s->dispose();
        s.reset();
    }
}

// With the pictures gone, a later Set_Swatchs yields only empty stamps.
void Coloring_Swatches::Dispose_Swatches() {
    Release_Prepared();
    for (auto& p : Swatchs_Holder) p.reset();
}
