// Frame sequences of the star award and its shine.
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen::art {
namespace {

// Paints single frames of two short animations: a star that pops in, and a burst of rays, twinkles
// and a glint that fades around it. Both frame painters turn the job's frame number into a time t
// from 0 to 1. Whatever moves, grows or fades depends on t alone, so frames can be painted in any
// order. A sequence of one frame takes t as 1, the final pose. The easing curve here drives the
// star's size: it starts at 0, peaks near 1.1 when its input is 0.58, and ends at 1.
double easeOutBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

void bigStar(cairo_t* cr, double cx, double cy, double r, double rot, Rgba fill) {
    starPath(cr, cx, cy + r * 0.06, r, r * 0.5, 5, rot);
    setColour(cr, {0.2, 0.1, 0.0, 0.3});
    cairo_fill(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    starPath(cr, cx, cy, r, r * 0.5, 5, rot);
    fillAndOutline(cr, cy - r, cy + r, lighter(fill, 0.55), fill, darker(fill, 0.5),
                   std::max(2.0, r * 0.07));
    starPath(cr, cx - r * 0.06, cy - r * 0.08, r * 0.55, r * 0.25, 5, rot);
    setColour(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    // A happy face.
    cairo_save(cr);
    // The origin moves to the centre before the turn, so the face tilts about the same point and
    // by the same angle as the body.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    setColour(cr, darker(fill, 0.6));
    for (int side : {-1, 1}) {
        cairo_arc(cr, side * r * 0.17, -r * 0.02, r * 0.07, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, r * 0.08, r * 0.16, M_PI * 0.15, M_PI * 0.85);
    cairo_set_line_width(cr, r * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void starFrame(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const double t = job.frames > 1 ? static_cast<double>(job.frame) / (job.frames - 1) : 1.0;
    // Pops in with an overshoot over the first two thirds, then rests.
    const double grow = std::min(1.0, t / 0.66);
    const double scale = 0.15 + 0.85 * easeOutBack(grow);
    const double rot = (1 - grow) * -0.9;
    // At the overshoot's peak scale is about 1.085, so r reaches 0.477 of the short side and still
    // fits in the half that is available.
    const double r = std::min(W, H) * 0.44 * scale;
    if (t > 0.5) glow(cr, W / 2, H / 2, std::min(W, H) * 0.5, {1, 0.9, 0.4, 0.5 * (t - 0.5) * 2});
    bigStar(cr, W / 2, H / 2, r, rot, colourOr(job.draw, "colour", "gold"));
}

void shineFrame(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const double t = job.frames > 1 ? static_cast<double>(job.frame) / (job.frames - 1) : 1.0;
    const double s = std::min(W, H);
    const double fade = 1 - t;
    // Rays bursting out, turning a little.
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, t * 0.6);
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5;
        // Rays start at 0.2 s to 0.3 s and end at 0.3 s to 0.5 s as t runs from 0 to 1; odd ones
        // are a fifth shorter.
        const double r0 = s * (0.2 + 0.1 * t), r1 = s * (0.3 + 0.2 * t) * (i % 2 ? 0.8 : 1.0);
        cairo_move_to(cr, r0 * std::cos(a - 0.08), r0 * std::sin(a - 0.08));
        cairo_line_to(cr, r1 * std::cos(a), r1 * std::sin(a));
        cairo_line_to(cr, r0 * std::cos(a + 0.08), r0 * std::sin(a + 0.08));
        cairo_close_path(cr);
    }
    setColour(cr, {1, 0.6, 0.1, 0.9 * fade});
    cairo_set_line_width(cr, s * 0.012);
    // All ten rays are one path. It is kept for the fill, which then covers the inner half of the
    // stroke.
    cairo_stroke_preserve(cr);
    setColour(cr, {1, 0.88, 0.3, 0.95 * fade});
    cairo_fill(cr);
    cairo_restore(cr);
    // Twinkles flying outwards.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + 0.5;
        const double d = s * (0.18 + 0.3 * t);
        starPath(cr, W / 2 + d * std::cos(a), H / 2 + d * std::sin(a), s * 0.07 * (0.5 + fade),
                 s * 0.02, 4, t);
        setColour(cr, {1, 1, 1, fade});
        cairo_fill(cr);
    }
    // A glint sweeping across the star, and a soft halo that stays.
    const double gx = -s * 0.4 + t * s * 1.2;
    cairo_save(cr);
    cairo_translate(cr, W / 2 + gx - W / 2 + W / 2, H / 2);
    cairo_rotate(cr, 0.5);
    cairo_rectangle(cr, -s * 0.05, -s * 0.35, s * 0.1, s * 0.7);
    // The sine is zero at both ends of the sweep, so the glint never pops in or out.
    setColour(cr, {1, 1, 1, 0.45 * std::sin(t * M_PI)});
    cairo_fill(cr);
    cairo_restore(cr);
    glow(cr, W / 2, H / 2, s * 0.5, {1, 0.85, 0.3, 0.25 + 0.3 * fade});
}

}  // namespace assetgen::art
