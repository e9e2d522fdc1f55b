/*
 * Bakes a soft coloured shadow under a picture on the CPU. The picture's alpha is copied, shifted,
 * into a float plane with room around it, blurred there by repeated box passes, then tinted and
 * combined with the picture pixel by pixel.
 */
#include "platform/gpu/filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gpu {
namespace {

// `in` and `out` must not overlap, as old inputs are read again when they leave the window. For 0,
// 1, 0 with r = 1 the sum stays 1, so each output is 1/3.
void boxPass(const float* in, float* out, int n, int stride, int r) {
    // Running sum over [i - r, i + r], edges treated as zero.
    double sum = 0;
    double norm = 1.0 / (2 * r + 1);
    for (int i = 0; i <= r && i < n; ++i) sum += in[i * stride];
    for (int i = 0; i < n; ++i) {
        out[i * stride] = static_cast<float>(sum * norm);
        int add = i + r + 1, sub = i - r;
        if (add < n) sum += in[add * stride];
        if (sub >= 0) sum -= in[sub * stride];
    }
}

}  // namespace

void blurAlpha(std::vector<float>& plane, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    std::vector<float> tmp(plane.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxPass(&plane[y * w], &tmp[y * w], w, 1, radius);
        // The columns go from tmp back to plane, so each pass ends with its result in plane.
        for (int x = 0; x < w; ++x) boxPass(&tmp[x], &plane[x], h, w, radius);
    }
}

FilterResult DropShadowFilter::apply(const core::Image& picture) const {
    FilterResult result;
    if (picture.empty()) return result;
    int radius = std::max(0, static_cast<int>(std::lround(blur_ * 2)));
    int dx = static_cast<int>(std::lround(std::cos(angle_) * distance_));
    int dy = static_cast<int>(std::lround(std::sin(angle_) * distance_));
    int spread = radius * 3;
    // Three passes spread the alpha by 3 * radius. With blur 1 the spread is 6; a dx of 3 then
    // needs 3 columns on the left and 9 on the right.
    int left = std::max(0, spread - dx), top = std::max(0, spread - dy);
    int right = std::max(0, spread + dx), bottom = std::max(0, spread + dy);
    int w = picture.width + left + right, h = picture.height + top + bottom;

    std::vector<float> plane(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            plane[(y + top + dy) * w + (x + left + dx)] = picture.pixel(x, y)[3] / 255.0f;
        }
    }
    blurAlpha(plane, w, h, radius);

    core::Image out(w, h);
    std::uint8_t cr = color_ >> 16 & 0xFF, cg = color_ >> 8 & 0xFF, cb = color_ & 0xFF;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clipping comes before alpha_, which therefore caps the shadow: 0.6 at strength 2 and
            // alpha 0.5 gives 0.5.
            double sa = std::clamp(plane[y * w + x] * strength_, 0.0, 1.0) * alpha_;
            double r = cr, g = cg, b = cb, a = sa;
            int px = x - left, py = y - top;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
                // The picture over its shadow, straight alpha.
                const std::uint8_t* s = picture.pixel(px, py);
                double fa = s[3] / 255.0;
                // With fa and sa both 0.5, a is 0.75 and the picture's colour weighs 0.5 / 0.75,
                // or two thirds. Where a is 0 the division is skipped.
                a = fa + sa * (1 - fa);
                if (a > 0) {
                    r = (s[0] * fa + cr * sa * (1 - fa)) / a;
                    g = (s[1] * fa + cg * sa * (1 - fa)) / a;
                    b = (s[2] * fa + cb * sa * (1 - fa)) / a;
                }
            }
            std::uint8_t* o = out.pixel(x, y);
            o[0] = static_cast<std::uint8_t>(std::lround(r));
            o[1] = static_cast<std::uint8_t>(std::lround(g));
            o[2] = static_cast<std::uint8_t>(std::lround(b));
            o[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    result.pixels = std::move(out);
    result.offsetX = left;
    result.offsetY = top;
    return result;
}

}  // namespace gpu
