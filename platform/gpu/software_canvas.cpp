#include "platform/gpu/software_canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/gpu/span_blend.h"

namespace gpu {

namespace {

struct Span {
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    // Narrows the span to the X where 0 <= base + d * X < 1.
    void limit(double d, double base) {
        if (d == 0) {
            if (!(base >= 0 && base < 1)) hi = lo = 0;
            return;
        }
        double a = -base / d, b = (1 - base) / d;
        if (d < 0) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
};

// The first pixel whose centre is at or right of x, kept inside [low, high].
int firstCentreAtOrAfter(double x, int low, int high) {
    const double p = std::ceil(x - 0.5);
    if (!(p > low)) return low;  // also NaN
    if (p >= high) return high;
    return static_cast<int>(p);
}

std::uint32_t texel(const core::Image& texture, int x, int y) {
    std::uint32_t s;
    std::memcpy(&s, texture.pixel(x, y), sizeof s);
    return s;
}

// How many steps of d from f, at most `limit`, stay on source pixels lo to hi (in 16.16 fixed
// point): the stretch of a row that needs no clamping.
int stepsInside(long long f, long long d, int lo, int hi, int limit) {
    const long long low = static_cast<long long>(lo) << 16;
    const long long high = (static_cast<long long>(hi) << 16) | 0xFFFF;
    if (f < low || f > high) return 0;
    long long steps = limit;
    if (d > 0) steps = (high - f) / d + 1;
    if (d < 0) steps = (f - low) / -d + 1;
    return static_cast<int>(std::min<long long>(steps, limit));
}

// A texel (bytes R, G, B, A) multiplied by a colour, still in the source's byte order.
std::uint32_t tinted(std::uint32_t s, double r, double g, double b, double a) {
    auto mul = [](std::uint32_t c, double m) {
        const unsigned k = static_cast<unsigned>(std::clamp(m, 0.0, 255.0) + 0.5);
        return div255(c * k);
    };
    return mul(s & 0xFF, r) | mul((s >> 8) & 0xFF, g) << 8 | mul((s >> 16) & 0xFF, b) << 16 |
           mul(s >> 24, a) << 24;
}

// Frames of every canvas, so that a picture drawn by two canvases still tells frames apart.
std::atomic<std::uint64_t> gFrames{0};

// Whether a pixel the source leaves fully transparent is left as it was.
bool clearKeepsFrame(BlendMode blend) {
    return blend == BlendMode::Normal || blend == BlendMode::Auto || blend == BlendMode::Add;
}

// Blends n source pixels from column `from` of a row whose opacity runs are `row`: fully
// transparent stretches are skipped, fully opaque ones copied when that is what blending does.
void blendByRuns(std::uint32_t* out, const std::uint32_t* in, int from, int n,
                 std::span<const OpacityRuns::Run> row, Tint tint, BlendMode blend,
                 bool opaqueIsCopy) {
    const int to = from + n;
    auto run = std::upper_bound(row.begin(), row.end(), from,
                                [](int x, const OpacityRuns::Run& r) { return x < r.end; });
    for (int x = from; x < to && run != row.end(); ++run) {
        const int end = std::min(run->end, to);
        const int k = end - x;
        if (run->kind == OpacityRuns::Kind::Opaque && opaqueIsCopy)
            blendSpan(out, in, k, tint, BlendMode::None);
        else if (run->kind != OpacityRuns::Kind::Clear)
            blendSpan(out, in, k, tint, blend);
        out += k, in += k, x = end;
    }
}

}  // namespace

void SoftwareCanvas::attach(std::uint32_t* pixels, int pitch, int width, int height) {
    if (pixels_) fillPendingRows();
    pixels_ = pixels;
    pitch_ = pitch;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    frame_ = ++gFrames;
    if (row_.size() < static_cast<std::size_t>(width_))
        row_.resize(static_cast<std::size_t>(width_));
}

void SoftwareCanvas::detach() {
    if (pixels_) fillPendingRows();
    pixels_ = nullptr;
}

void SoftwareCanvas::clear(std::uint32_t argb) {
    if (!pixels_) return;
    frame_ = ++gFrames;
    clearPending_ = false;
    for (int y = 0; y < height_; ++y)
        std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, argb);
}

void SoftwareCanvas::clearBeneathDrawing(std::uint32_t argb) {
    if (!pixels_) return;
    frame_ = ++gFrames;
    clearPending_ = true;
    clearColour_ = argb;
    pendingRows_.assign(static_cast<std::size_t>(height_), 1);
    rowsPending_ = height_;
    if (rowsPending_ == 0) clearPending_ = false;
}

void SoftwareCanvas::settleRow(int y, int xb, int xe, BlendMode blend) {
    pendingRows_[static_cast<std::size_t>(y)] = 0;
    if (--rowsPending_ == 0) clearPending_ = false;
    // A copy across the whole row leaves nothing of the clear to see.
    if (blend == BlendMode::None && xb == 0 && xe == width_) return;
    std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, clearColour_);
}

void SoftwareCanvas::fillPendingRows() {
    if (!clearPending_) return;
    clearPending_ = false;
    for (int y = 0; y < height_; ++y)
        if (pendingRows_[static_cast<std::size_t>(y)])
            std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, clearColour_);
}

void SoftwareCanvas::drawQuad(const core::Image* texture, const QuadVertex corners[4],
                              BlendMode blend, const OpacityRuns* runs) {
    drawQuad(texture, nullptr, corners, blend, runs);
}

void SoftwareCanvas::drawQuad(const TextureSource& source, const QuadVertex corners[4],
                              BlendMode blend) {
    drawQuad(&source.pixels(), &source, corners, blend, nullptr);
}

void SoftwareCanvas::drawQuad(const core::Image* texture, const TextureSource* owner,
                              const QuadVertex c[4], BlendMode blend, const OpacityRuns* runs) {
    if (!pixels_ || (texture && texture->empty())) return;
    const double x0 = c[0].x, y0 = c[0].y;
    const double ex = c[1].x - x0, ey = c[1].y - y0, fx = c[2].x - x0, fy = c[2].y - y0;
    const double det = ex * fy - ey * fx;
    if (!(std::abs(det) > 1e-9)) return;  // no area, or not a finite position

    double minX = x0, maxX = x0, minY = y0, maxY = y0;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, static_cast<double>(c[i].x));
        maxX = std::max(maxX, static_cast<double>(c[i].x));
        minY = std::min(minY, static_cast<double>(c[i].y));
        maxY = std::max(maxY, static_cast<double>(c[i].y));
    }
    const int xBegin = firstCentreAtOrAfter(minX, 0, width_);
    const int xEnd = firstCentreAtOrAfter(maxX, 0, width_);
    const int yBegin = firstCentreAtOrAfter(minY, 0, height_);
    const int yEnd = firstCentreAtOrAfter(maxY, 0, height_);
    if (xBegin >= xEnd || yBegin >= yEnd) return;

    // The quad's own coordinates s, t (0..1 across it) at a point X, Y of the frame.
    const double sdx = fy / det, sdy = -fx / det, tdx = -ey / det, tdy = ex / det;
    const double us = c[1].u - c[0].u, ut = c[2].u - c[0].u;
    const double vs = c[1].v - c[0].v, vt = c[2].v - c[0].v;
    const double udx = us * sdx + ut * tdx, vdx = vs * sdx + vt * tdx;

    auto same = [](const QuadVertex& p, const QuadVertex& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    const bool evenColour = same(c[0], c[1]) && same(c[0], c[2]) && same(c[0], c[3]);
    const Tint tint{c[0].r, c[0].g, c[0].b, c[0].a};
    if (evenColour && tint.a == 0 && blend != BlendMode::None) return;

    // Source pixels are kept inside the quad's source rectangle.
    int uLo = 0, uHi = 0, vLo = 0, vHi = 0;
    if (texture) {
        const float uMin = std::min({c[0].u, c[1].u, c[2].u, c[3].u});
        const float uMax = std::max({c[0].u, c[1].u, c[2].u, c[3].u});
        const float vMin = std::min({c[0].v, c[1].v, c[2].v, c[3].v});
        const float vMax = std::max({c[0].v, c[1].v, c[2].v, c[3].v});
        auto whole = [](double v, int low, int high) {
            return static_cast<int>(
                std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
        };
        uLo = whole(std::floor(uMin), 0, texture->width - 1);
        uHi = whole(std::ceil(uMax) - 1, uLo, texture->width - 1);
        vLo = whole(std::floor(vMin), 0, texture->height - 1);
        vHi = whole(std::ceil(vMax) - 1, vLo, texture->height - 1);
    }
    const bool rowOfSource =
        texture && evenColour && std::abs(udx - 1) < 1e-5 && std::abs(vdx) < 1e-7;
    if (!texture && evenColour) std::fill_n(row_.begin(), xEnd - xBegin, 0xFFFFFFFFu);
    if (rowOfSource && !runs && owner && clearKeepsFrame(blend)) runs = owner->opacityRuns(frame_);
    if (runs && runs->height() != texture->height) runs = nullptr;
    // Fully opaque stretches come out as the source itself: copied.
    const bool opaqueIsCopy =
        tint.none() && (blend == BlendMode::Normal || blend == BlendMode::Auto);

    for (int y = yBegin; y < yEnd; ++y) {
        const double yc = y + 0.5 - y0;
        const double sBase = sdy * yc - sdx * x0, tBase = tdy * yc - tdx * x0;
        Span span;
        span.limit(sdx, sBase);
        span.limit(tdx, tBase);
        const int xb = firstCentreAtOrAfter(span.lo, xBegin, xEnd);
        const int xe = firstCentreAtOrAfter(span.hi, xBegin, xEnd);
        if (xb >= xe) continue;
        if (clearPending_ && pendingRows_[static_cast<std::size_t>(y)]) settleRow(y, xb, xe, blend);
        const int n = xe - xb;
        std::uint32_t* out = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + xb;
        const double xc = xb + 0.5;
        const double s = sBase + sdx * xc, t = tBase + tdx * xc;

        if (!texture && evenColour) {
            blendSpan(out, row_.data(), n, tint, blend);
            continue;
        }
        const double u = c[0].u + us * s + ut * t, v = c[0].v + vs * s + vt * t;
        if (rowOfSource) {
            const double first = std::floor(u);
            if (first >= uLo && first + n - 1 <= uHi) {
                const int tv = std::clamp(static_cast<int>(std::floor(v)), vLo, vHi);
                const int from = static_cast<int>(first);
                const auto* in = reinterpret_cast<const std::uint32_t*>(texture->pixel(from, tv));
                if (runs && clearKeepsFrame(blend))
                    blendByRuns(out, in, from, n, runs->row(tv), tint, blend, opaqueIsCopy);
                else
                    blendSpan(out, in, n, tint, blend);
                continue;
            }
        }
        if (evenColour) {
            // Scaled, turned or mirrored: the source pixels under each centre, gathered.
            constexpr double kOne = 65536;
            auto fixed = [](double value) {
                return static_cast<long long>(std::floor(value * kOne));
            };
            long long fu = fixed(u), fv = fixed(v);
            const long long du = fixed(udx), dv = fixed(vdx);
            for (int i = 0; i < n;) {
                const int inside = std::min(stepsInside(fu, du, uLo, uHi, n - i),
                                            stepsInside(fv, dv, vLo, vHi, n - i));
                if (inside == 0) {
                    const int tu = static_cast<int>(std::clamp<long long>(fu >> 16, uLo, uHi));
                    const int tv = static_cast<int>(std::clamp<long long>(fv >> 16, vLo, vHi));
                    row_[static_cast<std::size_t>(i)] = texel(*texture, tu, tv);
                    ++i, fu += du, fv += dv;
                    continue;
                }
                for (const int end = i + inside; i < end; ++i, fu += du, fv += dv)
                    row_[static_cast<std::size_t>(i)] =
                        texel(*texture, static_cast<int>(fu >> 16), static_cast<int>(fv >> 16));
            }
            blendSpan(out, row_.data(), n, tint, blend);
            continue;
        }
        // Corners of different colours: the colour follows the quad's coordinates.
        for (int i = 0; i < n; ++i) {
            const double si = s + sdx * i, ti = t + tdx * i;
            auto mix = [&](std::uint8_t QuadVertex::*field) {
                return c[0].*field + (c[1].*field - c[0].*field) * si +
                       (c[2].*field - c[0].*field) * ti;
            };
            std::uint32_t source = 0xFFFFFFFFu;
            if (texture) {
                const int tu = std::clamp(static_cast<int>(std::floor(u + udx * i)), uLo, uHi);
                const int tv = std::clamp(static_cast<int>(std::floor(v + vdx * i)), vLo, vHi);
                source = texel(*texture, tu, tv);
            }
            row_[static_cast<std::size_t>(i)] =
                tinted(source, mix(&QuadVertex::r), mix(&QuadVertex::g), mix(&QuadVertex::b),
                       mix(&QuadVertex::a));
        }
        blendSpan(out, row_.data(), n, Tint{}, blend);
    }
}

}  // namespace gpu
