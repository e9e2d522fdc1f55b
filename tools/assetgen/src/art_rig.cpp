// Parts of rigged figures: each picture is one body part, drawn to fill its canvas, with an
// ink outline and soft shading, so that parts overlapping at the joints read as one figure.
#include "tools/assetgen/src/art_rig.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Draws one body part to fill its canvas, chosen by the job's "shape". rigPart is the way in: it
// turns the job's colours and line width into a Look, with defaults that suit the shape, and hands
// it to that shape's function. The line width doubles as the margin around the wool, face, ear and
// leg, so their outlines stay on the canvas. Each function builds a path, fills and strokes it,
// then adds details on top, so the order of the steps decides what stays visible.
struct Look {
    Rgba fill, shade, outline;
    double line;
};

// Reads each colour from the job, or takes the default given by the caller. Without "fill2" the
// shade is derived from the fill in use, so a job that sets just "fill" still gets matching
// shading.
Look lookOf(const PaintJob& job, double w, double h, const char* fill, const char* outline) {
    Look l;
    l.fill = colourOr(job.draw, "fill", fill);
    l.shade = job.draw.contains("fill2") ? colourOr(job.draw, "fill2", fill) : darker(l.fill, 0.18);
    l.outline = colourOr(job.draw, "outline", outline);
    // The default is 6% of the shorter side but at least 2: a 200 by 100 canvas gets 6, and a 20
    // by 40 one gets 2 instead of 1.2. A width set by the job is used as it is.
    l.line = job.draw.value("line", std::max(2.0, std::min(w, h) * 0.06));
    return l;
}

// Expects the caller to have built the closed path already. y0 and y1 set the span of the
// gradient, not the size of the shape.
void outlineAndShade(cairo_t* cr, double y0, double y1, const Look& l) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, y0, y1, lighter(l.fill, 0.15), l.shade, l.outline, l.line);
}

// A puff of wool: overlapping circles along an ellipse around a filled core.
void woolPath(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double phase) {
    cairo_new_path(cr);
    for (int i = 0; i < bumps; ++i) {
        double a = phase + 2 * M_PI * i / bumps;
        // Circle centres lie on an ellipse drawn in by r, so the circles touch the outer ellipse
        // from within. For rx = 100 and ry = 60, r is 25.2 and the centres lie on 74.8 by 34.8.
        double r = std::min(rx, ry) * 0.42;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * (rx - r), cy + std::sin(a) * (ry - r), r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The core fills the gap that the ring of circles leaves in the middle. With 0 bumps it is the
    // whole shape.
    cairo_scale(cr, rx * 0.82, ry * 0.82);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void wool(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    // The stroke below is twice the line width, so half of it, exactly this margin, falls outside
    // the path.
    const double pad = l.line;
    const double cx = w / 2, cy = h / 2, rx = w / 2 - pad, ry = h / 2 - pad;
    const int bumps = job.draw.value("bumps", 9);
    // Outline first (all circles stroked), then one fill over it: the seams inside vanish.
    woolPath(cr, cx, cy, rx, ry, bumps, 0.3);
    setColour(cr, l.outline);
    cairo_set_line_width(cr, l.line * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Stroking used up the path, so it is built again. The arguments must match the first call, or
    // the fill and the outline would drift apart.
    woolPath(cr, cx, cy, rx, ry, bumps, 0.3);
    // The circles overlap, and an even-odd rule would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setVerticalGradient(cr, 0, h, lighter(l.fill, 0.3), l.shade);
    cairo_fill(cr);
    // Curls.
    Rng rng(stableHash(job.name));
    cairo_set_line_width(cr, std::max(1.5, l.line * 0.45));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, withAlpha(darker(l.fill, 0.3), 0.7));
    const int curls = job.draw.value("curls", 6);
    for (int i = 0; i < curls; ++i) {
        // Curl centres stay within about half of each radius, so no curl reaches the outline.
        // Seeding from the job's name puts them in the same places each time.
        double x = cx + rng.range(-0.55, 0.55) * rx, y = cy + rng.range(-0.45, 0.5) * ry;
        double r = std::min(rx, ry) * rng.range(0.1, 0.16);
        cairo_new_path(cr);
        // An arc of 1.3 pi, or 234 degrees, open at the bottom.
        cairo_arc(cr, x, y, r, M_PI * 0.9, M_PI * 2.2);
        cairo_stroke(cr);
    }
    glow(cr, cx - rx * 0.3, cy - ry * 0.4, std::min(rx, ry) * 0.5, {1, 1, 1, 0.35});
}

void face(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    // A rounded, slightly long face, wider at the brow.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, p);
    // The control points don't go beyond the margin p, which keeps the whole curve inside it.
    cairo_curve_to(cr, w - p, p, w - p, h * 0.45, w * 0.8, h * 0.78);
    cairo_curve_to(cr, w * 0.7, h - p, w * 0.3, h - p, w * 0.2, h * 0.78);
    cairo_curve_to(cr, p, h * 0.45, p, p, w * 0.5, p);
    cairo_close_path(cr);
    outlineAndShade(cr, 0, h, l);
    // Muzzle, nostrils and a smile.
    Rgba muzzle = colourOr(job.draw, "muzzle", "#7a6a78");
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.74);
    cairo_scale(cr, w * 0.3, h * 0.18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, muzzle);
    cairo_fill(cr);
    // This colour serves the nostrils and also the smile, which sets no colour of its own.
    setColour(cr, l.outline);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, w * (0.5 + side * 0.1), h * 0.7, std::max(1.5, w * 0.035), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y pointing down, angles between 0 and pi lie in the lower half of the circle, so the
    // arc sags into a smile.
    cairo_arc(cr, w * 0.5, h * 0.76, w * 0.12, M_PI * 0.2, M_PI * 0.8);
    cairo_set_line_width(cr, std::max(1.5, l.line * 0.6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Rosy cheeks.
    for (int side : {-1, 1})
        glow(cr, w * (0.5 + side * 0.3), h * 0.6, w * 0.12, {1, 0.5, 0.6, 0.5});
}

// Draws both eyes on one canvas, centred at a quarter and three quarters of the width. "closed"
// and "dizzy" have their own drawing, and any other variant gives open eyes.
void eyes(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const std::string variant = job.draw.value("variant", std::string("open"));
    // On a 100 by 40 canvas this is min(22, 18) = 18. The factors stay below 0.25 and 0.5, which
    // leaves room for the stroke between the eyes and at the edges.
    const double r = std::min(w * 0.22, h * 0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        const double cx = w / 2 + side * w * 0.25, cy = h / 2;
        cairo_new_path(cr);
        if (variant == "closed") {
            // The lower part of a circle, moved up by 0.3 r so that the lid's line sits around the
            // eye's middle.
            cairo_arc(cr, cx, cy - r * 0.3, r * 0.8, M_PI * 0.15, M_PI * 0.85);
            setColour(cr, l.outline);
            cairo_set_line_width(cr, std::max(2.0, r * 0.3));
            cairo_stroke(cr);
            continue;
        }
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColour(cr, {1, 1, 1, 1});
        cairo_fill_preserve(cr);
        setColour(cr, l.outline);
        cairo_set_line_width(cr, std::max(1.5, r * 0.18));
        cairo_stroke(cr);
        if (variant == "dizzy") {
            cairo_new_path(cr);
            for (int i = 0; i <= 40; ++i) {
                // A spiral of 18 radians, nearly three turns, whose radius grows from 0 to 0.75 r.
                // `side` flips the direction, so the two eyes mirror each other.
                double a = i * 0.45 * side, rr = r * 0.75 * i / 40.0;
                double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
                if (i == 0) {
                    cairo_move_to(cr, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
            cairo_set_line_width(cr, std::max(1.5, r * 0.16));
            cairo_stroke(cr);
        } else {
            cairo_new_path(cr);
            // The pupil uses the outline colour still set from the stroke. Its offset is not
            // multiplied by `side`, so both eyes look the same way.
            cairo_arc(cr, cx + r * 0.15, cy + r * 0.1, r * 0.5, 0, 2 * M_PI);
            cairo_fill(cr);
            // The glint lies wholly inside the pupil: its centre is about 0.27 r from the pupil's
            // centre and its radius is 0.17 r, within 0.5 r.
            cairo_arc(cr, cx + r * 0.3, cy - r * 0.12, r * 0.17, 0, 2 * M_PI);
            setColour(cr, {1, 1, 1, 1});
            cairo_fill(cr);
        }
    }
}

void ear(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    cairo_new_path(cr);
    cairo_move_to(cr, p, h / 2);
    cairo_curve_to(cr, w * 0.3, p, w * 0.8, p, w - p, h / 2);
    cairo_curve_to(cr, w * 0.8, h - p, w * 0.3, h - p, p, h / 2);
    cairo_close_path(cr);
    outlineAndShade(cr, 0, h, l);
    cairo_new_path(cr);
    // The inner ear is filled without a stroke and stays inside the outer curve, so a rim of the
    // main colour shows around it.
    cairo_move_to(cr, w * 0.25, h / 2);
    cairo_curve_to(cr, w * 0.4, h * 0.3, w * 0.7, h * 0.3, w * 0.82, h / 2);
    cairo_curve_to(cr, w * 0.7, h * 0.68, w * 0.4, h * 0.68, w * 0.25, h / 2);
    setColour(cr, colourOr(job.draw, "inner", "rose"));
    cairo_fill(cr);
}

void leg(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    // A corner radius of half the width makes the ends round, so the leg should be at least as
    // tall as it is wide.
    roundedRect(cr, p, p, w - 2 * p, h - 2 * p, (w - 2 * p) / 2);
    outlineAndShade(cr, 0, h, l);
    // The hoof: the bottom quarter, darker, with a split.
    const double hoofTop = h * 0.74;
    cairo_save(cr);
    roundedRect(cr, p, p, w - 2 * p, h - 2 * p, (w - 2 * p) / 2);
    // Clipping to the leg's shape lets a plain rectangle become the hoof with a rounded bottom.
    // The save and restore around it lift the clip again.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, hoofTop, w, h);
    setColour(cr, colourOr(job.draw, "hoof", "#2e2433"));
    cairo_fill(cr);
    cairo_restore(cr);
    // The hoof has painted over the inner half of the outline, so the outline is drawn once more.
    // This must follow the restore, or the clip would cut away its outer half.
    roundedRect(cr, p, p, w - 2 * p, h - 2 * p, (w - 2 * p) / 2);
    setColour(cr, l.outline);
    cairo_set_line_width(cr, l.line);
    cairo_stroke(cr);
    cairo_move_to(cr, w / 2, h * 0.84);
    cairo_line_to(cr, w / 2, h - p);
    cairo_set_line_width(cr, std::max(1.0, l.line * 0.6));
    cairo_stroke(cr);
}

}  // namespace

void rigPart(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const std::string shape = job.draw.value("shape", std::string());
    if (shape == "wool") {
        wool(cr, w, h, lookOf(job, w, h, "cream", "#6d5a4b"), job);
    } else if (shape == "face") {
        face(cr, w, h, lookOf(job, w, h, "#4a3c4f", "ink"), job);
    } else if (shape == "eyes") {
        eyes(cr, w, h, lookOf(job, w, h, "white", "ink"), job);
    } else if (shape == "ear") {
        ear(cr, w, h, lookOf(job, w, h, "#4a3c4f", "ink"), job);
    } else if (shape == "leg") {
        leg(cr, w, h, lookOf(job, w, h, "#4a3c4f", "ink"), job);
    } else {
        // A job without a "shape" ends here too, as the empty default matches no branch. Nothing
        // has been drawn by then.
        throw std::runtime_error("rig_part: unknown shape \"" + shape + "\"");
    }
}

}  // namespace assetgen::art
