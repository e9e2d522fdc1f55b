/*
 * Applies glow, drop shadow and blur in place to premultiplied 32-bit ARGB pixels, each filter
 * working on the result of the one before. Glow and shadow blur a copy of the alpha and blend it
 * as a tint with the object, while blur treats the four channels one by one; both rest on the same
 * repeated box blur. Nothing is drawn outside the given picture, so the caller has to leave a
 * margin, which filterReach works out with the same radius and pass rules as the blur.
 */
#include "platform/classic/filters.h"

#include <algorithm>
#include <cmath>

namespace classic {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One horizontal or vertical box-blur pass over a single 8-bit plane.
void boxPass(std::vector<std::uint8_t>& plane, int w, int h, int radius, bool horizontal) {
    if (radius <= 0) return;
    std::vector<std::uint8_t> out(plane.size());
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    // Steps in elements let one loop serve both directions: along a row pixels are 1 apart and
    // lines w apart, along a column the reverse.
    int step = horizontal ? 1 : w, lineStep = horizontal ? w : 1;
    int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const std::uint8_t* in = plane.data() + static_cast<std::size_t>(l) * lineStep;
        std::uint8_t* o = out.data() + static_cast<std::size_t>(l) * lineStep;
        int sum = 0;
        // Sum of the window around pixel 0; places outside the line count as 0.
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < len) sum += in[static_cast<std::size_t>(i) * step];
        }
        for (int i = 0; i < len; ++i) {
            // Rounds to nearest and divides by the full window even at the ends, so edges fade.
            // With radius 1, a lone 255 becomes 85 on three pixels.
            o[static_cast<std::size_t>(i) * step] =
                static_cast<std::uint8_t>((sum + window / 2) / window);
            // Slides the window by one pixel, so the cost does not grow with the radius. The
            // dropped value is read after its place was written, hence the separate output.
            int add = i + radius + 1, drop = i - radius;
            if (add < len) sum += in[static_cast<std::size_t>(add) * step];
            if (drop >= 0) sum -= in[static_cast<std::size_t>(drop) * step];
        }
    }
    plane.swap(out);
}

void blurPlane(std::vector<std::uint8_t>& plane, int w, int h, double bx, double by, int passes) {
    // The size is a full width, so the radius is half of it, rounded: 4 gives 2 (a window of 5)
    // and 5 gives 3. Repeated passes bring the box closer to a Gaussian.
    int rx = static_cast<int>(std::lround(bx / 2)), ry = static_cast<int>(std::lround(by / 2));
    for (int p = 0; p < std::max(passes, 1); ++p) {
        boxPass(plane, w, h, rx, true);
        boxPass(plane, w, h, ry, false);
    }
}

// The stride is in bytes and may exceed w * 4, so the row is found through a byte pointer.
std::uint32_t* row(std::uint32_t* px, int stride, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(px) +
                                            static_cast<std::size_t>(y) * stride);
}

// Glow and drop shadow share one algorithm: a blurred, tinted copy of the alpha, moved by
// an offset, outside (or inside) the object.
void shadow(std::uint32_t* px, int w, int h, int stride, std::uint32_t color, double alpha,
            double bx, double by, double strength, int quality, bool inner, bool knockout,
            bool hide, double dx, double dy) {
    // The alpha is copied out before any pixel is rewritten, as the blend below overwrites its own
    // source.
    std::vector<std::uint8_t> a(static_cast<std::size_t>(w) * h);
    int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Looks back by the offset: moved by 3, the shadow at x = 5 comes from the object at x
            // = 2.
            int sx = x - ox, sy = y - oy;
            std::uint32_t v = 0;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                v = row(px, stride, sy)[sx] >> 24;
            else if (inner)
                v = 0;
            // An inner glow starts from the inverse, so it creeps in from the edges; places
            // outside the picture then count as 255.
            a[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(inner ? 255 - v : v);
        }
    }
    blurPlane(a, w, h, bx, by, quality);
    double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
           b = (color & 0xFF) / 255.0;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* line = row(px, stride, y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t s = line[x];
            double sa = (s >> 24) / 255.0;
            // Strength is capped at 1 before alpha applies, so alpha limits the opacity: coverage
            // 128, strength 4 and alpha 0.5 give 0.5.
            double ga =
                std::min(1.0, a[static_cast<std::size_t>(y) * w + x] / 255.0 * strength) * alpha;
            double outA, outR, outG, outB;
            double sr = ((s >> 16) & 0xFF) / 255.0, sg = ((s >> 8) & 0xFF) / 255.0,
                   sb = (s & 0xFF) / 255.0;
            if (inner) {
                ga *= sa;  // only inside the object
                double baseA = knockout || hide ? 0 : sa;
                double br = knockout || hide ? 0 : sr, bgc = knockout || hide ? 0 : sg,
                       bb = knockout || hide ? 0 : sb;
                // glow atop the object
                outA = ga + baseA * (1 - ga);
                outR = r * ga + br * (1 - ga);
                outG = g * ga + bgc * (1 - ga);
                outB = b * ga + bb * (1 - ga);
                // The object's own alpha is put back, so an inner glow does not thicken soft
                // edges.
                if (!(knockout || hide)) outA = sa;
            } else {
                // Knockout cuts the object's shape out of the glow, whereas hiding the object
                // leaves the shadow whole.
                if (knockout) ga *= (1 - sa);
                double keep = (knockout || hide) ? 0 : 1;
                // object over its glow
                outA = sa * keep + ga * (1 - sa * keep);
                outR = sr * keep + r * ga * (1 - sa * keep);
                outG = sg * keep + g * ga * (1 - sa * keep);
                outB = sb * keep + b * ga * (1 - sa * keep);
            }
            auto q = [](double v) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            std::uint32_t A = q(outA);
            // Premultiplied colour may not exceed alpha. The inner case can go above it, since its
            // alpha was put back to the object's.
            line[x] = (A << 24) | (std::min(q(outR), A) << 16) | (std::min(q(outG), A) << 8) |
                      std::min(q(outB), A);
        }
    }
}

void blurAll(std::uint32_t* px, int w, int h, int stride, double bx, double by, int quality) {
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(w) * h);
    // Blurring the channels separately works because colour is premultiplied: fully transparent
    // pixels bring no colour into their neighbours.
    for (int shift = 0; shift < 32; shift += 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[static_cast<std::size_t>(y) * w + x] =
                    (row(px, stride, y)[x] >> shift) & 0xFF;
        blurPlane(plane, w, h, bx, by, quality);
        for (int y = 0; y < h; ++y) {
            std::uint32_t* line = row(px, stride, y);
            for (int x = 0; x < w; ++x) {
                line[x] = (line[x] & ~(0xFFu << shift)) |
                          (std::uint32_t(plane[static_cast<std::size_t>(y) * w + x]) << shift);
            }
        }
    }
}

}  // namespace

FilterReach filterReach(const std::vector<Filter>& filters) {
    FilterReach r;
    for (const Filter& f : filters) {
        double bx = 0, by = 0, dx = 0, dy = 0;
        int q = 1;
        bool inner = false;
        if (auto* g = std::get_if<GlowFilter>(&f))
            bx = g->blurX, by = g->blurY, q = g->quality, inner = g->inner;
        if (auto* s = std::get_if<DropShadowFilter>(&f)) {
            bx = s->blurX, by = s->blurY, q = s->quality, inner = s->inner;
            dx = s->distance * std::cos(s->angle * kPi / 180),
            dy = s->distance * std::sin(s->angle * kPi / 180);
        }
        if (auto* b = std::get_if<BlurFilter>(&f)) bx = b->blurX, by = b->blurY, q = b->quality;
        // Inner effects stay within the object and need no margin.
        if (inner) continue;
        // Each pass spreads by one radius: size 4 at quality 3 reaches 2 * 3 = 6 pixels.
        double ex = static_cast<double>(std::lround(bx / 2) * std::max(q, 1)),
               ey = static_cast<double>(std::lround(by / 2) * std::max(q, 1));
        // Reaches add up over the list because a later filter also spreads what earlier ones drew.
        // With ex = 6, a shadow 4 to the right adds 6 on the left and 10 on the right.
        r.left += ex + std::max(0.0, -dx), r.right += ex + std::max(0.0, dx);
        r.top += ey + std::max(0.0, -dy), r.bottom += ey + std::max(0.0, dy);
    }
    return r;
}

void applyFilters(const std::vector<Filter>& filters, std::uint32_t* pixels, int w, int h,
                  int stride) {
    if (w <= 0 || h <= 0) return;
    for (const Filter& f : filters) {
        if (auto* g = std::get_if<GlowFilter>(&f)) {
            // A glow is a shadow without offset whose object is not hidden.
            shadow(pixels, w, h, stride, g->color, g->alpha, g->blurX, g->blurY, g->strength,
                   g->quality, g->inner, g->knockout, false, 0, 0);
        } else if (auto* s = std::get_if<DropShadowFilter>(&f)) {
            // The offset uses the same formula as filterReach; changing one alone would make the
            // margin wrong.
            shadow(pixels, w, h, stride, s->color, s->alpha, s->blurX, s->blurY, s->strength,
                   s->quality, s->inner, s->knockout, s->hideObject,
                   s->distance * std::cos(s->angle * kPi / 180),
                   s->distance * std::sin(s->angle * kPi / 180));
        } else if (auto* b = std::get_if<BlurFilter>(&f)) {
            blurAll(pixels, w, h, stride, b->blurX, b->blurY, b->quality);
        }
    }
}

}  // namespace classic
