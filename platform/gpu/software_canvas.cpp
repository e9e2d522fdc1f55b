/*
 * Draws textured or solid quads straight into a frame's 32-bit pixels on the CPU. A quad is turned
 * into a mapping from pixels to source positions (geometryOf), then cut into one span per row
 * (rowSpanOf), and each span is copied, gathered or coloured before blendSpan() puts it on the
 * frame. After clearBeneathDrawing() quads are queued instead, and drawWaiting() first finds what
 * later opaque pictures hide so that those pixels need not be drawn twice. The clear itself is put
 * off row by row, so attach(), detach() or drawWaiting() must run before the pixels are complete.
 */
#include "platform/gpu/software_canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/gpu/span_blend.h"

namespace gpu {

namespace {

// The stretch of a row, as real X positions, that lies inside the quad. It starts unbounded, and
// limit() is applied once for s and once for t.
struct Span {
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    // Narrows the span to the X where 0 <= base + d * X < 1.
    void limit(double d, double base) {
        if (d == 0) {
            // The coordinate does not change along the row, so the row is wholly in or wholly out.
            // Setting both ends to 0 leaves an empty span that a further limit() cannot reopen.
            if (!(base >= 0 && base < 1)) hi = lo = 0;
            return;
        }
        double a = -base / d, b = (1 - base) / d;
        // When the coordinate falls as X grows, the bound for 1 is met before the bound for 0.
        if (d < 0) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
};

// The first pixel whose centre is at or right of x, kept inside [low, high].
int firstCentreAtOrAfter(double x, int low, int high) {
    // Pixel 2 has its centre at 2.5, so x = 2.5 gives 2 and x = 2.6 gives 3. Spans use this for
    // both their start and their exclusive end, so two quads sharing an edge neither overlap nor
    // leave a gap.
    const double p = std::ceil(x - 0.5);
    if (!(p > low)) return low;  // also NaN
    if (p >= high) return high;
    return static_cast<int>(p);
}

std::uint32_t texel(const core::Image& texture, int x, int y) {
    std::uint32_t s;
    // Copying the bytes avoids reading a byte buffer through a pointer of another type; the pixel
    // keeps its order in memory.
    std::memcpy(&s, texture.pixel(x, y), sizeof s);
    return s;
}

// Rows shorter than this are clamped pixel by pixel in draw().
constexpr int kLongRow = 48;

// How many steps of d from f, at most `limit`, stay on source pixels lo to hi (in 16.16 fixed
// point): the stretch of a row that needs no clamping.
int stepsInside(long long f, long long d, int lo, int hi, int limit) {
    const long long low = static_cast<long long>(lo) << 16;
    // The top bound includes the whole fraction of pixel hi. From 0 in half-pixel steps with hi =
    // 3, (0x3FFFF - 0) / 0x8000 + 1 gives 8 steps, the last at 3.5. With d = 0 the position never
    // leaves, so the limit stands.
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
        // Interpolated colours can stray slightly outside 0 to 255, so they are clamped before
        // being rounded.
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
    // Finds the run that holds column `from`, the first one ending beyond it: with ends at 10, 30
    // and 64, column 10 belongs to the run ending at 30.
    auto run = std::upper_bound(row.begin(), row.end(), from,
                                [](int x, const OpacityRuns::Run& r) { return x < r.end; });
    for (int x = from; x < to && run != row.end(); ++run) {
        const int end = std::min(run->end, to);
        const int k = end - x;
        if (run->kind == OpacityRuns::Kind::Opaque && opaqueIsCopy)
            blendSpan(out, in, k, tint, BlendMode::None);
        else if (run->kind != OpacityRuns::Kind::Clear)
            blendSpan(out, in, k, tint, blend);
        // Clear runs draw nothing but still have to move both pointers on, or the runs after them
        // would land in the wrong place.
        out += k, in += k, x = end;
    }
}

using Geometry = QuadGeometry;

// False when the quad draws nothing.
bool geometryOf(const core::Image* texture, const QuadVertex c[4], BlendMode blend, int width,
                int height, Geometry& g) {
    // Corner 0 is the origin and the edges to corners 1 and 2 are the axes of s and t, each
    // running from 0 to 1 across the quad. Corner 3 does not enter the mapping, which therefore
    // holds for parallelograms.
    g.x0 = c[0].x, g.y0 = c[0].y;
    const double ex = c[1].x - g.x0, ey = c[1].y - g.y0, fx = c[2].x - g.x0, fy = c[2].y - g.y0;
    const double det = ex * fy - ey * fx;
    if (!(std::abs(det) > 1e-9)) return false;  // no area, or not a finite position

    double minX = g.x0, maxX = g.x0, minY = g.y0, maxY = g.y0;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, static_cast<double>(c[i].x));
        maxX = std::max(maxX, static_cast<double>(c[i].x));
        minY = std::min(minY, static_cast<double>(c[i].y));
        maxY = std::max(maxY, static_cast<double>(c[i].y));
    }
    // The bounding box in whole pixels, cut to the canvas. Later row and column loops stay within
    // it, which is what keeps their writes inside the frame.
    g.xBegin = firstCentreAtOrAfter(minX, 0, width);
    g.xEnd = firstCentreAtOrAfter(maxX, 0, width);
    g.yBegin = firstCentreAtOrAfter(minY, 0, height);
    g.yEnd = firstCentreAtOrAfter(maxY, 0, height);
    if (g.xBegin >= g.xEnd || g.yBegin >= g.yEnd) return false;

    // The inverse of the edge matrix: how far s and t move for one pixel right (dx) or down (dy).
    // For an upright quad of 200 by 100, det is 20000 and sdx is 100 / 20000, or 1/200.
    g.sdx = fy / det, g.sdy = -fx / det, g.tdx = -ey / det, g.tdy = ex / det;
    g.us = c[1].u - c[0].u, g.ut = c[2].u - c[0].u;
    g.vs = c[1].v - c[0].v, g.vt = c[2].v - c[0].v;
    // Source pixels passed per frame pixel to the right: 100 source pixels across 200 frame pixels
    // make udx 0.5.
    g.udx = g.us * g.sdx + g.ut * g.tdx, g.vdx = g.vs * g.sdx + g.vt * g.tdx;

    auto same = [](const QuadVertex& p, const QuadVertex& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    g.evenColour = same(c[0], c[1]) && same(c[0], c[2]) && same(c[0], c[3]);
    g.tint = Tint{c[0].r, c[0].g, c[0].b, c[0].a};
    // With None even a fully transparent quad overwrites the frame, so it cannot be dropped.
    if (g.evenColour && g.tint.a == 0 && blend != BlendMode::None) return false;

    if (texture) {
        const float uMin = std::min({c[0].u, c[1].u, c[2].u, c[3].u});
        const float uMax = std::max({c[0].u, c[1].u, c[2].u, c[3].u});
        const float vMin = std::min({c[0].v, c[1].v, c[2].v, c[3].v});
        const float vMax = std::max({c[0].v, c[1].v, c[2].v, c[3].v});
        auto whole = [](double v, int low, int high) {
            return static_cast<int>(
                std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
        };
        // The source pixels the quad may read, both ends included. A range from 10 to 20 gives 10
        // to 19, so rounding at an edge cannot pick up a neighbouring picture in a shared texture.
        g.uLo = whole(std::floor(uMin), 0, texture->width - 1);
        g.uHi = whole(std::ceil(uMax) - 1, g.uLo, texture->width - 1);
        g.vLo = whole(std::floor(vMin), 0, texture->height - 1);
        g.vHi = whole(std::ceil(vMax) - 1, g.vLo, texture->height - 1);
    }
    // Moving one pixel right moves one source pixel right on the same source row, so a span can be
    // read directly from memory. Vertical scaling does not matter. The tolerance lets u drift by
    // less than 0.04 of a pixel over 4000 pixels.
    g.rowOfSource = texture && g.evenColour && std::abs(g.udx - 1) < 1e-5 && std::abs(g.vdx) < 1e-7;
    return true;
}

// One frame row of a quad: the pixels [xb, xe) whose centres lie inside, the quad's s, t at
// the first centre and the source position u, v there.
struct RowSpan {
    int xb = 0, xe = 0;
    double s = 0, t = 0, u = 0, v = 0;
};

bool rowSpanOf(const Geometry& g, const QuadVertex c[4], int y, RowSpan& r) {
    // Everything is measured at pixel centres, hence the halves here and in xc.
    const double yc = y + 0.5 - g.y0;
    const double sBase = g.sdy * yc - g.sdx * g.x0, tBase = g.tdy * yc - g.tdx * g.x0;
    Span span;
    span.limit(g.sdx, sBase);
    span.limit(g.tdx, tBase);
    r.xb = firstCentreAtOrAfter(span.lo, g.xBegin, g.xEnd);
    r.xe = firstCentreAtOrAfter(span.hi, g.xBegin, g.xEnd);
    if (r.xb >= r.xe) return false;
    const double xc = r.xb + 0.5;
    r.s = sBase + g.sdx * xc, r.t = tBase + g.tdx * xc;
    r.u = c[0].u + g.us * r.s + g.ut * r.t, r.v = c[0].v + g.vs * r.s + g.vt * r.t;
    return true;
}

// For a quad whose rows are runs of source rows: the source column under xb and the source
// row, when the whole run lies inside the quad's source rectangle.
bool straightRowOf(const Geometry& g, const RowSpan& r, int& from, int& tv) {
    const double first = std::floor(r.u);
    // A run reaching even one pixel outside is refused; draw() then gathers it with clamping. The
    // row, by contrast, is simply clamped.
    if (!(first >= g.uLo && first + (r.xe - r.xb) - 1 <= g.uHi)) return false;
    from = static_cast<int>(first);
    tv = std::clamp(static_cast<int>(std::floor(r.v)), g.vLo, g.vHi);
    return true;
}

}  // namespace

void SoftwareCanvas::attach(std::uint32_t* pixels, int pitch, int width, int height) {
    // Queued quads belong to the old pixels and were meant for the old size, so they are drawn
    // before either is replaced.
    if (pixels_) drawWaiting();
    pixels_ = pixels;
    pitch_ = pitch;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    frame_ = ++gFrames;
    // row_ is scratch space for one row and only grows, so it holds at least width_ pixels for any
    // span.
    if (row_.size() < static_cast<std::size_t>(width_))
        row_.resize(static_cast<std::size_t>(width_));
}

void SoftwareCanvas::detach() {
    // Without this, queued quads and rows still waiting for their clear would never reach the
    // frame.
    if (pixels_) drawWaiting();
    pixels_ = nullptr;
}

void SoftwareCanvas::clear(std::uint32_t argb) {
    if (!pixels_) return;
    // This also ends queueing: quads that follow a plain clear are drawn at once.
    drawWaiting();
    frame_ = ++gFrames;
    for (int y = 0; y < height_; ++y)
        std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, argb);
}

void SoftwareCanvas::clearBeneathDrawing(std::uint32_t argb) {
    if (!pixels_) return;
    drawWaiting();
    frame_ = ++gFrames;
    clearColour_ = argb;
    // No pixel is painted yet. Each row is marked as owing its clear, which settleRow() pays when
    // a quad first touches it and fillPendingRows() pays for the rest.
    pendingRows_.assign(static_cast<std::size_t>(height_), 1);
    rowsPending_ = height_;
    clearPending_ = rowsPending_ > 0;
    waiting_ = true;
}

// Must run before the first pixels of a row are drawn, since blending reads what is already there.
// The caller checks that the row is still pending; a second call would wipe out drawn pixels and
// upset the count.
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

// While quads are queued only the pointers are stored, so the caller must keep the texture and the
// runs alive until drawWaiting() has run. A null texture means a solid quad.
void SoftwareCanvas::drawQuad(const core::Image* texture, const QuadVertex corners[4],
                              BlendMode blend, const OpacityRuns* runs) {
    if (!pixels_ || (texture && texture->empty())) return;
    Quad quad;
    quad.texture = texture;
    std::copy_n(corners, 4, quad.corners);
    quad.blend = blend;
    quad.runs = runs;
    if (!waiting_) return draw(quad, 0);
    quads_.push_back(std::move(quad));
}

void SoftwareCanvas::drawQuad(const std::shared_ptr<TextureSource>& source,
                              const QuadVertex corners[4], BlendMode blend) {
    if (!pixels_ || !source || source->pixels().empty()) return;
    Quad quad;
    quad.texture = &source->pixels();
    quad.owner = source.get();
    std::copy_n(corners, 4, quad.corners);
    quad.blend = blend;
    if (!waiting_) return draw(quad, 0);
    // The queue shares ownership so that the pixels outlive the caller's reference. A quad drawn
    // at once does not need this.
    quad.kept = source;
    quads_.push_back(std::move(quad));
}

void SoftwareCanvas::drawWaiting() {
    if (waiting_) {
        // The order matters: covers can be found only once the whole queue is known, and rows
        // still pending can be filled only after the draws have settled theirs. Emptying the
        // covers afterwards keeps them from hiding quads drawn directly later, which all use index
        // 0.
        waiting_ = false;
        findCovers();
        for (std::size_t i = 0; i < quads_.size(); ++i)
            draw(quads_[i], static_cast<std::uint32_t>(i));
        quads_.clear();
        covers_.clear();
        coverStart_.clear();
    }
    fillPendingRows();
}

// Where each waiting quad hides what lies beneath: the opaque runs of upright, unscaled
// pictures drawn over (a fully opaque pixel comes out as the source pixel whatever was
// there), and the whole rows of such pictures copied.
void SoftwareCanvas::findCovers() {
    found_.clear();
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        Quad& quad = quads_[i];
        const bool copy = quad.blend == BlendMode::None;
        const bool over = quad.blend == BlendMode::Normal || quad.blend == BlendMode::Auto;
        if (!quad.texture || !(copy || over)) continue;
        // A cheap test before the geometry is worked out. Quads skipped here keep the shape
        // Unknown, and draw() computes it for them.
        if (over && quad.corners[0].a != 255) continue;
        quad.shape =
            geometryOf(quad.texture, quad.corners, quad.blend, width_, height_, quad.geometry)
                ? Quad::Shape::Known
                : Quad::Shape::Empty;
        const Geometry& g = quad.geometry;
        // Only alpha matters for hiding: a coloured tint with alpha 255 still replaces what lies
        // beneath.
        if (quad.shape == Quad::Shape::Empty || !g.rowOfSource || (over && g.tint.a != 255))
            continue;
        if (!quad.runs && quad.owner) quad.runs = quad.owner->opacityRuns(frame_);
        // Runs are looked up by source row, so a set with a different number of rows cannot
        // describe this texture.
        if (quad.runs && quad.runs->height() != quad.texture->height) quad.runs = nullptr;
        if (over && !quad.runs) continue;
        const auto index = static_cast<std::uint32_t>(i);
        for (int y = g.yBegin; y < g.yEnd; ++y) {
            RowSpan r;
            int from = 0, tv = 0;
            if (!rowSpanOf(g, quad.corners, y, r) || !straightRowOf(g, r, from, tv)) continue;
            if (copy) {
                found_.push_back({y, {r.xb, r.xe, index}});
                continue;
            }
            const int to = from + (r.xe - r.xb);
            int x = 0;
            for (const OpacityRuns::Run& run : quad.runs->row(tv)) {
                // Cuts the run to the source columns shown, then shifts it to frame columns. With
                // from = 10 and xb = 100, an opaque run from 20 to 50 covers frame pixels 110 to
                // 140.
                const int a = std::max(x, from), b = std::min(run.end, to);
                if (run.kind == OpacityRuns::Kind::Opaque && a < b)
                    found_.push_back({y, {r.xb + a - from, r.xb + b - from, index}});
                x = run.end;
                if (x >= to) break;
            }
        }
    }
    // By row.
    coverStart_.assign(static_cast<std::size_t>(height_) + 1, 0);
    // A counting sort. With covers on rows 0, 2 and 2 of a canvas 3 high, the counts 0, 1, 0, 2
    // add up to 0, 1, 1, 3, so row 2 owns entries 1 and 2 of covers_.
    for (const auto& [y, cover] : found_) ++coverStart_[static_cast<std::size_t>(y) + 1];
    for (std::size_t y = 1; y < coverStart_.size(); ++y) coverStart_[y] += coverStart_[y - 1];
    covers_.resize(found_.size());
    // A separate write position for each row, because coverStart_ must stay intact for
    // visiblePieces().
    coverNext_.assign(coverStart_.begin(), coverStart_.end() - 1);
    for (const auto& [y, cover] : found_)
        covers_[coverNext_[static_cast<std::size_t>(y)]++] = cover;
}

void SoftwareCanvas::draw(const Quad& quad, std::uint32_t index) {
    const core::Image* texture = quad.texture;
    const QuadVertex* c = quad.corners;
    const BlendMode blend = quad.blend;
    if (quad.shape == Quad::Shape::Empty) return;
    Geometry computed;
    if (quad.shape == Quad::Shape::Unknown &&
        !geometryOf(texture, c, blend, width_, height_, computed))
        return;
    const Geometry& g = quad.shape == Quad::Shape::Known ? quad.geometry : computed;
    const Tint tint = g.tint;
    const OpacityRuns* runs = quad.runs;
    // findCovers() visits only some quads, so the runs may still have to be fetched here. They
    // help only where clear pixels can be skipped.
    if (g.rowOfSource && !runs && quad.owner && clearKeepsFrame(blend))
        runs = quad.owner->opacityRuns(frame_);
    if (runs && runs->height() != texture->height) runs = nullptr;
    // Fully opaque stretches come out as the source itself: copied.
    const bool opaqueIsCopy =
        tint.none() && (blend == BlendMode::Normal || blend == BlendMode::Auto);
    const bool covered = !covers_.empty();
    // A solid quad is a white row coloured by the tint, filled once and used for all its rows.
    if (!texture && g.evenColour) std::fill_n(row_.begin(), g.xEnd - g.xBegin, 0xFFFFFFFFu);

    for (int y = g.yBegin; y < g.yEnd; ++y) {
        RowSpan r;
        if (!rowSpanOf(g, c, y, r)) continue;
        const int xb = r.xb, xe = r.xe;
        if (clearPending_ && pendingRows_[static_cast<std::size_t>(y)]) settleRow(y, xb, xe, blend);
        const int n = xe - xb;
        std::uint32_t* out = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + xb;

        if (!texture && g.evenColour) {
            blendSpan(out, row_.data(), n, tint, blend);
            continue;
        }
        int from = 0, tv = 0;
        if (g.rowOfSource && straightRowOf(g, r, from, tv)) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(texture->pixel(from, tv));
            auto piece = [&](int a, int b) {
                if (runs && clearKeepsFrame(blend))
                    blendByRuns(out + a, in + a, from + a, b - a, runs->row(tv), tint, blend,
                                opaqueIsCopy);
                else
                    blendSpan(out + a, in + a, b - a, tint, blend);
            };
            // Only spans read straight from the source leave out hidden parts. The other paths
            // draw their full width, which costs time but gives the same picture, as the later
            // quad paints over it.
            if (!covered || !visiblePieces(y, xb, xe, index)) {
                piece(0, n);
                continue;
            }
            int x = 0;
            for (const Cover& hidden : rowCovers_) {
                if (hidden.from > x) piece(x, hidden.from);
                // Covers may overlap or nest, so x never moves back. With n = 100 and covers 20 to
                // 50 and 40 to 60, the pieces drawn are 0 to 20 and 60 to 100.
                x = std::max(x, hidden.to);
            }
            if (x < n) piece(x, n);
            continue;
        }
        if (g.evenColour) {
            // Scaled, turned or mirrored: the source pixels under each centre, gathered.
            constexpr double kOne = 65536;
            auto fixed = [](double value) {
                // Rounding down, also below zero, matches the right shift by 16 that later takes
                // the whole pixel.
                return static_cast<long long>(std::floor(value * kOne));
            };
            long long fu = fixed(r.u), fv = fixed(r.v);
            const long long du = fixed(g.udx), dv = fixed(g.vdx);
            for (int i = 0; i < n;) {
                // Short rows are not worth working out where clamping may be left out.
                const int inside = n < kLongRow
                                       ? 0
                                       : std::min(stepsInside(fu, du, g.uLo, g.uHi, n - i),
                                                  stepsInside(fv, dv, g.vLo, g.vHi, n - i));
                // At least one coordinate is outside its range, or the row is short: one pixel is
                // clamped and the next is tried afresh. A long row thus pays for clamping only
                // near its ends.
                if (inside == 0) {
                    const int tu = static_cast<int>(std::clamp<long long>(fu >> 16, g.uLo, g.uHi));
                    const int tw = static_cast<int>(std::clamp<long long>(fv >> 16, g.vLo, g.vHi));
                    row_[static_cast<std::size_t>(i)] = texel(*texture, tu, tw);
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
            // Each position is computed from the start of the span rather than summed up, so
            // rounding errors do not build up along the row.
            const double si = r.s + g.sdx * i, ti = r.t + g.tdx * i;
            auto mix = [&](std::uint8_t QuadVertex::*field) {
                return c[0].*field + (c[1].*field - c[0].*field) * si +
                       (c[2].*field - c[0].*field) * ti;
            };
            std::uint32_t source = 0xFFFFFFFFu;
            if (texture) {
                const int tu =
                    std::clamp(static_cast<int>(std::floor(r.u + g.udx * i)), g.uLo, g.uHi);
                const int tw =
                    std::clamp(static_cast<int>(std::floor(r.v + g.vdx * i)), g.vLo, g.vHi);
                source = texel(*texture, tu, tw);
            }
            row_[static_cast<std::size_t>(i)] =
                tinted(source, mix(&QuadVertex::r), mix(&QuadVertex::g), mix(&QuadVertex::b),
                       mix(&QuadVertex::a));
        }
        // The colours are already multiplied into row_, so no further tint is passed.
        blendSpan(out, row_.data(), n, Tint{}, blend);
    }
}

// The covers of row y by quads drawn after quad `index`, cut to [xb, xe), made relative to xb
// and sorted into rowCovers_; false when there are none.
bool SoftwareCanvas::visiblePieces(int y, int xb, int xe, std::uint32_t index) {
    // The result holds the hidden pieces; the caller draws the gaps between them.
    rowCovers_.clear();
    const std::uint32_t end = coverStart_[static_cast<std::size_t>(y) + 1];
    for (std::uint32_t k = coverStart_[static_cast<std::size_t>(y)]; k < end; ++k) {
        const Cover& cover = covers_[k];
        // Equal indices are skipped too, or a picture would be hidden by its own cover.
        if (cover.index <= index) continue;
        const int a = std::max(cover.from, xb), b = std::min(cover.to, xe);
        if (a < b) rowCovers_.push_back({a - xb, b - xb, cover.index});
    }
    if (rowCovers_.empty()) return false;
    // Covers arrive in drawing order, but draw() walks the gaps from left to right.
    std::sort(rowCovers_.begin(), rowCovers_.end(),
              [](const Cover& p, const Cover& q) { return p.from < q.from; });
    return true;
}

}  // namespace gpu
