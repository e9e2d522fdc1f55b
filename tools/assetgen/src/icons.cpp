/*
 * Draws pictograms and a dragon as vector shapes on a cairo context, all sized by one number s.
 * Both drawings move the origin to the given centre and give their points as fractions of s, with
 * y pointing down. drawIcon picks a branch by name and mostly hands its path to finish for closed
 * shapes or strokeTwice for open lines; both use the path up. drawDragon paints its parts from
 * back to front with a helper of its own. Path, colours and line widths live in the shared
 * context, so the order of calls decides what covers what.
 */
#include "tools/assetgen/src/icons.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

// Paints the current closed path and uses it up. The outline goes first, centred on the path at
// twice lw, and the fill then covers its inner half. With s = 100, lw is 4.5 and the stroke 9
// wide, of which 4.5 shows around the shape.
void finish(cairo_t* cr, Rgba fill, Rgba outline, double lw) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, outline);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

// A thick open stroke drawn as outline + fill colour strokes.
void strokeTwice(cairo_t* cr, Rgba fill, Rgba outline, double width, double lw) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, outline);
    // Leaves a border of lw on both sides of the line: the check at s = 100 is 14 wide with an
    // outline 23 wide. The path is preserved because the second stroke follows it too.
    cairo_set_line_width(cr, width + lw * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Draws a ring open for a quarter turn, with an arrowhead at its start. The arc runs from -27 to
// 243 degrees, clockwise on screen because y points down.
void arrowArc(cairo_t* cr, double s, Rgba fill, Rgba outline, double lw) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, s * 0.3, -M_PI * 0.15, M_PI * 1.35);
    strokeTwice(cr, fill, outline, s * 0.12, lw);
    // This must equal the start angle of the arc above, since the head is placed from the arc's
    // first point, about (0.267 s, -0.136 s).
    const double a = -M_PI * 0.15;
    const double ex = s * 0.3 * std::cos(a), ey = s * 0.3 * std::sin(a);
    cairo_new_path(cr);
    cairo_move_to(cr, ex + s * 0.16, ey - s * 0.02);
    cairo_line_to(cr, ex - s * 0.1, ey - s * 0.2);
    cairo_line_to(cr, ex - s * 0.04, ey + s * 0.14);
    cairo_close_path(cr);
    finish(cr, fill, outline, lw);
}

}  // namespace

// The save and restore keep the colours, line widths and transforms of a branch from the caller.
// The current path is not part of that saved state, so a path the caller had begun is lost.
void drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgba fill,
              Rgba outline) {
    const double lw = s * 0.045;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    if (name == "home") {
        cairo_move_to(cr, 0, -s * 0.38);
        cairo_line_to(cr, s * 0.4, -s * 0.02);
        cairo_line_to(cr, s * 0.28, -s * 0.02);
        cairo_line_to(cr, s * 0.28, s * 0.34);
        cairo_line_to(cr, s * 0.08, s * 0.34);
        cairo_line_to(cr, s * 0.08, s * 0.12);
        cairo_line_to(cr, -s * 0.08, s * 0.12);
        cairo_line_to(cr, -s * 0.08, s * 0.34);
        cairo_line_to(cr, -s * 0.28, s * 0.34);
        cairo_line_to(cr, -s * 0.28, -s * 0.02);
        cairo_line_to(cr, -s * 0.4, -s * 0.02);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
    } else if (name == "gear") {
        // Sixteen arcs of 22.5 degrees alternate between the radii 0.4 s and 0.3 s. cairo_arc
        // joins each arc to the last point with a straight line, and these lines form the sides of
        // the teeth.
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
            const double r = (i % 2 == 0) ? s * 0.4 : s * 0.3;
            cairo_arc(cr, 0, 0, r, a0, a1);
        }
        cairo_close_path(cr);
        // The new sub-path avoids a line from the rim to the hole. The hole runs against the
        // direction of the rim, so cairo's default winding rule leaves it empty.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 0, 0, s * 0.13, 2 * M_PI, 0);
        finish(cr, fill, outline, lw);
    } else if (name == "replay") {
        // Must come before the path is built, because cairo transforms points as they are added.
        // The arrowhead moves from -27 to -72 degrees, near the top, and the gap to the upper
        // left.
        cairo_rotate(cr, -M_PI * 0.25);
        arrowArc(cr, s, fill, outline, lw);
    } else if (name == "next" || name == "back") {
        // Mirrors about the icon's centre, because the origin has already been moved there.
        if (name == "back") cairo_scale(cr, -1, 1);
        cairo_move_to(cr, -s * 0.32, -s * 0.1);
        cairo_line_to(cr, s * 0.02, -s * 0.1);
        cairo_line_to(cr, s * 0.02, -s * 0.3);
        cairo_line_to(cr, s * 0.38, 0);
        cairo_line_to(cr, s * 0.02, s * 0.3);
        cairo_line_to(cr, s * 0.02, s * 0.1);
        cairo_line_to(cr, -s * 0.32, s * 0.1);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
    } else if (name == "book") {
        // Both pages share one set of points, and side flips the sign of x. A page is finished
        // before its text lines are drawn, since its fill would cover them.
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, -s * 0.22);
            cairo_curve_to(cr, side * s * 0.15, -s * 0.32, side * s * 0.3, -s * 0.3,
                           side * s * 0.42, -s * 0.24);
            cairo_line_to(cr, side * s * 0.42, s * 0.28);
            cairo_curve_to(cr, side * s * 0.3, s * 0.22, side * s * 0.15, s * 0.24, 0, s * 0.32);
            cairo_close_path(cr);
            finish(cr, fill, outline, lw);
            cairo_set_line_width(cr, lw * 0.9);
            setColour(cr, outline);
            for (int l = 0; l < 3; ++l) {
                const double y = -s * 0.12 + l * s * 0.12;
                cairo_move_to(cr, side * s * 0.08, y);
                cairo_line_to(cr, side * s * 0.32, y - s * 0.03);
            }
            cairo_stroke(cr);
        }
    } else if (name == "palette") {
        cairo_move_to(cr, s * 0.05, -s * 0.36);
        cairo_curve_to(cr, s * 0.45, -s * 0.36, s * 0.48, s * 0.1, s * 0.3, s * 0.26);
        cairo_curve_to(cr, s * 0.12, s * 0.4, -s * 0.3, s * 0.42, -s * 0.4, s * 0.1);
        cairo_curve_to(cr, -s * 0.5, -s * 0.2, -s * 0.25, -s * 0.36, s * 0.05, -s * 0.36);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, s * 0.12, s * 0.16, s * 0.07, 2 * M_PI, 0);
        finish(cr, fill, outline, lw);
        const char* dots[] = {"cherry", "sun", "grass", "deepsky", "grape"};
        const double pos[][2] = {
            {-0.24, 0.05}, {-0.2, -0.18}, {0.0, -0.24}, {0.2, -0.18}, {0.27, 0.02}};
        // dots and pos are read side by side, so they need the same number of entries.
        for (int i = 0; i < 5; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, pos[i][0] * s, pos[i][1] * s, s * 0.065, 0, 2 * M_PI);
            setColour(cr, colour(dots[i]));
            cairo_fill_preserve(cr);
            setColour(cr, outline);
            cairo_set_line_width(cr, lw * 0.7);
            cairo_stroke(cr);
        }
    } else if (name == "target") {
        const char* rings[] = {"white", "cherry", "white", "cherry"};
        // The discs shrink from 0.4 s to 0.1 s in radius and must be painted in that order, as
        // each covers the middle of the one before. Discs 0 and 2 take the caller's fill, 1 and 3
        // are cherry.
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, s * (0.4 - i * 0.1), 0, 2 * M_PI);
            Rgba c = i % 2 == 0 ? fill : colour(rings[i]);
            setColour(cr, outline);
            cairo_set_line_width(cr, lw * 2);
            cairo_stroke_preserve(cr);
            setColour(cr, c);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, s * 0.05, 0, 2 * M_PI);
        setColour(cr, fill);
        cairo_fill(cr);
    } else if (name == "flag") {
        cairo_move_to(cr, -s * 0.3, s * 0.4);
        cairo_line_to(cr, -s * 0.3, -s * 0.38);
        strokeTwice(cr, fill, outline, s * 0.07, lw);
        const double x0 = -s * 0.27, y0 = -s * 0.36, w = s * 0.6, h = s * 0.4;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + w * 0.3, y0 - h * 0.15, x0 + w * 0.6, y0 + h * 0.15, x0 + w, y0);
        cairo_line_to(cr, x0 + w, y0 + h);
        cairo_curve_to(cr, x0 + w * 0.6, y0 + h * 1.15, x0 + w * 0.3, y0 + h * 0.85, x0, y0 + h);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
        setColour(cr, outline);
        // Four columns of 0.15 s and two rows of 0.2 s; the cells with an even i + j are filled,
        // four of the eight. Trimming 0.02 h off top and bottom makes a cell 0.184 s high.
        const double c = w / 4;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 2; ++j)
                if ((i + j) % 2 == 0) {
                    cairo_rectangle(cr, x0 + i * c, y0 + j * h / 2 + h * 0.02, c, h / 2 - h * 0.04);
                }
        cairo_fill(cr);
    } else if (name == "trophy") {
        cairo_move_to(cr, -s * 0.26, -s * 0.36);
        cairo_line_to(cr, s * 0.26, -s * 0.36);
        cairo_curve_to(cr, s * 0.26, -s * 0.0, s * 0.16, s * 0.08, s * 0.06, s * 0.1);
        cairo_line_to(cr, s * 0.06, s * 0.22);
        cairo_line_to(cr, s * 0.2, s * 0.3);
        cairo_line_to(cr, s * 0.2, s * 0.38);
        cairo_line_to(cr, -s * 0.2, s * 0.38);
        cairo_line_to(cr, -s * 0.2, s * 0.3);
        cairo_line_to(cr, -s * 0.06, s * 0.22);
        cairo_line_to(cr, -s * 0.06, s * 0.1);
        cairo_curve_to(cr, -s * 0.16, s * 0.08, -s * 0.26, -s * 0.0, -s * 0.26, -s * 0.36);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
        // The handles come after the cup and reach inwards to 0.18 s, so part of each ring lies
        // over it.
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            cairo_arc(cr, side * s * 0.28, -s * 0.2, s * 0.1, 0, 2 * M_PI);
            setColour(cr, outline);
            cairo_set_line_width(cr, lw * 1.6);
            cairo_stroke(cr);
        }
        starPath(cr, 0, -s * 0.15, s * 0.1, s * 0.045, 5, 0);
        setColour(cr, outline);
        cairo_fill(cr);
    } else if (name == "music") {
        cairo_move_to(cr, -s * 0.12, s * 0.22);
        cairo_line_to(cr, -s * 0.12, -s * 0.3);
        cairo_line_to(cr, s * 0.28, -s * 0.38);
        cairo_line_to(cr, s * 0.28, s * 0.14);
        strokeTwice(cr, fill, outline, s * 0.08, lw);
        // The note heads go on last to cover the ends of the stems.
        for (double x : {-0.22, 0.18}) {
            cairo_new_path(cr);
            // The stretch applies only while the arc is added. It is undone before finish, which
            // would otherwise stroke an outline thicker at the sides than at the top; the path
            // keeps its stretched shape.
            cairo_save(cr);
            cairo_translate(cr, x * s, (x < 0 ? 0.24 : 0.16) * s);
            cairo_scale(cr, 1.3, 1.0);
            cairo_arc(cr, 0, 0, s * 0.1, 0, 2 * M_PI);
            cairo_restore(cr);
            finish(cr, fill, outline, lw);
        }
    } else if (name == "speaker") {
        cairo_move_to(cr, -s * 0.36, -s * 0.12);
        cairo_line_to(cr, -s * 0.18, -s * 0.12);
        cairo_line_to(cr, s * 0.05, -s * 0.34);
        cairo_line_to(cr, s * 0.05, s * 0.34);
        cairo_line_to(cr, -s * 0.18, s * 0.12);
        cairo_line_to(cr, -s * 0.36, s * 0.12);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.05, 0, s * (0.17 + i * 0.14), -M_PI / 4, M_PI / 4);
            strokeTwice(cr, fill, outline, s * 0.06, lw * 0.8);
        }
    } else if (name == "voice") {
        // A smiling face with a speech bubble.
        cairo_arc(cr, -s * 0.08, s * 0.04, s * 0.3, 0, 2 * M_PI);
        finish(cr, fill, outline, lw);
        // Each fill or stroke of the face empties the path, so the next arc starts with no line
        // leading to it.
        setColour(cr, outline);
        cairo_arc(cr, -s * 0.18, -s * 0.04, s * 0.04, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, s * 0.02, -s * 0.04, s * 0.04, 0, 2 * M_PI);
        cairo_fill(cr);
        // With y pointing down, 27 to 153 degrees is the lower part of the circle, which makes a
        // smile.
        cairo_arc(cr, -s * 0.08, s * 0.08, s * 0.13, M_PI * 0.15, M_PI * 0.85);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.12, s * 0.0, s * (0.32 + i * 0.1), -M_PI / 5, M_PI / 5);
            strokeTwice(cr, fill, outline, s * 0.05, lw * 0.7);
        }
    } else if (name == "apps") {
        const char* tiles[] = {"cherry", "sun", "grass", "deepsky"};
        // i % 2 picks the column and i < 2 the upper row, so i = 1 lands at (0.04 s, -0.36 s).
        // Tiles of 0.32 s leave 0.08 s between them.
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            roundedRect(cr, (i % 2 == 0 ? -0.36 : 0.04) * s, (i < 2 ? -0.36 : 0.04) * s, s * 0.32,
                        s * 0.32, s * 0.08);
            setColour(cr, outline);
            cairo_set_line_width(cr, lw * 2);
            cairo_stroke_preserve(cr);
            setColour(cr, mix(fill, colour(tiles[i]), 0.8));
            cairo_fill(cr);
        }
    } else if (name == "parents") {
        // Two grown-ups and a child.
        const double xs[] = {-0.24, 0.24, 0.0}, hs[] = {1.0, 0.95, 0.65};
        // The child comes last and so stands in front. k scales each figure up from the shared
        // base line: the first adult's head is centred at -0.24 s, the child's at about -0.02 s.
        // The fixed 0.02 s in the radius makes the child's head larger in proportion.
        for (int i = 0; i < 3; ++i) {
            const double x = xs[i] * s, k = hs[i];
            const double base = s * 0.38;
            cairo_new_path(cr);
            cairo_arc(cr, x, base - s * 0.62 * k, s * 0.1 * k + s * 0.02, 0, 2 * M_PI);
            finish(cr, fill, outline, lw);
            cairo_new_path(cr);
            cairo_move_to(cr, x - s * 0.15 * k, base);
            cairo_curve_to(cr, x - s * 0.16 * k, base - s * 0.45 * k, x + s * 0.16 * k,
                           base - s * 0.45 * k, x + s * 0.15 * k, base);
            cairo_close_path(cr);
            finish(cr, fill, outline, lw);
        }
    } else if (name == "check") {
        cairo_move_to(cr, -s * 0.3, 0);
        cairo_line_to(cr, -s * 0.08, s * 0.22);
        cairo_line_to(cr, s * 0.32, -s * 0.24);
        strokeTwice(cr, fill, outline, s * 0.14, lw);
    } else if (name == "close") {
        cairo_move_to(cr, -s * 0.25, -s * 0.25);
        cairo_line_to(cr, s * 0.25, s * 0.25);
        // Starts a second sub-path, so both bars are stroked together. Stroked one by one, the
        // outline of the second would cut across the first.
        cairo_move_to(cr, s * 0.25, -s * 0.25);
        cairo_line_to(cr, -s * 0.25, s * 0.25);
        strokeTwice(cr, fill, outline, s * 0.14, lw);
    } else if (name == "star") {
        starPath(cr, 0, s * 0.02, s * 0.42, s * 0.19, 5, 0);
        finish(cr, fill, outline, lw);
    } else if (name == "heart") {
        heartPath(cr, 0, 0, s * 0.8);
        finish(cr, fill, outline, lw);
    } else if (name == "question") {
        // The hook starts at the left, passes over the top and ends 234 degrees later at the lower
        // right, where the line_to adds the stem.
        cairo_arc(cr, 0, -s * 0.1, s * 0.18, M_PI, M_PI * 2.3);
        cairo_line_to(cr, 0, s * 0.12);
        strokeTwice(cr, fill, outline, s * 0.1, lw);
        cairo_new_path(cr);
        cairo_arc(cr, 0, s * 0.3, s * 0.065, 0, 2 * M_PI);
        finish(cr, fill, outline, lw);
    } else if (name == "crayon") {
        // The crayon is laid out flat, and this turn points its tip to the upper right.
        cairo_rotate(cr, -M_PI / 4);
        cairo_move_to(cr, -s * 0.4, -s * 0.11);
        cairo_line_to(cr, s * 0.22, -s * 0.11);
        cairo_line_to(cr, s * 0.42, 0);
        cairo_line_to(cr, s * 0.22, s * 0.11);
        cairo_line_to(cr, -s * 0.4, s * 0.11);
        cairo_close_path(cr);
        finish(cr, fill, outline, lw);
        setColour(cr, outline);
        cairo_rectangle(cr, -s * 0.25, -s * 0.11, s * 0.05, s * 0.22);
        cairo_rectangle(cr, s * 0.05, -s * 0.11, s * 0.05, s * 0.22);
        cairo_fill(cr);
    } else {
        // The throw skips the restore at the end, so the context has to be put back here.
        cairo_restore(cr);
        throw std::runtime_error("unknown icon \"" + name + "\"");
    }
    cairo_restore(cr);
}

// Each part hides what was painted before it, so the order of the blocks is the order of depth.
// body and belly colour the skin, while wings, horns and spikes have fixed colours, yet all
// outlines are derived from body.
void drawDragon(cairo_t* cr, double cx, double cy, double s, Rgba body, Rgba belly, bool flip) {
    const Rgba outline = darker(body, 0.55);
    const double lw = s * 0.013;
    // Paints the current path and uses it up. Unlike finish it strokes after the fill, so the full
    // 2 lw shows, half of it inside the shape; at s = 300 that is 7.8 units.
    auto shape = [&](Rgba top, Rgba bottom) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        double x1, y1, x2, y2;
        // The gradient is fitted to the path's own top and bottom, so a part of any height shows
        // both colours. Parts that scale the context restore it before calling shape, or their
        // outlines would be stretched.
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        setVerticalGradient(cr, y1, y2, top, bottom);
        cairo_fill_preserve(cr);
        setColour(cr, outline);
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke(cr);
    };
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Only x changes sign, so the gradients still run from top to bottom.
    if (flip) cairo_scale(cr, -1, 1);
    // Tail.
    cairo_new_path(cr);
    // Both root ends of the tail, like those of the back wing, lie inside the body, which is
    // painted later and hides the joins.
    cairo_move_to(cr, -s * 0.2, s * 0.15);
    cairo_curve_to(cr, -s * 0.55, s * 0.35, -s * 0.7, s * 0.05, -s * 0.62, -s * 0.08);
    cairo_line_to(cr, -s * 0.74, -s * 0.14);
    cairo_line_to(cr, -s * 0.6, -s * 0.2);
    cairo_line_to(cr, -s * 0.56, -s * 0.06);
    cairo_curve_to(cr, -s * 0.58, s * 0.12, -s * 0.42, s * 0.18, -s * 0.18, s * 0.02);
    cairo_close_path(cr);
    shape(lighter(body, 0.2), body);
    // Back wing.
    cairo_new_path(cr);
    cairo_move_to(cr, -s * 0.05, -s * 0.12);
    cairo_curve_to(cr, -s * 0.2, -s * 0.5, -s * 0.45, -s * 0.55, -s * 0.55, -s * 0.45);
    cairo_curve_to(cr, -s * 0.4, -s * 0.38, -s * 0.35, -s * 0.3, -s * 0.38, -s * 0.2);
    cairo_curve_to(cr, -s * 0.25, -s * 0.22, -s * 0.2, -s * 0.15, -s * 0.12, -s * 0.05);
    cairo_close_path(cr);
    shape(lighter(colour("grape"), 0.3), colour("grape"));
    // Body.
    cairo_new_path(cr);
    cairo_save(cr);
    // The scale moves the centre too: the ellipse sits at y = 0.094 s, not 0.12 s, with radii of
    // 0.3 s and 0.234 s.
    cairo_scale(cr, 1.0, 0.78);
    cairo_arc(cr, 0, s * 0.12, s * 0.3, 0, 2 * M_PI);
    cairo_restore(cr);
    shape(lighter(body, 0.25), body);
    // Belly.
    cairo_new_path(cr);
    cairo_save(cr);
    // Here the move precedes the scale, so the centre is exactly (0.06 s, 0.16 s) and only the
    // height shrinks.
    cairo_translate(cr, s * 0.06, s * 0.16);
    cairo_scale(cr, 1.0, 0.7);
    cairo_arc(cr, 0, 0, s * 0.18, 0, 2 * M_PI);
    cairo_restore(cr);
    shape(lighter(belly, 0.3), belly);
    // Legs.
    for (double x : {-0.12, 0.14}) {
        cairo_new_path(cr);
        // x is the middle of a leg, so half the width is taken off. The feet end at 0.4 s, about
        // 0.07 s below the body.
        roundedRect(cr, x * s - s * 0.06, s * 0.24, s * 0.12, s * 0.16, s * 0.05);
        shape(body, darker(body, 0.15));
    }
    // Neck and head.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.12, -s * 0.05);
    cairo_curve_to(cr, s * 0.2, -s * 0.25, s * 0.22, -s * 0.3, s * 0.3, -s * 0.32);
    cairo_line_to(cr, s * 0.38, -s * 0.2);
    cairo_curve_to(cr, s * 0.32, -s * 0.1, s * 0.3, 0, s * 0.26, s * 0.08);
    cairo_close_path(cr);
    shape(lighter(body, 0.25), body);
    // Horns.
    for (double x : {0.28, 0.4}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x * s - s * 0.04, -s * 0.44);
        cairo_line_to(cr, x * s - s * 0.06, -s * 0.58);
        cairo_line_to(cr, x * s + s * 0.04, -s * 0.46);
        cairo_close_path(cr);
        shape(colour("sun"), colour("gold"));
    }
    // The head follows the horns so that it overlaps their lower ends.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, s * 0.38, -s * 0.36);
    cairo_scale(cr, 1.15, 0.9);
    cairo_arc(cr, 0, 0, s * 0.14, 0, 2 * M_PI);
    cairo_restore(cr);
    shape(lighter(body, 0.3), body);
    // Snout.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, -s * 0.31);
    cairo_scale(cr, 1.2, 0.8);
    cairo_arc(cr, 0, 0, s * 0.08, 0, 2 * M_PI);
    cairo_restore(cr);
    shape(lighter(belly, 0.3), belly);
    setColour(cr, outline);
    cairo_arc(cr, s * 0.53, -s * 0.33, s * 0.012, 0, 2 * M_PI);
    cairo_fill(cr);
    // Eye.
    cairo_arc(cr, s * 0.38, -s * 0.4, s * 0.05, 0, 2 * M_PI);
    setColour(cr, colour("white"));
    cairo_fill_preserve(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The pupil sits 0.015 s ahead of the eye's centre, so the dragon looks forward. Its radius of
    // 0.027 s keeps it inside the white, which has 0.05 s.
    cairo_arc(cr, s * 0.395, -s * 0.395, s * 0.027, 0, 2 * M_PI);
    setColour(cr, colour("ink"));
    cairo_fill(cr);
    cairo_arc(cr, s * 0.403, -s * 0.405, s * 0.009, 0, 2 * M_PI);
    setColour(cr, colour("white"));
    cairo_fill(cr);
    // Smile.
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.46, -s * 0.3, s * 0.06, M_PI * 0.2, M_PI * 0.8);
    setColour(cr, outline);
    cairo_set_line_width(cr, lw * 1.2);
    cairo_stroke(cr);
    // Front wing.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.0, -s * 0.06);
    cairo_curve_to(cr, s * 0.02, -s * 0.45, -s * 0.2, -s * 0.62, -s * 0.34, -s * 0.62);
    cairo_curve_to(cr, -s * 0.26, -s * 0.5, -s * 0.26, -s * 0.42, -s * 0.3, -s * 0.34);
    cairo_curve_to(cr, -s * 0.18, -s * 0.36, -s * 0.14, -s * 0.28, -s * 0.16, -s * 0.2);
    cairo_curve_to(cr, -s * 0.08, -s * 0.2, -s * 0.06, -s * 0.12, -s * 0.06, -s * 0.04);
    cairo_close_path(cr);
    shape(lighter(colour("berry"), 0.35), colour("berry"));
    // Back spikes.
    for (int i = 0; i < 3; ++i) {
        // The spikes stand at x = -0.22 s, -0.1 s and 0.02 s. The third is raised by 0.04 s
        // because the body ellipse is highest near x = 0.
        const double x = -s * 0.22 + i * s * 0.12;
        cairo_new_path(cr);
        cairo_move_to(cr, x - s * 0.05, -s * 0.08 - (i == 2 ? s * 0.04 : 0));
        cairo_line_to(cr, x, -s * 0.18 - (i == 2 ? s * 0.04 : 0));
        cairo_line_to(cr, x + s * 0.05, -s * 0.1 - (i == 2 ? s * 0.04 : 0));
        cairo_close_path(cr);
        shape(colour("sun"), colour("gold"));
    }
    cairo_restore(cr);
}

}  // namespace assetgen
