// The coloring book's toolbar pictures: plates, round tool buttons, the strip window and
// swatch parts, the erase-all box and the brush tips.
#include <cmath>
#include <string>

#include "tools/assetgen/src/art_coloring.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints the parts of the toolbar. The functions that take a PaintJob read choices such as
// variant, icon or colour from job.draw, with str supplying a fallback when the key is absent, and
// paint straight onto the canvas from back to front. cbButton builds a round button and hands the
// middle to cbToolIcon, which draws around a given centre with sizes as fractions of s. Most
// shapes follow one pattern: set a path, then let outlined fill and stroke it, which uses the path
// up.
std::string str(const nlohmann::json& p, const char* key, const char* fallback = "") {
    return p.value(key, std::string(fallback));
}

const Rgba kInk{0.16, 0.11, 0.30, 1};  // outlines: deep purple, never pure black

// Starts a fresh path, so the path holds this one circle afterwards; paint it before calling
// again.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// Fills first and strokes second, so the line stays whole; half of lw falls outside the shape. The
// stroke empties the path, which is why many callers go on without cairo_new_path. The ink colour,
// the width and the round joins and caps stay set on the context.
void outlined(cairo_t* cr, Rgba fill, double lw) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws around the origin, which cbToolIcon has moved to the icon's centre. An empty sign gives a
// plain lens; another sign gets the horizontal bar, and "+" the vertical one as well.
void magnifier(cairo_t* cr, double s, const std::string& sign) {
    const double lw = s * 0.05;
    cairo_save(cr);
    // The handle is laid out pointing straight down and the turn swings it to the lower left. The
    // lens is painted afterwards, outside the rotation, and covers the handle's upper end.
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -s * 0.06, s * 0.2, s * 0.12, s * 0.3, s * 0.04);
    outlined(cr, colour("wood"), lw);
    cairo_restore(cr);
    circle(cr, -s * 0.06, -s * 0.06, s * 0.26);
    outlined(cr, colour("#dff6ff"), lw * 1.2);
    circle(cr, -s * 0.12, -s * 0.13, s * 0.08);
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
    if (!sign.empty()) {
        cairo_set_line_width(cr, lw * 1.3);
        setColour(cr, colour("cherry"));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Both bars are 0.24 s long and cross at (-0.06 s, -0.06 s), the centre of the lens.
        cairo_move_to(cr, -s * 0.18, -s * 0.06);
        cairo_line_to(cr, s * 0.06, -s * 0.06);
        if (sign == "+") {
            cairo_move_to(cr, -s * 0.06, -s * 0.18);
            cairo_line_to(cr, -s * 0.06, s * 0.06);
        }
        cairo_stroke(cr);
    }
}

}  // namespace

// Names with a branch are drawn here and others are passed on to drawIcon. The context is saved
// and restored around the whole drawing, so the rotations, colours and line settings used by an
// icon do not reach the caller.
void cbToolIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    const double lw = s * 0.045;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (icon == "brush") {
        // The brush is laid out upright with its bristles at negative y. A positive angle turns
        // clockwise on the screen, so the tip ends up at the upper right. The metal band and the
        // bristles follow the handle and cover its end.
        cairo_rotate(cr, M_PI / 4);
        roundedRect(cr, -s * 0.06, -s * 0.05, s * 0.12, s * 0.45, s * 0.05);
        outlined(cr, colour("wood"), lw);
        roundedRect(cr, -s * 0.08, -s * 0.14, s * 0.16, s * 0.1, s * 0.02);
        outlined(cr, colour("#c9ced8"), lw);
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.08, -s * 0.14);
        cairo_curve_to(cr, -s * 0.1, -s * 0.3, -s * 0.02, -s * 0.4, 0, -s * 0.44);
        cairo_curve_to(cr, s * 0.02, -s * 0.4, s * 0.1, -s * 0.3, s * 0.08, -s * 0.14);
        cairo_close_path(cr);
        outlined(cr, colour("deepsky"), lw);
    } else if (icon == "crayon" || icon == "chalk") {
        // Both sticks share the body and the tilt. Chalk gets rounder corners and three dots, the
        // crayon a cone at the tip and a coloured band.
        const bool chalk = icon == "chalk";
        cairo_rotate(cr, M_PI / 4);
        const Rgba body = chalk ? colour("#fff4f8") : colour("tangerine");
        roundedRect(cr, -s * 0.1, -s * 0.2, s * 0.2, s * 0.58, s * (chalk ? 0.08 : 0.03));
        outlined(cr, body, lw);
        if (!chalk) {
            cairo_new_path(cr);
            cairo_move_to(cr, -s * 0.1, -s * 0.2);
            cairo_line_to(cr, 0, -s * 0.42);
            cairo_line_to(cr, s * 0.1, -s * 0.2);
            cairo_close_path(cr);
            outlined(cr, colour("orange"), lw);
            cairo_rectangle(cr, -s * 0.1, s * 0.02, s * 0.2, s * 0.1);
            outlined(cr, colour("sun"), lw * 0.8);
        } else {
            for (int i = 0; i < 3; ++i) {
                // The dots drift slightly to the right as they go down: x is -0.03, -0.01 and 0.01
                // of s, y is -0.1, 0.04 and 0.18.
                circle(cr, s * (0.02 * i - 0.03), -s * 0.1 + i * s * 0.14, s * 0.025);
                setColour(cr, colour("rose"));
                cairo_fill(cr);
            }
        }
    } else if (icon == "spray") {
        roundedRect(cr, -s * 0.16, -s * 0.14, s * 0.32, s * 0.5, s * 0.08);
        outlined(cr, colour("grape"), lw);
        roundedRect(cr, -s * 0.08, -s * 0.26, s * 0.16, s * 0.13, s * 0.03);
        outlined(cr, colour("#c9ced8"), lw);
        starPath(cr, 0, s * 0.1, s * 0.1, s * 0.04, 5, 0);
        outlined(cr, colour("sun"), lw * 0.6);
        for (int i = 0; i < 4; ++i) {
            // The sparkles sit to the right of the can and zigzag downwards: x switches between
            // 0.22 and 0.28 of s, while y goes from -0.36 to -0.09 in steps of 0.09.
            starPath(cr, s * (0.22 + 0.06 * (i % 2)), -s * (0.36 - 0.09 * i), s * 0.06, s * 0.02, 4,
                     0);
            setColour(cr, i % 2 ? colour("gold") : colour("rose"));
            cairo_fill(cr);
        }
    } else if (icon == "bucket") {
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.3, -s * 0.12);
        cairo_line_to(cr, s * 0.3, -s * 0.12);
        cairo_line_to(cr, s * 0.22, s * 0.36);
        cairo_line_to(cr, -s * 0.22, s * 0.36);
        cairo_close_path(cr);
        outlined(cr, colour("deepsky"), lw);
        cairo_new_path(cr);
        // The handle is the upper half of a circle whose radius, 0.3 s, is half the width of the
        // rim, so its ends meet the rim's corners. The paint is drawn last and lies over the rim,
        // running down the right side.
        cairo_arc(cr, 0, -s * 0.12, s * 0.3, M_PI, 2 * M_PI);
        setColour(cr, kInk);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.3, -s * 0.12);
        cairo_curve_to(cr, -s * 0.2, -s * 0.22, s * 0.2, -s * 0.02, s * 0.3, -s * 0.12);
        cairo_curve_to(cr, s * 0.4, s * 0.0, s * 0.38, s * 0.18, s * 0.34, s * 0.26);
        cairo_curve_to(cr, s * 0.3, s * 0.1, s * 0.2, s * 0.02, 0, -s * 0.04);
        cairo_close_path(cr);
        outlined(cr, colour("cherry"), lw * 0.8);
    } else if (icon == "eraser") {
        // A negative angle turns the other way, so the right end is raised. The second block
        // covers the right part of the first and makes the eraser two-coloured.
        cairo_rotate(cr, -M_PI / 8);
        roundedRect(cr, -s * 0.34, -s * 0.16, s * 0.68, s * 0.32, s * 0.08);
        outlined(cr, colour("rose"), lw);
        roundedRect(cr, s * 0.04, -s * 0.16, s * 0.3, s * 0.32, s * 0.06);
        outlined(cr, colour("sky"), lw);
    } else if (icon == "sticker") {
        starPath(cr, 0, 0, s * 0.4, s * 0.18, 5, 0);
        outlined(cr, colour("sun"), lw);
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.1, s * 0.12);
        cairo_line_to(cr, s * 0.3, s * 0.12);
        cairo_line_to(cr, s * 0.1, s * 0.3);
        cairo_close_path(cr);
        outlined(cr, colour("white"), lw * 0.8);
        circle(cr, -s * 0.08, -s * 0.04, s * 0.04);
        circle(cr, s * 0.08, -s * 0.04, s * 0.04);
        setColour(cr, kInk);
        cairo_fill(cr);
    } else if (icon == "pages") {
        // Counts down so that the white sheet, i = 0, is painted last and lies on top. The turns
        // are 0.18, 0 and -0.18 radians; saving and restoring for each sheet keeps them from
        // adding up and leaves the heart upright.
        for (int i = 2; i >= 0; --i) {
            cairo_save(cr);
            cairo_rotate(cr, (i - 1) * 0.18);
            roundedRect(cr, -s * 0.22, -s * 0.3, s * 0.44, s * 0.58, s * 0.05);
            outlined(cr, i == 0 ? colour("white") : colour(i == 1 ? "sky" : "mint"), lw);
            cairo_restore(cr);
        }
        drawIcon(cr, "heart", 0, 0, s * 0.34, colour("cherry"), kInk);
    } else if (icon == "recycle") {
        roundedRect(cr, -s * 0.24, -s * 0.18, s * 0.48, s * 0.52, s * 0.06);
        outlined(cr, colour("grass"), lw);
        roundedRect(cr, -s * 0.3, -s * 0.28, s * 0.6, s * 0.1, s * 0.04);
        outlined(cr, colour("leaf"), lw);
        cairo_set_line_width(cr, lw);
        setColour(cr, kInk);
        // The three bars are collected in one path and stroked together after the loop. The path
        // is empty at the start because outlined has used up the lid's.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * s * 0.11, -s * 0.08);
            cairo_line_to(cr, i * s * 0.11, s * 0.24);
        }
        cairo_stroke(cr);
    } else if (icon == "undo") {
        // The picture has another name in drawIcon, so this button needs a branch instead of the
        // general case at the end.
        drawIcon(cr, "replay", 0, 0, s, colour("sun"), kInk);
    } else if (icon == "camera") {
        roundedRect(cr, -s * 0.36, -s * 0.2, s * 0.72, s * 0.46, s * 0.08);
        outlined(cr, colour("cherry"), lw);
        roundedRect(cr, -s * 0.14, -s * 0.3, s * 0.28, s * 0.12, s * 0.03);
        outlined(cr, colour("cherry"), lw);
        circle(cr, 0, s * 0.04, s * 0.15);
        outlined(cr, colour("#dff6ff"), lw);
        circle(cr, s * 0.25, -s * 0.1, s * 0.04);
        setColour(cr, colour("sun"));
        cairo_fill(cr);
    } else if (icon == "more") {
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.3, -s * 0.12);
        cairo_line_to(cr, 0, s * 0.18);
        cairo_line_to(cr, s * 0.3, -s * 0.12);
        // One path is stroked twice: 0.2 s wide in ink, then 0.11 s in white. What remains of the
        // ink is a rim of 0.045 s on each side, the same as lw. The first stroke must preserve the
        // path for the second.
        setColour(cr, kInk);
        cairo_set_line_width(cr, s * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, colour("white"));
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke(cr);
    } else if (icon == "zoomin" || icon == "zoomout" || icon == "magnifier") {
        magnifier(cr, s, icon == "zoomin" ? "+" : icon == "zoomout" ? "-" : "");
    } else if (icon == "trash") {
        roundedRect(cr, -s * 0.26, -s * 0.2, s * 0.52, s * 0.56, s * 0.06);
        outlined(cr, colour("#9fb3c8"), lw);
        // The lid is tilted inside its own save and restore, so the bars drawn afterwards stay
        // upright.
        cairo_save(cr);
        cairo_rotate(cr, -0.25);
        roundedRect(cr, -s * 0.34, -s * 0.34, s * 0.64, s * 0.1, s * 0.04);
        outlined(cr, colour("#c9d6e3"), lw);
        cairo_restore(cr);
        cairo_set_line_width(cr, lw);
        setColour(cr, kInk);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * s * 0.12, -s * 0.1);
            cairo_line_to(cr, i * s * 0.12, s * 0.26);
        }
        cairo_stroke(cr);
    } else if (icon == "size1" || icon == "size2" || icon == "size3") {
        // The dot's radius is 0.1, 0.18 or 0.28 of the icon size; the outline keeps one width for
        // the three.
        const double r = s * (icon == "size1" ? 0.1 : icon == "size2" ? 0.18 : 0.28);
        circle(cr, 0, 0, r);
        outlined(cr, colour("grape"), lw);
    } else if (icon == "close") {
        // Differs from the general case below just in its colour.
        drawIcon(cr, "close", 0, 0, s, colour("cherry"), kInk);
    } else {
        drawIcon(cr, icon, 0, 0, s, colour("sun"), kInk);
    }
    cairo_restore(cr);
}

// Draws a hanging tab for the variant "top" and the wide bottom plate for other values. Both leave
// 2 pixels free at the sides, which is half the width of the outline.
void cbPlate(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const bool top = str(job.draw, "variant", "bottom") == "top";
    const Rgba base = colourOr(job.draw, "colour", "#7a5cd6");
    cairo_new_path(cr);
    if (top) {
        // A ribbon tab hanging from the top edge, rounded at the bottom.
        const double r = W * 0.35;
        cairo_move_to(cr, 2, 0);
        cairo_line_to(cr, W - 2, 0);
        cairo_line_to(cr, W - 2, H - r);
        // With y pointing down, 0 to pi / 2 is the lower right corner and pi / 2 to pi the lower
        // left one. Cairo joins the two arcs with the bottom edge, and closing the path adds the
        // left side.
        cairo_arc(cr, W - r - 2, H - r - 2, r, 0, M_PI / 2);
        cairo_arc(cr, r + 2, H - r - 2, r, M_PI / 2, M_PI);
        cairo_close_path(cr);
    } else {
        // This radius is fixed, unlike the tab's, which follows the width. The two corners need 2
        // * (46 + 2) = 96 pixels of width before they would cross.
        const double r = 46;
        // The path starts and ends on the canvas's lower edge, so the bottom corners are square
        // and the plate sits flush there.
        cairo_move_to(cr, 2, H);
        cairo_line_to(cr, 2, r + 2);
        cairo_arc(cr, r + 2, r + 2, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, W - r - 2, r + 2, r, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, W - 2, H);
        cairo_close_path(cr);
    }
    fillAndOutline(cr, 0, H, lighter(base, 0.3), darker(base, 0.15), darker(base, 0.5), 4);
    // A cream inner band with polka dots, so the controls sit on a light tray.
    cairo_save(cr);
    if (top) {
        roundedRect(cr, 12, 6, W - 24, H - 24, W * 0.25);
    } else {
        roundedRect(cr, 14, 12, W - 28, H - 12, 34);
    }
    setColour(cr, withAlpha(lighter(base, 0.82), 1));
    // The band's path is kept after the fill and used as the clip, so dots near the border are cut
    // off along its curve.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (int i = 0; i < (top ? 8 : 60); ++i) {
        // The tab has 8 dots that alternate between a quarter and three quarters of its width. The
        // plate has two rows of 30: for W = 600, x runs from 24 to 604 in steps of 20, and the
        // clip removes the last one.
        const double x = top ? (i % 2 ? W * 0.75 : W * 0.25) : 24 + (i % 30) * (W / 30);
        const double y = top ? 20 + i * (H / 8) : (i < 30 ? 24 : H - 14);
        circle(cr, x, y, 4);
        setColour(cr, withAlpha(lighter(base, 0.55), 1));
        cairo_fill(cr);
    }
    // The clip has to go before the gloss is drawn: the gloss covers y 5 to 11, and the band
    // starts at 12.
    cairo_restore(cr);
    // Gloss along the top edge.
    if (!top) {
        roundedRect(cr, 40, 5, W - 80, 6, 3);
        setColour(cr, {1, 1, 1, 0.6});
        cairo_fill(cr);
    }
}

// Only the state "glow" changes the look; other values give the plain button. Sizes follow the
// shorter side, so the button stays round and centred on a canvas that is not square.
void cbButton(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string icon = str(job.draw, "icon", "star");
    const bool lit = str(job.draw, "state", "static") == "glow";
    const Rgba base = colourOr(job.draw, "colour", "sky");
    const double s = std::min(W, H);
    // The disc leaves 0.08 s around it. The shadow, moved down by 0.03 s, ends 0.45 s below the
    // centre and stays on the canvas.
    const double r = s * 0.42;
    if (lit) {
        // Painted first so that the light lies behind the button.
        glow(cr, W / 2, H / 2, s * 0.5, {1, 0.95, 0.4, 0.9});
    }
    // Shadow, body, rim.
    circle(cr, W / 2, H / 2 + s * 0.03, r);
    setColour(cr, {0.12, 0.06, 0.25, 0.35});
    cairo_fill(cr);
    circle(cr, W / 2, H / 2, r);
    const Rgba body = lit ? lighter(base, 0.35) : base;
    // The gradient's range is the disc's own top and bottom. A lit button has a paler body and a
    // gold rim half as thick again, 0.06 against 0.04 of s.
    fillAndOutline(cr, H / 2 - r, H / 2 + r, lighter(body, 0.4), darker(body, 0.08),
                   lit ? colour("gold") : darker(base, 0.55), s * (lit ? 0.06 : 0.04));
    // The gloss goes on before the icon, so it brightens the button's upper half without fading
    // the icon's colours.
    circle(cr, W / 2, H / 2 - r * 0.45, r * 0.6);
    setColour(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
    cbToolIcon(cr, icon, W / 2, H / 2, s * 0.62);
    if (lit) {
        for (int i = 0; i < 4; ++i) {
            // The sparkles sit on the diagonals, at 45, 135, 225 and 315 degrees, close to the
            // rim. They come last so that they lie over it.
            const double a = i * M_PI / 2 + M_PI / 4;
            starPath(cr, W / 2 + std::cos(a) * r * 0.98, H / 2 + std::sin(a) * r * 0.98, s * 0.07,
                     s * 0.025, 4, 0);
            setColour(cr, {1, 1, 0.85, 1});
            cairo_fill(cr);
        }
    }
}

// Each variant is a separate picture, with "mask" as the default. An unknown variant paints
// nothing and leaves the canvas as it was.
void cbStripPart(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string variant = str(job.draw, "variant", "mask");
    if (variant == "mask") {
        // The window: opaque where the strip shows, soft at its two ends.
        roundedRect(cr, 0, 0, W, H, H / 2);
        // The alpha rises from 0.2 to 1 over the first 4% of the width and falls again over the
        // last 4%. For W = 500 that is 20 pixels at each end.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0.04, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.96, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (variant == "fill" || variant == "stroke") {
        // A paint blob: the fill is the colour area, the stroke its outline and shine.
        auto blob = [&](double inset) {
            cairo_new_path(cr);
            const double cx = W / 2, cy = H / 2, rr = W / 2 - inset;
            for (int i = 0; i <= 12; ++i) {
                // The points are 30 degrees apart, so a * 3 moves in quarter turns and the radius
                // cycles through 1, 1.06, 1 and 0.94 times rr. With rr = 40 that is 40, 42.4, 40
                // and 37.6, which gives three gentle bulges. The thirteenth point falls on the
                // first. The radius depends on the width alone, so this expects a square canvas.
                const double a = i * 2 * M_PI / 12;
                const double k = rr * (1 + 0.06 * std::sin(a * 3));
                if (i == 0)
                    cairo_move_to(cr, cx + k * std::cos(a), cy + k * std::sin(a));
                else
                    cairo_line_to(cr, cx + k * std::cos(a), cy + k * std::sin(a));
            }
            cairo_close_path(cr);
        };
        // Both variants use the same blob around the same centre, so the two pictures line up when
        // laid over each other.
        if (variant == "fill") {
            blob(1);
            setColour(cr, colour("white"));
            cairo_fill(cr);
        } else {
            blob(3);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 3);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            circle(cr, W * 0.36, H * 0.34, W * 0.09);
            setColour(cr, {1, 1, 1, 0.75});
            cairo_fill(cr);
        }
    } else if (variant == "dot") {
        // A ring with an empty middle. White is stroked 5 wide and gold 2.5 wide over the same
        // path, leaving 1.25 of white on either side. The outer edge is at W / 2 - 0.5, just
        // within the canvas width.
        circle(cr, W / 2, H / 2, W / 2 - 3);
        setColour(cr, colour("white"));
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColour(cr, colour("gold"));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void cbBox(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const Rgba base = colourOr(job.draw, "colour", "#7a5cd6");
    const double r = std::min(W, H) * 0.18;
    // The shadow ends at H - 2 and the body at H - 7, so a strip of 5 pixels shows beneath the
    // box.
    roundedRect(cr, 4, 8, W - 8, H - 10, r);
    setColour(cr, {0.12, 0.06, 0.25, 0.35});
    cairo_fill(cr);
    roundedRect(cr, 3, 3, W - 6, H - 10, r);
    fillAndOutline(cr, 0, H, lighter(base, 0.3), darker(base, 0.1), darker(base, 0.5), 5);
    const bool confirm = str(job.draw, "variant", "") == "confirm";
    // The panel runs from y 14 to H - 18, and the gradient below is given the same two limits so
    // that its full range is used.
    roundedRect(cr, 14, 14, W - 28, H - 32, r * 0.7);
    // The confirmation box is deep enough for yellow words; the size box is light.
    setVerticalGradient(cr, 14, H - 18, lighter(base, confirm ? 0.25 : 0.75),
                        lighter(base, confirm ? 0.05 : 0.6));
    cairo_fill(cr);
    if (confirm) {
        for (int i = 0; i < 6; ++i) {
            // Spreads six stars evenly from x 40 to W - 40; for W = 480 they are 80 apart. Their
            // centres are 8 above the panel's lower edge, which is also their outer size.
            starPath(cr, 40 + i * (W - 80) / 5, H - 26, 8, 3.5, 5, 0);
            setColour(cr, colour(i % 2 ? "sun" : "rose"));
            cairo_fill(cr);
        }
    }
}

// Paints the brush tips in white, with alpha carrying softness and texture. Spreads and radii are
// taken from the width, so the canvas should be square. An unknown variant leaves it empty.
void cbSwatch(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string variant = str(job.draw, "variant", "soft");
    // Seeding from the job's name gives each picture its own scatter and repeats it on the next
    // run. std::hash is not the same in each standard library, so another toolchain may place the
    // dots differently.
    std::uint64_t seed = 0x9E3779B97F4A7C15ull ^ std::hash<std::string>{}(job.name);
    // Holds seed by reference, so each call moves the sequence on. The unsigned arithmetic wraps
    // by design. The result uses the upper bits, as the low bits of such a generator repeat
    // quickly, and runs from 0 to 0.9999 in steps of 0.0001.
    auto rnd = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double((seed >> 33) % 10000) / 10000.0;
    };
    if (variant == "soft") {
        cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, W / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        // Still 0.85 opaque at 55% of the radius, then fading to nothing at the edge. Beyond the
        // last stop cairo keeps using its colour, so the corners stay clear although the whole
        // canvas is painted.
        cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    } else if (variant == "crayon" || variant == "chalk") {
        const int n = variant == "crayon" ? 260 : 160;
        for (int i = 0; i < n; ++i) {
            // The square root spreads the dots evenly over the disc; without it they would crowd
            // the centre. A draw of 0.25 lands at half the radius, and that inner circle holds a
            // quarter of the area. Adding or reordering rnd calls changes the scatter that
            // follows.
            const double a = rnd() * 2 * M_PI, d = std::sqrt(rnd()) * W * 0.45;
            circle(cr, W / 2 + std::cos(a) * d, H / 2 + std::sin(a) * d,
                   variant == "crayon" ? 1.6 : 2.4);
            setColour(cr, {1, 1, 1, 0.5 + 0.5 * rnd()});
            cairo_fill(cr);
        }
    } else if (variant == "spray") {
        // Fewer dots than the crayon or chalk, fully opaque and with radii from 1 to 2, so the
        // gaps between them stay visible.
        for (int i = 0; i < 70; ++i) {
            const double a = rnd() * 2 * M_PI, d = std::sqrt(rnd()) * W * 0.47;
            circle(cr, W / 2 + std::cos(a) * d, H / 2 + std::sin(a) * d, 1 + rnd());
            setColour(cr, colour("white"));
            cairo_fill(cr);
        }
    } else if (variant == "star") {
        starPath(cr, W / 2, H / 2, W * 0.48, W * 0.2, 5, 0);
        setColour(cr, colour("white"));
        cairo_fill(cr);
    } else if (variant == "glitter") {
        starPath(cr, W / 2, H / 2, W * 0.5, W * 0.1, 4, 0);
        setColour(cr, colour("white"));
        cairo_fill(cr);
        // The glow is added after the star and lies over its centre.
        glow(cr, W / 2, H / 2, W * 0.3, {1, 1, 1, 0.8});
    }
}

}  // namespace assetgen::art
