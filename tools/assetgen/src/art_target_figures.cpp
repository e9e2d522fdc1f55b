// Parts of the target game's figures: the three dragon hunters (tunic, bearded head, horned
// helmet, arms, legs, their weapon), the dizzy stars of a bonk, and the player's dragon seen
// from behind (neck, head, ears). Each part fills its canvas with an ink outline and soft
// shading, so that parts overlapping at the joints read as one figure.
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/src/art_target.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Paints one figure part per job, picked by the job's "shape" string in targetPart. That entry
// point takes the canvas size, has lookOf settle fill, shade, outline and line width into a Look,
// and hands both to one painter. Painters place everything as fractions of width and height and
// inset edges by the line width, so a part scales with its canvas. Later shapes cover earlier
// ones, so the order of drawing inside a painter decides what is in front. Path helpers only add
// to the cairo context's current path; shaded, fillAndOutline and strokeLine then put it on the
// canvas.
struct Look {
    Rgba fill, shade, outline;
    double line;
};

// Job settings win over defaults. Without "fill2" the shade is derived from the fill that was
// actually chosen, so recolouring a part needs only "fill". The line is 6% of the shorter side
// with a floor of 2.5: a 100 by 80 canvas gets 4.8, while 40 by 30 would give 1.8 and gets 2.5. A
// "line" in the job is taken as it stands, without the floor.
Look lookOf(const PaintJob& job, double w, double h, const char* fill) {
    Look l;
    l.fill = colourOr(job.draw, "fill", fill);
    l.shade = job.draw.contains("fill2") ? colourOr(job.draw, "fill2", fill) : darker(l.fill, 0.22);
    l.outline = colourOr(job.draw, "outline", "ink");
    l.line = job.draw.value("line", std::max(2.5, std::min(w, h) * 0.06));
    return l;
}

// Works on the path the caller has just built. The gradient runs from 0 to h in canvas units, not
// over the path's own bounds, so a shape that ends higher up shows only part of the range.
void shaded(cairo_t* cr, double h, const Look& l) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, 0, h, lighter(l.fill, 0.18), l.shade, l.outline, l.line);
}

// The new sub-path keeps cairo from joining the current point to the start of the arc. The scale
// is undone before any stroke, because a path survives cairo_restore while the pen would otherwise
// be stretched with the ellipse. Both radii must be non-zero, since a zero scale puts the cairo
// context into an error state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Strokes and clears the current path, which is why callers fill with cairo_fill_preserve first.
// Width, round caps and round joins stay set on the context afterwards. The dash pattern is left
// alone, so one set by a caller applies here.
void strokeLine(cairo_t* cr, Rgba c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A stout tunic, wider at the hem, with a fur collar and a belt with a buckle.
void tunic(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    // Strokes are centred on the path, so the inset of p leaves half a line of room at the sides.
    // The hem's end points sit 1.5p above the bottom and its control points 0.5p, which puts its
    // lowest point at h - 0.75p and still keeps the outline inside.
    const double p = l.line;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.22, p + h * 0.08);
    cairo_curve_to(cr, w * 0.4, p, w * 0.6, p, w * 0.78, p + h * 0.08);
    cairo_curve_to(cr, w * 0.95, h * 0.3, w - p, h * 0.7, w - p, h - p * 1.5);
    cairo_curve_to(cr, w * 0.7, h - p * 0.5, w * 0.3, h - p * 0.5, p, h - p * 1.5);
    cairo_curve_to(cr, p, h * 0.7, w * 0.05, h * 0.3, w * 0.22, p + h * 0.08);
    cairo_close_path(cr);
    shaded(cr, h, l);
    // Stitched patch for character.
    Rgba patch = colourOr(job.draw, "trim", "sand");
    roundedRect(cr, w * 0.58, h * 0.58, w * 0.18, h * 0.16, 4);
    setColour(cr, patch);
    cairo_fill_preserve(cr);
    // Cairo copies the dash array during the call, so the temporary vector may die at the end of
    // this statement.
    cairo_set_dash(cr, std::vector<double>{3, 3}.data(), 2, 0);
    strokeLine(cr, darker(patch, 0.4), 1.5);
    // Zero dashes turns solid lines back on; without this the belt, buckle and collar outlines
    // would be stitched too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Belt and buckle.
    const double by = h * 0.46;
    // The belt covers 0.46 to 0.58 of the height, ending exactly where the patch begins, and its
    // outline overlaps the patch's top edge because it is drawn later.
    cairo_rectangle(cr, p * 0.5, by, w - p, h * 0.12);
    setColour(cr, colour("#6d4427"));
    cairo_fill_preserve(cr);
    strokeLine(cr, l.outline, p * 0.6);
    // Starting 0.02h above the belt and being 0.16h tall against its 0.12h, the buckle sticks out
    // by 0.02h above and below.
    roundedRect(cr, w * 0.42, by - h * 0.02, w * 0.16, h * 0.16, 3);
    setColour(cr, colour("sun"));
    cairo_fill_preserve(cr);
    strokeLine(cr, l.outline, p * 0.5);
    // Fur collar: a row of puffs along the neckline.
    Rgba fur = colourOr(job.draw, "fur", "#e8d3b0");
    // Centres are 0.13w apart and each puff is 0.2w across, so neighbours overlap and the collar
    // has no gaps. Each puff covers the right edge of the one before it.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, w * (0.24 + i * 0.13), h * 0.1, w * 0.1, 0, 2 * M_PI);
        setColour(cr, fur);
        cairo_fill_preserve(cr);
        strokeLine(cr, darker(fur, 0.45), p * 0.5);
    }
    glow(cr, w * 0.32, h * 0.3, w * 0.25, {1, 1, 1, 0.22});
}

// A round face with a big nose, rosy cheeks and a beard; eyes are a part of their own.
void head(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    const Rgba beard = colourOr(job.draw, "beard", "#c1652f");
    // Only "pointed" and "braids" are tested for. Any other value, misspelt ones included, quietly
    // gives the full round beard, unlike an unknown weapon kind, which throws.
    const std::string style = job.draw.value("beardStyle", std::string("full"));
    // Face.
    cairo_new_path(cr);
    ellipsePath(cr, w / 2, h * 0.42, w / 2 - p, h * 0.38);
    shaded(cr, h, l);
    // Beard under the face: full (round), braids (two plaits) or pointed.
    cairo_new_path(cr);
    if (style == "pointed") {
        cairo_move_to(cr, w * 0.12, h * 0.5);
        cairo_curve_to(cr, w * 0.2, h * 0.8, w * 0.4, h * 0.9, w * 0.5, h - p);
        cairo_curve_to(cr, w * 0.6, h * 0.9, w * 0.8, h * 0.8, w * 0.88, h * 0.5);
        // The last curve returns to the starting point and forms the beard's upper edge. With ends
        // at 0.5h and control points at 0.62h it sags to 0.59h in the middle, leaving the face
        // free above it.
        cairo_curve_to(cr, w * 0.7, h * 0.62, w * 0.3, h * 0.62, w * 0.12, h * 0.5);
    } else {
        cairo_move_to(cr, p, h * 0.45);
        cairo_curve_to(cr, p, h * 0.85, w * 0.25, h - p, w * 0.5, h - p);
        cairo_curve_to(cr, w * 0.75, h - p, w - p, h * 0.85, w - p, h * 0.45);
        cairo_curve_to(cr, w * 0.75, h * 0.62, w * 0.25, h * 0.62, p, h * 0.45);
    }
    // Both outlines already end where they began; closing turns that meeting point into a proper
    // join instead of two loose line ends.
    cairo_close_path(cr);
    fillAndOutline(cr, h * 0.45, h, lighter(beard, 0.15), darker(beard, 0.2), l.outline, p);
    // Braids are added on top of the full beard, not in place of it. Links are centred at 0.70,
    // 0.785 and 0.87 of the height and are 0.1h tall, so each overlaps the last by 0.015h and the
    // plait reads as one piece.
    if (style == "braids") {
        for (int side : {-1, 1}) {
            const double x = w * (0.5 + side * 0.2);
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                ellipsePath(cr, x, h * (0.7 + k * 0.085), w * 0.07, h * 0.05);
                fillAndOutline(cr, h * 0.6, h, lighter(beard, 0.2), beard, l.outline, p * 0.6);
            }
        }
    }
    // Beard strands.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.3 + i * 0.13);
        cairo_move_to(cr, x, h * 0.72);
        // The control points lean 3 units left, then 3 right, which bends each strand into a
        // slight S. This offset is fixed and does not grow with the canvas.
        cairo_curve_to(cr, x - 3, h * 0.78, x + 3, h * 0.82, x, h * 0.88);
        strokeLine(cr, withAlpha(darker(beard, 0.45), 0.7), p * 0.45);
    }
    // Moustache with a smile peeking out.
    cairo_new_path(cr);
    // Cairo's y axis points down, so angles from 0.15 to 0.85 pi trace the lower part of the
    // circle, and closing the path adds a straight upper lip. The moustache has to come after
    // this, as it hides the top of the mouth.
    cairo_arc(cr, w * 0.5, h * 0.64, w * 0.1, M_PI * 0.15, M_PI * 0.85);
    setColour(cr, colour("#8e2b2b"));
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The halves reach from 0.22w to 0.52w and from 0.48w to 0.78w, so they overlap by 0.04w
        // under the nose.
        ellipsePath(cr, w * (0.5 + side * 0.13), h * 0.6, w * 0.15, h * 0.06);
        fillAndOutline(cr, h * 0.55, h * 0.66, lighter(beard, 0.2), beard, l.outline, p * 0.6);
    }
    // Nose and cheeks.
    for (int side : {-1, 1})
        glow(cr, w * (0.5 + side * 0.28), h * 0.48, w * 0.13, {1, 0.45, 0.45, 0.55});
    // The nose goes on after the moustache because the two overlap between 0.54 and 0.59 of the
    // height.
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.5, h * 0.5, w * 0.11, h * 0.09);
    fillAndOutline(cr, h * 0.42, h * 0.6, lighter(colourOr(job.draw, "nose", "#f4a27a"), 0.2),
                   colourOr(job.draw, "nose", "#f4a27a"), l.outline, p * 0.6);
    glow(cr, w * 0.47, h * 0.475, w * 0.04, {1, 1, 1, 0.7});
}

// A round helmet with a nose band, rivets and two curly horns.
void helmet(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    const Rgba horn = colourOr(job.draw, "horn", "cream");
    // The dome takes the middle 56% of the width, leaving 22% on each side for the horns.
    const double domeW = w * 0.56, left = (w - domeW) / 2;
    // Horns come first so that the dome and band cover their roots, which start inside the dome at
    // 0.235w from the centre while its edge is at 0.28w. The side factor mirrors every x offset
    // about the middle.
    for (int side : {-1, 1}) {
        const double bx = w / 2 + side * domeW * 0.42;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, h * 0.78);
        cairo_curve_to(cr, w / 2 + side * w * 0.48, h * 0.75, w / 2 + side * (w / 2 - p), h * 0.4,
                       w / 2 + side * w * 0.42, p);
        cairo_curve_to(cr, w / 2 + side * w * 0.36, h * 0.3, w / 2 + side * w * 0.34, h * 0.45,
                       bx - side * 2, h * 0.45);
        cairo_close_path(cr);
        fillAndOutline(cr, 0, h, lighter(horn, 0.2), darker(horn, 0.2), l.outline, p);
        for (int k = 1; k < 3; ++k) {
            const double t = k / 3.0;
            cairo_move_to(cr, w / 2 + side * w * (0.33 + 0.06 * t), h * (0.7 - 0.32 * t));
            cairo_line_to(cr, w / 2 + side * w * (0.4 + 0.06 * t), h * (0.62 - 0.32 * t));
            strokeLine(cr, darker(horn, 0.35), p * 0.5);
        }
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left, h - p);
    // A curve does not reach its control points: with h = 100 and p = 5 the dome's top lies at (95
    // + 10 * 3 + 10 * 3 + 95) / 8 = 31.25, not at 10. To raise the dome by some amount, move the
    // control points by a third more.
    cairo_curve_to(cr, left, h * 0.1, left + domeW, h * 0.1, left + domeW, h - p);
    cairo_close_path(cr);
    shaded(cr, h, l);
    cairo_rectangle(cr, left - p * 0.3, h * 0.78, domeW + p * 0.6, h * 0.2);
    const Rgba band = colourOr(job.draw, "trim", "#c9a44c");
    fillAndOutline(cr, h * 0.78, h, lighter(band, 0.2), band, l.outline, p * 0.8);
    // Rivets sit at 0.12, 0.31, 0.50, 0.69 and 0.88 of the dome's width, even on both sides of the
    // middle. The radius floor of 1.5 keeps them visible on small canvases.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, left + domeW * (0.12 + i * 0.19), h * 0.88, std::max(1.5, h * 0.035), 0,
                  2 * M_PI);
        setColour(cr, lighter(band, 0.6));
        cairo_fill(cr);
    }
    glow(cr, left + domeW * 0.3, h * 0.45, domeW * 0.25, {1, 1, 1, 0.5});
}

// An arm: sleeve from the shoulder, a round mitten hand at the bottom.
void arm(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    const Rgba skin = colourOr(job.draw, "skin", "#ffc9a0");
    // A corner radius of half the sleeve's width makes both ends fully round, which suits a joint
    // that turns at the shoulder.
    roundedRect(cr, p, p, w - 2 * p, h * 0.7, (w - 2 * p) / 2);
    shaded(cr, h * 0.7, l);
    cairo_new_path(cr);
    // The hand is sized by the width and rests on the bottom edge, so the canvas should be clearly
    // taller than wide. Its radius plus half the outline comes to w/2 - 0.1p, just inside the
    // sides.
    cairo_arc(cr, w / 2, h - w / 2, w / 2 - p * 0.6, 0, 2 * M_PI);
    fillAndOutline(cr, h - w, h, lighter(skin, 0.2), darker(skin, 0.12), l.outline, p);
    // The cuff reads the same "fur" key and default as the tunic's collar, so equal settings in
    // both jobs keep them matching. It is drawn last, over the change from sleeve to hand.
    const Rgba cuff = colourOr(job.draw, "fur", "#e8d3b0");
    roundedRect(cr, p * 0.5, h * 0.6, w - p, h * 0.12, 4);
    fillAndOutline(cr, h * 0.6, h * 0.72, cuff, darker(cuff, 0.15), l.outline, p * 0.6);
}

// A leg: trousers with a wrapped shin and a chunky boot.
void leg(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    const double p = l.line;
    roundedRect(cr, w * 0.12, p, w * 0.76, h * 0.7, w * 0.25);
    shaded(cr, h * 0.7, l);
    // The wraps slope down by 0.06h, and the lowest ends at 0.60h, just above the boot's top at
    // 0.62h.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, w * 0.15, h * (0.3 + k * 0.12));
        cairo_line_to(cr, w * 0.85, h * (0.36 + k * 0.12));
        strokeLine(cr, withAlpha(darker(l.fill, 0.4), 0.8), p * 0.5);
    }
    const Rgba boot = colourOr(job.draw, "boot", "#6d4427");
    // The trousers reach down past 0.7h, so the boot overlaps them and no gap can open at the
    // ankle.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.1, h * 0.62);
    cairo_line_to(cr, w * 0.82, h * 0.62);
    cairo_curve_to(cr, w - p, h * 0.75, w - p, h - p, w * 0.8, h - p);
    cairo_line_to(cr, w * 0.12, h - p);
    cairo_curve_to(cr, p, h - p, p, h * 0.7, w * 0.1, h * 0.62);
    cairo_close_path(cr);
    fillAndOutline(cr, h * 0.6, h, lighter(boot, 0.2), darker(boot, 0.2), l.outline, p);
}

// The hunter's weapon, drawn upright with its grip at the bottom.
void weapon(cairo_t* cr, double w, double h, const Look& l, const PaintJob& job) {
    // Only the outline and line width come from the Look here; the wood colour is fixed, so "fill"
    // and "fill2" do not change a weapon.
    const double p = l.line;
    const std::string kind = job.draw.value("kind", std::string("club"));
    const Rgba wood = colour("wood");
    // Shaft.
    roundedRect(cr, w / 2 - w * 0.09, h * 0.25, w * 0.18, h * 0.75 - p, w * 0.09);
    fillAndOutline(cr, 0, h, lighter(wood, 0.2), darker(wood, 0.2), l.outline, p * 0.8);
    if (kind == "club") {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.34, h * 0.5);
        cairo_curve_to(cr, p, h * 0.35, p, p, w * 0.5, p);
        cairo_curve_to(cr, w - p, p, w - p, h * 0.35, w * 0.66, h * 0.5);
        cairo_close_path(cr);
        fillAndOutline(cr, 0, h * 0.5, lighter(wood, 0.3), darker(wood, 0.25), l.outline, p);
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            // The remainder of k lowers only the middle knot, to 0.28h against 0.2h for the outer
            // two.
            cairo_arc(cr, w * (0.3 + k * 0.2), h * (0.2 + (k % 2) * 0.08), w * 0.06, 0, 2 * M_PI);
            setColour(cr, darker(wood, 0.35));
            cairo_fill(cr);
        }
    } else if (kind == "spear") {
        const Rgba metal = colourOr(job.draw, "metal", "#cfd8dc");
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, p);
        cairo_curve_to(cr, w - p, h * 0.12, w * 0.8, h * 0.25, w / 2, h * 0.3);
        cairo_curve_to(cr, w * 0.2, h * 0.25, p, h * 0.12, w / 2, p);
        cairo_close_path(cr);
        fillAndOutline(cr, 0, h * 0.3, lighter(metal, 0.4), darker(metal, 0.2), l.outline, p);
        // This red binding spans 0.29h to 0.33h and covers the joint between blade and shaft.
        cairo_rectangle(cr, w * 0.3, h * 0.29, w * 0.4, h * 0.04);
        setColour(cr, colour("cherry"));
        cairo_fill(cr);
    } else if (kind == "net") {
        cairo_new_path(cr);
        ellipsePath(cr, w / 2, h * 0.2, w / 2 - p, h * 0.18);
        setColour(cr, withAlpha(colour("cream"), 0.35));
        cairo_fill(cr);
        // A clip can only be narrowed, so save and restore are what lift it again. Each mesh line
        // runs 2w sideways and well past the hoop, and the clip trims it to the ellipse.
        cairo_save(cr);
        ellipsePath(cr, w / 2, h * 0.2, w / 2 - p, h * 0.18);
        cairo_clip(cr);
        for (int k = -6; k <= 6; ++k) {
            cairo_move_to(cr, w / 2 + k * w * 0.12 - w, 0);
            cairo_line_to(cr, w / 2 + k * w * 0.12 + w, h * 0.45);
            cairo_move_to(cr, w / 2 + k * w * 0.12 + w, 0);
            cairo_line_to(cr, w / 2 + k * w * 0.12 - w, h * 0.45);
        }
        strokeLine(cr, colour("#8d6e63"), p * 0.45);
        cairo_restore(cr);
        cairo_new_path(cr);
        // The clip used up the earlier path, so the hoop is built again. It is stroked after the
        // restore, as the clip would cut away the outer half of the line.
        ellipsePath(cr, w / 2, h * 0.2, w / 2 - p, h * 0.18);
        strokeLine(cr, colour("#6d4427"), p * 1.1);
    } else {
        throw std::runtime_error("target_part: unknown weapon \"" + kind + "\"");
    }
}

// Three yellow stars on a dizzy ring: what a bonk on the head looks like.
void stars(cairo_t* cr, double w, double h, const Look& l) {
    cairo_new_path(cr);
    ellipsePath(cr, w / 2, h / 2, w / 2 - l.line * 2, h * 0.28);
    strokeLine(cr, withAlpha(colour("white"), 0.8), l.line * 0.8);
    for (int k = 0; k < 3; ++k) {
        // Steps of 0.66 pi, about 119 degrees, spread the three stars almost evenly round the
        // ring.
        const double a = M_PI * (0.2 + k * 0.66);
        // Holding centres 0.28h from the sides leaves room for a star's 0.24h radius and its
        // outline. The canvas must be wider than 0.56h for this horizontal radius to stay
        // positive.
        const double x = w / 2 + std::cos(a) * (w / 2 - h * 0.28),
                     y = h / 2 + std::sin(a) * h * 0.28;
        starPath(cr, x, y, h * 0.24, h * 0.11, 5, a);
        fillAndOutline(cr, y - h * 0.24, y + h * 0.24, colour("#fff59d"), colour("gold"), l.outline,
                       l.line * 0.8);
    }
    for (int k = 0; k < 3; ++k) {
        // Starting 0.35 pi after the first star places each glint roughly midway between two
        // stars.
        const double a = M_PI * (0.55 + k * 0.66);
        glow(cr, w / 2 + std::cos(a) * w * 0.4, h / 2 + std::sin(a) * h * 0.28, h * 0.1,
             {1, 1, 1, 0.9});
    }
}

// The dragon's neck seen from behind, broadening into its shoulders, spines down its back.
void dragonNeck(cairo_t* cr, double w, double h, const Look& l) {
    const double p = l.line;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.32, p);
    cairo_curve_to(cr, w * 0.3, h * 0.45, w * 0.12, h * 0.62, p, h * 0.8);
    // The base runs right to the bottom edge without an inset, so the lower half of that outline
    // falls off the canvas.
    cairo_line_to(cr, p, h);
    cairo_line_to(cr, w - p, h);
    cairo_line_to(cr, w - p, h * 0.8);
    cairo_curve_to(cr, w * 0.88, h * 0.62, w * 0.7, h * 0.45, w * 0.68, p);
    cairo_close_path(cr);
    // The shading here goes from side to side, dark at both edges and lightest at 0.45 of the
    // width, to make the neck look round; shaded can only run top to bottom. The stops carry no
    // alpha, so the neck is opaque even if the fill is not.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    const Rgba a = darker(l.fill, 0.25), b = lighter(l.fill, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, a.r, a.g, a.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so this drops
    // only the local one. Leaving it out would leak a pattern per neck.
    cairo_pattern_destroy(g);
    strokeLine(cr, l.outline, p);
    // Scale arcs over the shoulders.
    for (int row = 0; row < 2; ++row)
        for (int k = -3; k <= 3; ++k) {
            const double x = w / 2 + k * w * 0.12, y = h * (0.78 + row * 0.1);
            // Keeps the scales within the widening shoulders. Steps are 0.12w: the first row's
            // limit of 0.2w keeps k from -1 to 1, three arcs, and the second row's 0.35w keeps -2
            // to 2, five arcs.
            if (std::abs(x - w / 2) > w * (0.2 + row * 0.15)) continue;
            cairo_new_path(cr);
            cairo_arc(cr, x, y, w * 0.05, M_PI * 0.1, M_PI * 0.9);
            strokeLine(cr, withAlpha(darker(l.fill, 0.4), 0.7), p * 0.5);
        }
    const Rgba spine = colour("tangerine");
    for (int k = 0; k < 4; ++k) {
        // Spines grow from 0.07w to 0.106w on the way down, following the neck as it broadens.
        const double y = h * (0.1 + k * 0.2), s = w * (0.07 + k * 0.012);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - s, y + s * 1.2);
        cairo_line_to(cr, w / 2, y - s * 0.5);
        cairo_line_to(cr, w / 2 + s, y + s * 1.2);
        cairo_close_path(cr);
        fillAndOutline(cr, y - s, y + s, lighter(spine, 0.3), spine, l.outline, p * 0.7);
    }
}

// The back of the dragon's head: round skull, two curved horns and a glimpse of its snout.
void dragonHead(cairo_t* cr, double w, double h, const Look& l) {
    const double p = l.line;
    const Rgba horn = colour("cream");
    // The horns are drawn before the skull so that it overlaps their roots.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 + side * w * 0.18, h * 0.3);
        cairo_curve_to(cr, w / 2 + side * w * 0.3, h * 0.05, w / 2 + side * w * 0.42, p,
                       w / 2 + side * (w / 2 - p), p * 1.5);
        cairo_curve_to(cr, w / 2 + side * w * 0.38, h * 0.2, w / 2 + side * w * 0.34, h * 0.3,
                       w / 2 + side * w * 0.32, h * 0.42);
        cairo_close_path(cr);
        fillAndOutline(cr, 0, h * 0.4, lighter(horn, 0.3), darker(horn, 0.2), l.outline, p * 0.8);
    }
    cairo_new_path(cr);
    ellipsePath(cr, w / 2, h * 0.6, w * 0.36, h * 0.36);
    shaded(cr, h, l);
    // Spots and a soft highlight.
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        ellipsePath(cr, w * (0.38 + k * 0.12), h * (0.42 + (k % 2) * 0.06), w * 0.035, h * 0.03);
        setColour(cr, withAlpha(lighter(l.fill, 0.45), 0.9));
        cairo_fill(cr);
    }
    glow(cr, w * 0.42, h * 0.45, w * 0.2, {1, 1, 1, 0.3});
    // A row of little spikes down the back of the head.
    const Rgba spine = colour("tangerine");
    for (int k = 0; k < 3; ++k) {
        // Spacing follows the height but spike size follows the width, so a very wide, low canvas
        // would make the spikes run into each other.
        const double y = h * (0.34 + k * 0.18), s = w * 0.05;
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - s, y + s);
        cairo_line_to(cr, w / 2, y - s * 1.2);
        cairo_line_to(cr, w / 2 + s, y + s);
        cairo_close_path(cr);
        fillAndOutline(cr, y - s, y + s, lighter(spine, 0.3), spine, l.outline, p * 0.6);
    }
}

// The dragon's two frilly ears, spread sideways and a little up, pointed at the tips.
void dragonEars(cairo_t* cr, double w, double h, const Look& l) {
    const double p = l.line;
    const Rgba inner = colour("rose");
    for (int side : {-1, 1}) {
        // Roots start 0.1w either side of the centre, leaving about a fifth of the width between
        // the ears unpainted.
        const double root = w / 2 + side * w * 0.1, tip = w / 2 + side * (w / 2 - p);
        cairo_new_path(cr);
        cairo_move_to(cr, root, h * 0.35);
        cairo_curve_to(cr, w / 2 + side * w * 0.3, h * 0.1, w / 2 + side * w * 0.42, p, tip, p);
        cairo_curve_to(cr, w / 2 + side * w * 0.4, h * 0.45, w / 2 + side * w * 0.3, h * 0.85, root,
                       h - p);
        cairo_close_path(cr);
        shaded(cr, h, l);
        // The inner ear stays between 0.16w and 0.44w from the centre, inside the outer shape, so
        // a rim of the main colour shows round it.
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 + side * w * 0.16, h * 0.45);
        cairo_curve_to(cr, w / 2 + side * w * 0.28, h * 0.25, w / 2 + side * w * 0.38, h * 0.15,
                       w / 2 + side * w * 0.44, h * 0.12);
        cairo_curve_to(cr, w / 2 + side * w * 0.34, h * 0.45, w / 2 + side * w * 0.26, h * 0.65,
                       w / 2 + side * w * 0.16, h * 0.7);
        cairo_close_path(cr);
        setColour(cr, inner);
        cairo_fill(cr);
    }
}

}  // namespace

// Each branch supplies its own default fill. Tunic and arm share one green, and the head's default
// equals the arm's default skin, so an uncoloured figure still matches; change such pairs
// together. A missing "shape" becomes an empty string and ends in the same exception as an unknown
// one.
void targetPart(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const std::string shape = job.draw.value("shape", std::string());
    if (shape == "tunic") {
        tunic(cr, w, h, lookOf(job, w, h, "#43a047"), job);
    } else if (shape == "head") {
        head(cr, w, h, lookOf(job, w, h, "#ffc9a0"), job);
    } else if (shape == "helmet") {
        helmet(cr, w, h, lookOf(job, w, h, "#90a4ae"), job);
    } else if (shape == "arm") {
        arm(cr, w, h, lookOf(job, w, h, "#43a047"), job);
    } else if (shape == "leg") {
        leg(cr, w, h, lookOf(job, w, h, "#795548"), job);
    } else if (shape == "weapon") {
        weapon(cr, w, h, lookOf(job, w, h, "wood"), job);
    } else if (shape == "stars") {
        stars(cr, w, h, lookOf(job, w, h, "sun"));
    } else if (shape == "dragon_neck") {
        dragonNeck(cr, w, h, lookOf(job, w, h, "grape"));
    } else if (shape == "dragon_head") {
        dragonHead(cr, w, h, lookOf(job, w, h, "grape"));
    } else if (shape == "dragon_ears") {
        dragonEars(cr, w, h, lookOf(job, w, h, "grape"));
    } else {
        throw std::runtime_error("target_part: unknown shape \"" + shape + "\"");
    }
}

}  // namespace assetgen::art
