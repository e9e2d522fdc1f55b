// The coloring book's page chooser pictures, page icons and the size popup's previews.
#include <cmath>
#include <string>

#include "tools/assetgen/src/art_coloring.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints the chooser's backdrop, title, frames and icons, and the stroke samples, straight onto a
// canvas through cairo. The painters take their size from the canvas, and those that use their job
// pick a variant, motif or text from job.draw. They share cairo's single current path: shapes are
// added to it, then painted, and cairo_stroke and cairo_fill empty it while the preserve forms
// keep it. The order of calls therefore decides both what a paint step covers and which shape
// hides which.
std::string str(const nlohmann::json& p, const char* key, const char* fallback = "") {
    // The fallback is used only when the key is absent; a key that holds something other than a
    // string makes value() throw.
    return p.value(key, std::string(fallback));
}

const Rgba kInk{0.16, 0.11, 0.30, 1};

// Drops any unfinished path first, so the circle is the whole path afterwards. Motifs that gather
// several circles into one path must use cairo_new_sub_path with cairo_arc instead.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// Strokes whatever path the caller has built and leaves it empty. There is no fill, so lines of
// overlapping shapes all stay visible; unionLine is the one that hides them.
void lineArt(cairo_t* cr, double lw) {
    setColour(cr, {0.1, 0.1, 0.12, 1});
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A crayon lying on its side, tip to the right.
void crayon(cairo_t* cr, double x, double y, double len, double thick, Rgba c) {
    // The tip adds 0.9 of the thickness to the length: a crayon of 130 by 26 is about 153 long in
    // all.
    roundedRect(cr, x, y, len, thick, thick * 0.2);
    fillAndOutline(cr, y, y + thick, lighter(c, 0.25), darker(c, 0.1), darker(c, 0.5), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, x + len, y);
    cairo_line_to(cr, x + len + thick * 0.9, y + thick / 2);
    cairo_line_to(cr, x + len, y + thick);
    cairo_close_path(cr);
    fillAndOutline(cr, y, y + thick, lighter(c, 0.1), darker(c, 0.2), darker(c, 0.5), 2);
    cairo_rectangle(cr, x + len * 0.2, y, len * 0.12, thick);
    setColour(cr, withAlpha(darker(c, 0.3), 0.6));
    cairo_fill(cr);
}

// Overlapping round parts drawn as one shape: a thick outline, then white over its inside.
void unionLine(cairo_t* cr, double lw) {
    // The stroke is centred on the edge, so it is made twice as wide as wanted: with lw 3 it is 6
    // wide, the fill hides the inner 3 and the outer 3 remain. Lines that run inside a
    // neighbouring part vanish the same way. The parts must all turn the same way under the
    // winding rule, or their overlaps would stay unfilled.
    setColour(cr, {0.1, 0.1, 0.12, 1});
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, colour("white"));
    cairo_fill(cr);
}

}  // namespace

// Sky, hills and crayon heights follow the canvas, but clouds, board and splats sit at fixed
// coordinates. The splats on the right reach x 1346 (1300 + 34 + 12), so a narrower canvas cuts
// them off.
void cbPageBackdrop(Canvas& canvas, const PaintJob&) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    setVerticalGradient(cr, 0, H, colour("#8fd3ff"), colour("#d8f1ff"));
    cairo_paint(cr);
    for (int i = 0; i < 5; ++i) cloud(cr, 120 + i * 290, 60 + (i % 2) * 40, 0.9 + 0.1 * (i % 3));
    // Rolling hills and the crayons lying along the bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H * 0.86);
    cairo_curve_to(cr, W * 0.25, H * 0.78, W * 0.5, H * 0.92, W * 0.75, H * 0.82);
    cairo_curve_to(cr, W * 0.88, H * 0.78, W, H * 0.84, W, H * 0.84);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    fillAndOutline(cr, H * 0.78, H, colour("lime"), colour("grass"), darker(colour("grass"), 0.4),
                   3);
    const char* crayons[] = {"cherry", "tangerine", "sun", "grass", "deepsky", "grape", "rose"};
    // Starts run from 60 to 1170 in steps of 185, which leaves about 31 between one tip and the
    // next crayon.
    for (int i = 0; i < 7; ++i)
        crayon(cr, 60 + i * 185, H - 52 + (i % 2) * 10, 130, 26, colour(crayons[i]));
    // The board the page icons lie on.
    roundedRect(cr, 212, 194, 954, 462, 40);
    // This is the board's shadow: the same 954 by 462 shape, 6 to the right and 8 down. It has to
    // be painted before the board, which then leaves only a strip of it showing.
    setColour(cr, {0.12, 0.06, 0.25, 0.3});
    cairo_fill(cr);
    roundedRect(cr, 206, 186, 954, 462, 40);
    fillAndOutline(cr, 186, 648, colour("wood"), darker(colour("wood"), 0.15),
                   darker(colour("wood"), 0.5), 5);
    // The paper is inset by 18 on all four sides, for example 1160 - 1142 on the right, so an even
    // wooden rim stays visible.
    roundedRect(cr, 224, 204, 918, 426, 28);
    setColour(cr, colour("#fff6e2"));
    cairo_fill(cr);
    // Paint splats in the corners.
    const char* splats[] = {"cherry", "sun", "deepsky", "grape"};
    const double sx[] = {70, 1290, 80, 1300}, sy[] = {230, 250, 560, 540};
    for (int i = 0; i < 4; ++i) {
        // Pass 0 draws the middle blob of radius 36; passes 1 to 6 put drops of radius 12 around
        // it at distance 34. With steps of 0.9 radians the drops do not close the ring evenly,
        // which keeps the splat irregular.
        for (int k = 0; k < 7; ++k) {
            const double a = k * 0.9;
            circle(cr, sx[i] + std::cos(a) * (k ? 34 : 0), sy[i] + std::sin(a) * (k ? 34 : 0),
                   k ? 12 : 36);
            setColour(cr, colour(splats[i]));
            cairo_fill(cr);
        }
    }
}

void cbTitle(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    ribbon(cr, W / 2, H / 2, W - 8, H - 12, colour("cherry"), "", 10);
    TextStyle style;
    style.font = "Kinghorn";
    style.size = H * 0.5;
    style.fill = colour("#fdff00");
    style.fill2 = colour("sun");
    style.outline = kInk;
    style.outlineWidth = 4;
    drawTextCentred(cr, str(job.draw, "text", "Pick a Page"), W / 2, H / 2 - 4, W * 0.7, H * 0.7,
                    style);
}

// A variant name other than the three handled here draws nothing and leaves the canvas as it was.
// At equal canvas size the mask starts 6 from the edge and the overlay's ring spans 2 to 14, so
// the ring covers the rim of a masked icon.
void cbFrame(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string variant = str(job.draw, "variant", "selection");
    if (variant == "selection") {
        // The same outline is stroked twice, so it must be built twice. The gold line of 7 lies on
        // the pale one of 14 and leaves 3.5 of glow on either side.
        roundedRect(cr, 8, 8, W - 16, H - 16, 26);
        setColour(cr, {1, 0.9, 0.3, 0.55});
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        roundedRect(cr, 8, 8, W - 16, H - 16, 26);
        setColour(cr, colour("gold"));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            // Odd i is right and i below 2 is top, which gives top left, top right, bottom left,
            // bottom right.
            const double x = i % 2 ? W - 14 : 14, y = i < 2 ? 14 : H - 14;
            starPath(cr, x, y, 14, 5, 5, 0);
            fillAndOutline(cr, y - 14, y + 14, colour("#fff7b0"), colour("sun"), colour("orange"),
                           2);
        }
    } else if (variant == "overlay") {
        // A picture-frame ring whose inner edge covers the icon's border.
        cairo_new_path(cr);
        roundedRect(cr, 2, 2, W - 4, H - 4, 22);
        roundedRect(cr, 14, 15, W - 28, H - 30, 14);
        // Even-odd turns the inner rectangle into a hole; with the winding rule two outlines
        // running the same way would fill it. The rule stays set in the context, so it is put back
        // right after use.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillAndOutline(cr, 0, H, colour("#ffffff"), colour("#e9e4ff"), colour("#7a5cd6"), 3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        roundedRect(cr, 14, 15, W - 28, H - 30, 14);
        setColour(cr, colour("#7a5cd6"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (variant == "mask") {
        roundedRect(cr, 6, 6, W - 12, H - 12, 16);
        setColour(cr, colour("white"));
        cairo_fill(cr);
    }
}

// Motifs are laid out in fractions of the canvas and scale with it, while the line width stays 3.
// A motif name that matches none of the tests gets the rainbow.
void cbPageThumb(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    setColour(cr, colour("white"));
    cairo_paint(cr);
    const std::string motif = str(job.draw, "motif", "dragon");
    const double lw = 3;
    cairo_set_line_width(cr, lw);
    if (motif == "dragon") {
        // A white dragon: only its outline shows, as on an empty coloring page.
        drawDragon(cr, W * 0.5, H * 0.55, H * 0.7, colour("white"), colour("white"));
    } else if (motif == "castle") {
        cairo_new_path(cr);
        cairo_rectangle(cr, W * 0.3, H * 0.4, W * 0.4, H * 0.45);
        cairo_rectangle(cr, W * 0.2, H * 0.25, W * 0.12, H * 0.6);
        cairo_rectangle(cr, W * 0.68, H * 0.25, W * 0.12, H * 0.6);
        lineArt(cr, lw);
        // Each roof reaches 0.08 W to either side of its tower's middle and the tower only 0.06 W,
        // so the eaves overhang by 0.02 W.
        for (double x : {W * 0.26, W * 0.74}) {
            cairo_move_to(cr, x - W * 0.08, H * 0.25);
            cairo_line_to(cr, x, H * 0.08);
            cairo_line_to(cr, x + W * 0.08, H * 0.25);
        }
        lineArt(cr, lw);
        cairo_new_path(cr);
        // With y growing downwards, the arc from pi to 2 pi runs over the top and ends on the
        // right. The right side simply continues from there; the left side needs its own move.
        cairo_arc(cr, W * 0.5, H * 0.72, W * 0.06, M_PI, 2 * M_PI);
        cairo_line_to(cr, W * 0.56, H * 0.85);
        cairo_move_to(cr, W * 0.44, H * 0.72);
        cairo_line_to(cr, W * 0.44, H * 0.85);
        lineArt(cr, lw);
    } else if (motif == "sheep") {
        // The wool is laid down twice. This pass strokes it together with the legs; the second
        // pass rebuilds the same circles for unionLine, whose white fill hides the inner arcs and
        // the leg tops, which start at 0.72 H inside the wool.
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            // Without a new sub-path cairo_arc would draw a straight line from the end of the
            // previous circle.
            cairo_new_sub_path(cr);
            cairo_arc(cr, W * 0.5 + std::cos(a) * W * 0.14, H * 0.5 + std::sin(a) * H * 0.16,
                      H * 0.1, 0, 2 * M_PI);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, W * 0.5, H * 0.5, H * 0.16, 0, 2 * M_PI);
        for (double x : {0.42, 0.5, 0.58}) {
            cairo_move_to(cr, W * x, H * 0.72);
            cairo_line_to(cr, W * x, H * 0.86);
        }
        lineArt(cr, lw);
        cairo_new_path(cr);
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            cairo_new_sub_path(cr);
            cairo_arc(cr, W * 0.5 + std::cos(a) * W * 0.14, H * 0.5 + std::sin(a) * H * 0.16,
                      H * 0.1, 0, 2 * M_PI);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, W * 0.5, H * 0.5, H * 0.16, 0, 2 * M_PI);
        unionLine(cr, lw);
        cairo_new_path(cr);
        cairo_arc(cr, W * 0.72, H * 0.42, H * 0.1, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // White covers the wool behind the head, and the path is kept for the outline that
        // follows.
        cairo_fill_preserve(cr);
        lineArt(cr, lw);
    } else if (motif == "flowers") {
        for (int f = 0; f < 3; ++f) {
            const double cx = W * (0.25 + 0.25 * f), cy = H * (0.4 + 0.08 * (f % 2));
            for (int p = 0; p < 6; ++p) {
                const double a = p * M_PI / 3;
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + std::cos(a) * H * 0.1, cy + std::sin(a) * H * 0.1, H * 0.07, 0,
                          2 * M_PI);
            }
            unionLine(cr, lw);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, H * 0.06, 0, 2 * M_PI);
            // The stem starts at the petals' full reach, 0.1 + 0.07 of H, so it stays out of the
            // bloom.
            cairo_move_to(cr, cx, cy + H * 0.17);
            cairo_line_to(cr, cx, H * 0.9);
            lineArt(cr, lw);
        }
    } else if (motif == "boat") {
        cairo_move_to(cr, W * 0.2, H * 0.62);
        cairo_line_to(cr, W * 0.8, H * 0.62);
        cairo_line_to(cr, W * 0.7, H * 0.8);
        cairo_line_to(cr, W * 0.3, H * 0.8);
        cairo_close_path(cr);
        cairo_move_to(cr, W * 0.5, H * 0.62);
        cairo_line_to(cr, W * 0.5, H * 0.15);
        cairo_line_to(cr, W * 0.72, H * 0.55);
        cairo_close_path(cr);
        // Waves start every 0.25 W and are 0.23 W long; the last one ends at 1.03 W and is cut by
        // the canvas edge.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, W * (0.05 + 0.25 * i), H * 0.9);
            cairo_curve_to(cr, W * (0.12 + 0.25 * i), H * 0.84, W * (0.18 + 0.25 * i), H * 0.96,
                           W * (0.28 + 0.25 * i), H * 0.9);
        }
        lineArt(cr, lw);
    } else {  // rainbow
        for (int i = 0; i < 4; ++i) {
            // Keeps the foot of one arch from being joined to the start of the next.
            cairo_new_sub_path(cr);
            cairo_arc(cr, W * 0.5, H * 0.85, H * (0.7 - 0.1 * i), M_PI, 2 * M_PI);
        }
        lineArt(cr, lw);
        cairo_new_path(cr);
        cairo_arc(cr, W * 0.18, H * 0.25, H * 0.1, 0, 2 * M_PI);
        lineArt(cr, lw);
    }
    // A soft edge line around the page.
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, 8);
    setColour(cr, colour("#c9c3e6"));
    // Half of this width equals the inset of 1.5, so the line's outer side falls exactly on the
    // canvas edge.
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void cbSizePreview(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string variant = str(job.draw, "variant", "soft");
    const double k = job.draw.value("size", 1.0);  // 0.5, 1 or 1.5 of the full picture
    const bool selected = job.draw.value("selected", false);
    const Rgba c = selected ? colour("cherry") : colour("#5b4a8a");
    // Sizes 0.5, 1 and 1.5 give radii of 0.15, 0.3 and 0.45 W, all within the selection glow's
    // 0.48 W.
    const double r = W * 0.3 * k;
    if (selected) glow(cr, W / 2, H / 2, W * 0.48, {1, 0.95, 0.4, 0.9});
    // Seeding from the variant name gives all sizes and both selection states the same scatter,
    // only scaled. The hash depends on the standard library, so another one may place the dots
    // differently.
    std::uint64_t seed = std::hash<std::string>{}(variant);
    auto rnd = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits are taken because the low bits of such a generator repeat quickly. The
        // result runs from 0 to 0.9999.
        return double((seed >> 33) % 10000) / 10000.0;
    };
    if (variant == "soft") {
        cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, r);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        circle(cr, W / 2, H / 2, r);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (variant == "fill") {
        circle(cr, W / 2, H / 2, r * 0.85);
        setColour(cr, c);
        cairo_fill(cr);
    } else {
        // Any name other than soft, fill and hard ends up here with 50 small dots, every third of
        // them gold.
        const int n = variant == "hard" ? 90 : 50;
        for (int i = 0; i < n; ++i) {
            // The square root spreads dots evenly over the area: a quarter of them fall within
            // half the radius. Without it they would crowd the middle.
            const double a = rnd() * 2 * M_PI, d = std::sqrt(rnd()) * r;
            // The dot scale stops shrinking at 0.6, so at size 0.5 a hard dot has radius 1.08 and
            // not 0.9.
            circle(cr, W / 2 + std::cos(a) * d, H / 2 + std::sin(a) * d,
                   (variant == "hard" ? 1.8 : 1.2) * std::max(0.6, k));
            setColour(cr, variant == "hard" ? c : (i % 3 ? c : colour("gold")));
            cairo_fill(cr);
        }
    }
}

}  // namespace assetgen::art
