// The sample promotion site's icons: each invented app as a rounded app icon with one bold,
// friendly subject on a sky of its own colour.
#include <cmath>
#include <tuple>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_promo.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints a rounded app icon and puts one subject on it, chosen by a word in the job. The public
// painter draws the coloured plate and its gloss first, then hands the context and the icon's side
// s to one subject painter. Those painters give their positions, sizes and line widths as
// fractions of s from the top left corner, so a picture looks the same at any size. They don't
// save or restore the context, so colour and line width stay as the last one set them.
void rocket(cairo_t* cr, double s) {
    const Rgba body = colour("white"), line = colour("ink");
    cairo_new_path(cr);
    cairo_move_to(cr, 0.5 * s, 0.14 * s);
    // The two curves mirror each other about x 0.5 and the second ends at the nose, so the hull
    // closes without a further line.
    cairo_curve_to(cr, 0.68 * s, 0.3 * s, 0.66 * s, 0.55 * s, 0.62 * s, 0.7 * s);
    cairo_line_to(cr, 0.38 * s, 0.7 * s);
    cairo_curve_to(cr, 0.34 * s, 0.55 * s, 0.32 * s, 0.3 * s, 0.5 * s, 0.14 * s);
    fillAndOutline(cr, 0.14 * s, 0.7 * s, body, colour("#dfe6ee"), line, s * 0.02);
    cairo_new_path(cr);
    cairo_arc(cr, 0.5 * s, 0.4 * s, 0.07 * s, 0, 2 * M_PI);
    fillAndOutline(cr, 0.33 * s, 0.47 * s, colour("sky"), colour("deepsky"), line, s * 0.018);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // side mirrors the fin: its outer tip is at x 0.74 for 1 and at 0.26 for -1.
        cairo_move_to(cr, 0.5 * s + side * 0.12 * s, 0.56 * s);
        cairo_line_to(cr, 0.5 * s + side * 0.24 * s, 0.76 * s);
        cairo_line_to(cr, 0.5 * s + side * 0.1 * s, 0.7 * s);
        cairo_close_path(cr);
        fillAndOutline(cr, 0.56 * s, 0.76 * s, colour("cherry"), darker(colour("cherry"), 0.2),
                       line, s * 0.018);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0.42 * s, 0.72 * s);
    // The control points lie at 0.86, but the curve goes only three quarters of the way to them,
    // so the flame's tip is near y 0.825.
    cairo_curve_to(cr, 0.44 * s, 0.86 * s, 0.56 * s, 0.86 * s, 0.58 * s, 0.72 * s);
    fillAndOutline(cr, 0.72 * s, 0.86 * s, colour("sun"), colour("tangerine"), colour("orange"),
                   s * 0.015);
}

void fish(cairo_t* cr, double s) {
    const Rgba line = colour("ink");
    cairo_new_path(cr);
    cairo_move_to(cr, 0.18 * s, 0.5 * s);
    cairo_curve_to(cr, 0.3 * s, 0.26 * s, 0.62 * s, 0.26 * s, 0.72 * s, 0.5 * s);
    cairo_curve_to(cr, 0.62 * s, 0.74 * s, 0.3 * s, 0.74 * s, 0.18 * s, 0.5 * s);
    fillAndOutline(cr, 0.3 * s, 0.7 * s, colour("tangerine"), colour("orange"), line, s * 0.02);
    cairo_new_path(cr);
    // The tail starts at 0.7, a little inside the body's end at 0.72, and is painted after it so
    // that no gap shows between them.
    cairo_move_to(cr, 0.7 * s, 0.5 * s);
    cairo_line_to(cr, 0.86 * s, 0.34 * s);
    cairo_line_to(cr, 0.86 * s, 0.66 * s);
    cairo_close_path(cr);
    fillAndOutline(cr, 0.34 * s, 0.66 * s, colour("sun"), colour("tangerine"), line, s * 0.02);
    cairo_new_path(cr);
    cairo_arc(cr, 0.3 * s, 0.46 * s, 0.045 * s, 0, 2 * M_PI);
    setColour(cr, colour("white"));
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, s * 0.015);
    cairo_stroke(cr);
    // The stroke before has emptied the path, so this arc starts afresh, and the pupil takes the
    // line colour that is still set.
    cairo_arc(cr, 0.31 * s, 0.46 * s, 0.02 * s, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // The bubbles grow as they rise: the first is at y 0.22 with radius 0.03, the last at 0.12
        // with 0.05.
        cairo_arc(cr, (0.2 + 0.08 * i) * s, (0.22 - 0.05 * i) * s, (0.03 + 0.01 * i) * s, 0,
                  2 * M_PI);
        setColour(cr, {1, 1, 1, 0.8});
        cairo_set_line_width(cr, s * 0.012);
        cairo_stroke(cr);
    }
}

void tree(cairo_t* cr, double s) {
    const Rgba line = colour("ink");
    // The trunk goes first and starts at 0.55, so the crown, which reaches down to 0.64, hides its
    // top.
    roundedRect(cr, 0.44 * s, 0.55 * s, 0.12 * s, 0.28 * s, 0.03 * s);
    fillAndOutline(cr, 0.55 * s, 0.83 * s, colour("wood"), darker(colour("wood"), 0.2), line,
                   s * 0.02);
    cairo_new_path(cr);
    // All four circles go into one path, so the crown is filled once with a single gradient from
    // top to bottom. Naming the tuple type on the first entry is enough to fix it for the braced
    // ones after it.
    for (auto [x, y, r] :
         {std::tuple{0.5, 0.3, 0.16}, {0.34, 0.44, 0.15}, {0.66, 0.44, 0.15}, {0.5, 0.48, 0.16}}) {
        // Without a new sub-path cairo would draw a straight line from the end of one circle to
        // the start of the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x * s, y * s, r * s, 0, 2 * M_PI);
    }
    // The circles overlap and run the same way round, so the winding rule fills them as one shape;
    // the even-odd rule would leave holes where two of them meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillAndOutline(cr, 0.14 * s, 0.64 * s, colour("lime"), colour("leaf"), line, s * 0.02);
    for (auto [x, y] : {std::pair{0.4, 0.36}, {0.58, 0.44}, {0.5, 0.28}}) {
        cairo_new_path(cr);
        cairo_arc(cr, x * s, y * s, 0.035 * s, 0, 2 * M_PI);
        fillAndOutline(cr, (y - 0.04) * s, (y + 0.04) * s, colour("#ff6f61"), colour("cherry"),
                       line, s * 0.012);
    }
}

void castle(cairo_t* cr, double s) {
    const Rgba line = colour("ink");
    cairo_new_path(cr);
    cairo_rectangle(cr, 0.24 * s, 0.42 * s, 0.52 * s, 0.4 * s);
    fillAndOutline(cr, 0.42 * s, 0.82 * s, colour("#f3e5f5"), colour("#ce93d8"), line, s * 0.02);
    // x is the left edge of a tower 0.16 wide. The values 0.18 and 0.66 put the towers at equal
    // distances from the middle and over the ends of the wall.
    for (double x : {0.18, 0.66}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x * s, 0.34 * s, 0.16 * s, 0.48 * s);
        fillAndOutline(cr, 0.34 * s, 0.82 * s, colour("#f8bbd0"), colour("berry"), line, s * 0.02);
        cairo_new_path(cr);
        cairo_move_to(cr, (x - 0.02) * s, 0.34 * s);
        // The roof's point is at x + 0.08, the middle of the tower, and its base hangs over by
        // 0.02 on both sides.
        cairo_line_to(cr, (x + 0.08) * s, 0.16 * s);
        cairo_line_to(cr, (x + 0.18) * s, 0.34 * s);
        cairo_close_path(cr);
        fillAndOutline(cr, 0.16 * s, 0.34 * s, colour("grape"), colour("plum"), line, s * 0.02);
    }
    // The radius of 0.07 is half the door's width, which rounds its top into a full arch.
    roundedRect(cr, 0.43 * s, 0.6 * s, 0.14 * s, 0.22 * s, 0.07 * s);
    fillAndOutline(cr, 0.6 * s, 0.82 * s, colour("wood"), darker(colour("wood"), 0.3), line,
                   s * 0.015);
}

void sun(cairo_t* cr, double s) {
    const Rgba line = colour("ink");
    // Ten rays stand 36 degrees apart. Their bases lie on the radius of the disc, which is painted
    // afterwards and covers them, so this order has to stay.
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5;
        cairo_new_path(cr);
        cairo_move_to(cr, 0.5 * s + std::cos(a - 0.15) * 0.24 * s,
                      0.5 * s + std::sin(a - 0.15) * 0.24 * s);
        cairo_line_to(cr, 0.5 * s + std::cos(a) * 0.38 * s, 0.5 * s + std::sin(a) * 0.38 * s);
        cairo_line_to(cr, 0.5 * s + std::cos(a + 0.15) * 0.24 * s,
                      0.5 * s + std::sin(a + 0.15) * 0.24 * s);
        cairo_close_path(cr);
        // Every ray gets the same gradient range, so the shading runs across the whole sun instead
        // of starting anew in each ray.
        fillAndOutline(cr, 0.1 * s, 0.9 * s, colour("tangerine"), colour("orange"), line,
                       s * 0.015);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0.5 * s, 0.5 * s, 0.24 * s, 0, 2 * M_PI);
    fillAndOutline(cr, 0.26 * s, 0.74 * s, colour("sun"), colour("gold"), line, s * 0.02);
    cairo_new_path(cr);
    cairo_arc(cr, 0.5 * s, 0.52 * s, 0.12 * s, 0.2, M_PI - 0.2);
    setColour(cr, line);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    for (double x : {0.42, 0.58}) {
        cairo_arc(cr, x * s, 0.45 * s, 0.025 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void car(cairo_t* cr, double s) {
    const Rgba line = colour("ink");
    cairo_new_path(cr);
    // The body's outline runs from the lower left over the roof to the lower right, and closing
    // the path draws the flat underside at 0.66. The roof peaks near 0.355, just above the
    // window's top at 0.38.
    cairo_move_to(cr, 0.14 * s, 0.66 * s);
    cairo_line_to(cr, 0.14 * s, 0.52 * s);
    cairo_curve_to(cr, 0.2 * s, 0.48 * s, 0.28 * s, 0.46 * s, 0.32 * s, 0.46 * s);
    cairo_curve_to(cr, 0.38 * s, 0.32 * s, 0.6 * s, 0.32 * s, 0.68 * s, 0.46 * s);
    cairo_curve_to(cr, 0.8 * s, 0.48 * s, 0.86 * s, 0.52 * s, 0.86 * s, 0.66 * s);
    cairo_close_path(cr);
    fillAndOutline(cr, 0.32 * s, 0.66 * s, colour("#ff6f61"), colour("cherry"), line, s * 0.02);
    roundedRect(cr, 0.38 * s, 0.38 * s, 0.24 * s, 0.09 * s, 0.03 * s);
    fillAndOutline(cr, 0.38 * s, 0.47 * s, colour("sky"), colour("deepsky"), line, s * 0.015);
    for (double x : {0.3, 0.7}) {
        cairo_new_path(cr);
        // Wheels are centred at 0.67, almost on the underside, and come after the body, so their
        // upper halves cover it.
        cairo_arc(cr, x * s, 0.67 * s, 0.08 * s, 0, 2 * M_PI);
        fillAndOutline(cr, 0.59 * s, 0.75 * s, colour("#546e7a"), colour("#263238"), line,
                       s * 0.02);
        cairo_new_path(cr);
        cairo_arc(cr, x * s, 0.67 * s, 0.03 * s, 0, 2 * M_PI);
        setColour(cr, colour("white"));
        cairo_fill(cr);
    }
}

}  // namespace

void promoAppIcon(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    // The shorter side sets the size, and drawing starts at the top left, so on a canvas that
    // isn't square the icon sits there and the rest is left unpainted.
    const double s = std::min(canvas.width(), canvas.height());
    const Rgba sky = colourOr(p, "colour", "sky");
    roundedRect(cr, s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.2);
    fillAndOutline(cr, 0, s, lighter(sky, 0.35), sky, darker(sky, 0.5), s * 0.025);
    roundedRect(cr, s * 0.1, s * 0.08, s * 0.8, s * 0.3, s * 0.14);
    setColour(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
    // A missing subject becomes the sun, and so does a word that none of the branches knows, as
    // the sun is also the last else.
    const std::string subject = p.value("subject", std::string("sun"));
    if (subject == "rocket")
        rocket(cr, s);
    else if (subject == "fish")
        fish(cr, s);
    else if (subject == "tree")
        tree(cr, s);
    else if (subject == "castle")
        castle(cr, s);
    else if (subject == "car")
        car(cr, s);
    else if (subject == "dragon")
        drawDragon(cr, s * 0.5, s * 0.52, s * 0.62, colour("grass"), colour("sun"));
    else
        sun(cr, s);
}

}  // namespace assetgen::art
