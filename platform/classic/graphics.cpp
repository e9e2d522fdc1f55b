/*
 * Records vector drawing calls as a list of commands and plays them back through cairo, either to
 * paint them or to test a point against them. Each shape call also widens the stored bounds by
 * half the line width in force, so a line style must be set before the shapes it outlines. During
 * playback a path collects until a style command or the end of the list, and is then filled and
 * stroked with the styles in force up to there.
 */
#include "platform/classic/graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace classic {
namespace {

constexpr double kPi = 3.14159265358979323846;

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform* ct) {
    // Alpha is rounded to 8 bits, so 0.5 becomes 128, because the colour transform works on packed
    // pixels. Cairo takes straight components here, so nothing is premultiplied.
    std::uint32_t a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    std::uint32_t argb = (a << 24) | (rgb & 0xFFFFFF);
    if (ct) argb = ct->apply(argb);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* gradientPattern(const GradientFill& g, const ColorTransform* ct) {
    cairo_pattern_t* p = g.radial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                                  : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
    for (std::size_t i = 0; i < g.colors.size(); ++i) {
        // Short lists are allowed: a missing alpha counts as opaque, and missing ratios spread the
        // stops evenly, so three colours without ratios sit at 0, 127.5 and 255.
        double alpha = i < g.alphas.size() ? g.alphas[i] : 1;
        double ratio = i < g.ratios.size()
                           ? g.ratios[i]
                           : (g.colors.size() > 1 ? 255.0 * static_cast<double>(i) /
                                                        static_cast<double>(g.colors.size() - 1)
                                                  : 0);
        std::uint32_t a =
            static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
        std::uint32_t argb = (a << 24) | (g.colors[i] & 0xFFFFFF);
        if (ct) argb = ct->apply(argb);
        cairo_pattern_add_color_stop_rgba(
            p, std::clamp(ratio, 0.0, 255.0) / 255.0, ((argb >> 16) & 0xFF) / 255.0,
            ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    }
    cairo_pattern_set_extend(p, g.spread == GradientFill::Spread::Reflect  ? CAIRO_EXTEND_REFLECT
                                : g.spread == GradientFill::Spread::Repeat ? CAIRO_EXTEND_REPEAT
                                                                           : CAIRO_EXTEND_PAD);
    // A cairo pattern matrix maps from user space to pattern space, the reverse of the gradient
    // box, hence the inverse.
    Matrix inv = g.matrix.inverted();
    cairo_matrix_t m;
    cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(p, &m);
    return p;
}

}  // namespace

Matrix GradientFill::gradientBox(double width, double height, double rotation, double tx,
                                 double ty) {
    // The unit gradient is 1638.4 wide. With width 200 and no rotation, its end at 819.2 maps to
    // 100, and the centre at tx + 100 makes the box run from tx to tx + 200. The rotation is in
    // radians.
    double cs = std::cos(rotation), sn = std::sin(rotation);
    return {cs * width / 1638.4,  sn * height / 1638.4, -sn * width / 1638.4,
            cs * height / 1638.4, tx + width / 2,       ty + height / 2};
}

void Graphics::clear() {
    ops_.clear();
    // Gradient commands hold indices into this list, so both lists must be emptied together.
    gradients_.clear();
    bounds_ = {};
    hasBounds_ = false;
    lineWidth_ = -1;
}

void Graphics::grow(double x, double y, double pad) {
    // A square around the point: (10, 10) with pad 2 gives x 8, y 8 and size 4.
    Rect r{x - pad, y - pad, 2 * pad, 2 * pad};
    // The first point replaces the bounds, as merging with the default rectangle would pull the
    // origin in.
    if (!hasBounds_) {
        bounds_ = r;
        hasBounds_ = true;
        return;
    }
    double l = std::min(bounds_.x, r.x), t = std::min(bounds_.y, r.y);
    double rr = std::max(bounds_.right(), r.right()), b = std::max(bounds_.bottom(), r.bottom());
    bounds_ = {l, t, rr - l, b - t};
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    Op op{Op::Stroke};
    op.v[0] = thickness;
    op.color = color;
    op.alpha = alpha;
    ops_.push_back(op);
    // Later shape calls read this width to pad their bounds; a negative width adds no padding.
    lineWidth_ = thickness;
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    Op op{Op::Fill};
    op.color = color;
    op.alpha = alpha;
    ops_.push_back(op);
}

void Graphics::beginGradientFill(const GradientFill& fill) {
    Op op{Op::Gradient};
    // The index is taken before the push, so it names the entry about to be added.
    op.gradient = static_cast<int>(gradients_.size());
    gradients_.push_back(fill);
    ops_.push_back(op);
}

void Graphics::endFill() {
    ops_.push_back(Op{Op::End});
}

void Graphics::moveTo(double x, double y) {
    Op op{Op::Move};
    op.v[0] = x, op.v[1] = y;
    ops_.push_back(op);
    grow(x, y, std::max(0.0, lineWidth_) / 2);
}

void Graphics::lineTo(double x, double y) {
    Op op{Op::Line};
    op.v[0] = x, op.v[1] = y;
    ops_.push_back(op);
    grow(x, y, std::max(0.0, lineWidth_) / 2);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    Op op{Op::Curve};
    op.v[0] = cx, op.v[1] = cy, op.v[2] = x, op.v[3] = y;
    ops_.push_back(op);
    // The curve stays within the hull of its points, so including the control point covers it,
    // though the bounds may be larger than the curve.
    grow(cx, cy, std::max(0.0, lineWidth_) / 2);
    grow(x, y, std::max(0.0, lineWidth_) / 2);
}

void Graphics::addBoxShape(const Op& op, double x, double y, double w, double h) {
    ops_.push_back(op);
    double pad = std::max(0.0, lineWidth_) / 2;
    // Two opposite corners are enough, and since grow() takes minima and maxima, a negative width
    // or height works too.
    grow(x, y, pad);
    grow(x + w, y + h, pad);
}

void Graphics::drawRect(double x, double y, double w, double h) {
    Op op{Op::Rect};
    op.v[0] = x, op.v[1] = y, op.v[2] = w, op.v[3] = h;
    addBoxShape(op, x, y, w, h);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    Op op{Op::RoundRect};
    // A negative corner height means the same as the corner width. Both are full diameters, halved
    // on replay.
    op.v[0] = x, op.v[1] = y, op.v[2] = w, op.v[3] = h, op.v[4] = ew, op.v[5] = eh < 0 ? ew : eh;
    addBoxShape(op, x, y, w, h);
}

void Graphics::drawCircle(double x, double y, double r) {
    drawEllipse(x - r, y - r, 2 * r, 2 * r);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    Op op{Op::Ellipse};
    op.v[0] = x, op.v[1] = y, op.v[2] = w, op.v[3] = h;
    addBoxShape(op, x, y, w, h);
}

Rect Graphics::bounds() const {
    return hasBounds_ ? bounds_ : Rect{};
}

void Graphics::replay(cairo_t* cr, const ColorTransform* ct, bool forHit, double hx, double hy,
                      bool* hit) const {
    // Both point into ops_, which must not change during the replay.
    const Op* fill = nullptr;
    const Op* stroke = nullptr;
    auto flush = [&] {
        bool hasPath = false;
        {
            cairo_path_t* path = cairo_copy_path(cr);
            hasPath = path->num_data > 0;
            cairo_path_destroy(path);
        }
        if (!hasPath) return;
        if (fill) {
            if (forHit) {
                if (cairo_in_fill(cr, hx, hy)) *hit = true;
            } else if (fill->kind == Op::Gradient) {
                cairo_pattern_t* p = gradientPattern(gradients_[fill->gradient], ct);
                cairo_set_source(cr, p);
                // Preserving the path lets the stroke use it too, painted over the fill.
                cairo_fill_preserve(cr);
                // The context holds its own reference to the pattern, so ours can be dropped.
                cairo_pattern_destroy(p);
            } else {
                setColor(cr, fill->color, fill->alpha, ct);
                cairo_fill_preserve(cr);
            }
        }
        if (stroke && stroke->v[0] >= 0) {
            // Thickness 0 still draws a thin line. For hit tests strokes are at least 1 unit wide,
            // so that thin lines can be hit.
            cairo_set_line_width(cr, std::max(stroke->v[0], forHit ? 1.0 : 0.05));
            if (forHit) {
                if (cairo_in_stroke(cr, hx, hy)) *hit = true;
            } else {
                setColor(cr, stroke->color, stroke->alpha, ct);
                cairo_stroke_preserve(cr);
            }
        }
        cairo_new_path(cr);
    };
    cairo_new_path(cr);
    // With the even-odd rule, shapes in the same path cut holes where two overlap: a circle inside
    // a rectangle under one fill leaves a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Op::Move:
                cairo_move_to(cr, op.v[0], op.v[1]);
                break;
            case Op::Line:
                // Without a current point cairo_line_to would only move, so the first segment is
                // made to start at the origin.
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, op.v[0], op.v[1]);
                break;
            case Op::Curve: {
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
                double x0, y0;
                // Each cubic control point lies two thirds of the way from an end to the quadratic
                // one: x values 0, 30 and 60 give 20 and 40.
                cairo_get_current_point(cr, &x0, &y0);
                // The quadratic curve as a cubic one.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (op.v[0] - x0), y0 + 2.0 / 3 * (op.v[1] - y0),
                               op.v[2] + 2.0 / 3 * (op.v[0] - op.v[2]),
                               op.v[3] + 2.0 / 3 * (op.v[1] - op.v[3]), op.v[2], op.v[3]);
                break;
            }
            case Op::Rect:
                cairo_rectangle(cr, op.v[0], op.v[1], op.v[2], op.v[3]);
                break;
            case Op::RoundRect: {
                double x = op.v[0], y = op.v[1], w = op.v[2], h = op.v[3];
                // Caps the radii at half the box: a 100 by 20 box with corners of 30 gets rx 15
                // and ry 10.
                double rx = std::min(op.v[4] / 2, w / 2), ry = std::min(op.v[5] / 2, h / 2);
                if (rx <= 0 || ry <= 0) {
                    cairo_rectangle(cr, x, y, w, h);
                    break;
                }
                // Starts afresh so that the first arc is not joined to an earlier shape by a line.
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, x + w - rx, y + ry);
                // A unit arc under this scale becomes an elliptical corner. Restoring before any
                // stroking keeps the line width even. Each later arc is joined to the one before
                // by a straight side, and closing the path adds the top edge.
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, -kPi / 2, 0);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, x + w - rx, y + h - ry);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, 0, kPi / 2);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, x + rx, y + h - ry);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, kPi / 2, kPi);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, x + rx, y + ry);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, kPi, 3 * kPi / 2);
                cairo_restore(cr);
                cairo_close_path(cr);
                break;
            }
            case Op::Ellipse:
                // A scale by 0 would put the cairo context into an error state and stop later
                // drawing.
                if (op.v[2] <= 0 || op.v[3] <= 0) break;
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, op.v[0] + op.v[2] / 2, op.v[1] + op.v[3] / 2);
                cairo_scale(cr, op.v[2] / 2, op.v[3] / 2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                cairo_close_path(cr);
                break;
            case Op::Fill:
            case Op::Gradient:
                // The collected path belongs to the old style, so it must be painted before the
                // style changes.
                flush();
                fill = &op;
                break;
            case Op::End:
                flush();
                // Only the fill ends; the line style stays in force for later shapes.
                fill = nullptr;
                break;
            case Op::Stroke:
                flush();
                stroke = &op;
                break;
        }
    }
    // Paints the last path when no endFill() follows it.
    flush();
}

void Graphics::render(cairo_t* cr, const ColorTransform& ct, bool antialias) const {
    if (ops_.empty()) return;
    cairo_save(cr);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    bool unused = false;
    // A null transform skips the per-colour work for an identity.
    replay(cr, ct.identity() ? nullptr : &ct, false, 0, 0, &unused);
    cairo_restore(cr);
}

bool Graphics::hit(double x, double y) const {
    if (ops_.empty() || !bounds().contains(x, y)) {
        if (ops_.empty()) return false;
        // Counts points on all four edges as inside, so just the points beyond the bounds are
        // turned away early.
        Rect b = bounds();
        if (!(x >= b.x && x <= b.right() && y >= b.y && y <= b.bottom())) return false;
    }
    // Cairo's fill and stroke tests work on the path alone and ignore the surface size, so one
    // pixel is enough.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    bool hit = false;
    replay(cr, nullptr, true, x, y, &hit);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return hit;
}

}  // namespace classic
