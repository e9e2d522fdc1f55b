/*
 * Draws the storybook's page pictures and navigation buttons as cairo shapes and saves them as
 * JPEG and PNG. A recipe string is split at semicolons, parseStep sorts each part into a kind,
 * numbers and flags, and drawStep calls the drawing function for that kind. Steps paint in recipe
 * order on one shared context, so later ones cover earlier ones. The context also carries colour,
 * line width, line cap and unfinished path from call to call, so a path must be painted before the
 * next shape begins. Finished bytes go through writeFile, which renames a temporary file.
 */
#include "tools/storygen/pictures.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/png_codec.h"

namespace storygen {

namespace {

constexpr double kPi = std::numbers::pi;

struct Rgb {
    double r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xff8000 gives 1, 128/255 (about 0.502) and 0.
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
// Paints nothing itself; the colour holds for the fills and strokes that follow until the source
// is changed again.
void set(cairo_t* cr, unsigned v, double a = 1) {
    Rgb c = hex(v);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}
// Uses up the current path. The fill keeps the path so that the stroke can follow it, and the
// stroke comes second so that its inner half lies on top of the fill. At width 4 the outline
// reaches 2 units beyond the shape.
void fillStroke(cairo_t* cr, unsigned fill, unsigned line, double width) {
    set(cr, fill);
    cairo_fill_preserve(cr);
    set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}
// Adds an ellipse to the path by drawing a unit circle in scaled space. The path is not part of
// what cairo_save keeps, so it outlives the restore, and a later stroke has an even width because
// the scale is gone by then. Both radii must be non-zero, as a zero scale puts the context into an
// error state.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}
// Extends the path without painting, so several circles can share one fill. They run in the same
// direction, so under cairo's default winding rule overlapping ones merge instead of cutting
// holes. Without the new sub-path a line would join the circle to the previous point.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// ---- scenery ----

void sky(cairo_t* cr, const std::string& kind) {
    struct Stops {
        unsigned top, mid, low;
    };
    static const std::map<std::string, Stops> kSkies = {
        {"day", {0x5fb4ec, 0x9fd6f5, 0xe2f4ff}},
        {"dawn", {0x8fb0e6, 0xf6b7a6, 0xfde6c0}},
        {"sunset", {0x5a4c96, 0xf08a5d, 0xffd27a}},
        {"night", {0x0b1533, 0x1c2d5e, 0x34508a}},
    };
    auto it = kSkies.find(kind);
    // An unknown name stops the picture with an error rather than leaving the background
    // unpainted.
    if (it == kSkies.end()) throw std::runtime_error("unknown sky " + kind);
    // The gradient ends at three quarters of the page height; below that cairo carries the last
    // colour on. The paint covers the whole page, so a sky step has to come before the things
    // meant to be seen on it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kPageHeight * 0.75);
    Rgb a = hex(it->second.top), b = hex(it->second.mid), c = hex(it->second.low);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The page arrows sit in the top corners of the visible band (x 0-330 and 1036-1366 with
// every screen shape): the sun and the moon keep to the sky between them.
double skyX(double x) {
    // An x of 200 becomes 420 and 1200 becomes 946; values in between pass unchanged.
    return std::clamp(x, 420.0, 946.0);
}

void sun(cairo_t* cr, double x, double y) {
    x = skyX(x);
    // Twelve rays, 30 degrees apart, form one path and share one stroke. They start at radius 75
    // and their round caps reach in to 70, clear of the disc, whose outline ends at 64.5.
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(cr, x + std::cos(a) * 75, y + std::sin(a) * 75);
        cairo_line_to(cr, x + std::cos(a) * 105, y + std::sin(a) * 105);
    }
    set(cr, 0xffd23f);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, x, y, 62);
    fillStroke(cr, 0xffe066, 0xf4b400, 5);
}

void moon(cairo_t* cr, double x, double y) {
    x = skyX(x);
    circle(cr, x, y, 60);
    fillStroke(cr, 0xfff6c8, 0xe8d98a, 4);
    set(cr, 0xe8d98a);
    circle(cr, x - 18, y - 10, 10);
    circle(cr, x + 15, y + 20, 7);
    cairo_fill(cr);
}

void stars(cairo_t* cr) {
    // The fixed start value puts the same 70 stars in the same places on each run. The lowest bits
    // of this kind of generator repeat after a few steps, so the shift by 8 drops them. Stars stay
    // above y 380, and their radii cycle through 1.5, 2.5 and 3.5.
    std::uint32_t s = 7;
    for (int i = 0; i < 70; ++i) {
        s = s * 1103515245u + 12345u;
        double x = (s >> 8) % kPageWidth;
        s = s * 1103515245u + 12345u;
        double y = (s >> 8) % 380;
        double r = 1.5 + (i % 3);
        set(cr, 0xfffbe0, 0.9);
        circle(cr, x, y, r);
        cairo_fill(cr);
    }
}

void cloud(cairo_t* cr, double x, double y, double s) {
    set(cr, 0xffffff, 0.92);
    // Puffs and base form a single path with a single fill. The white is slightly transparent, so
    // separate fills would show brighter patches where the shapes overlap. The point (x, y) is the
    // centre of the left puff.
    circle(cr, x, y, 40 * s);
    circle(cr, x + 45 * s, y - 20 * s, 50 * s);
    circle(cr, x + 95 * s, y, 42 * s);
    ellipse(cr, x + 48 * s, y + 18 * s, 90 * s, 28 * s);
    cairo_fill(cr);
}

void clouds(cairo_t* cr) {
    cloud(cr, 120, 150, 0.9);
    cloud(cr, 560, 90, 0.7);
    cloud(cr, 930, 170, 1.0);
}

void mountains(cairo_t* cr) {
    // Each row holds the middle x, the y of the summit and half the width at the foot, which lies
    // at y 560.
    const double peaks[][3] = {
        {120, 170, 260}, {420, 110, 300}, {760, 150, 280}, {1060, 90, 320}, {1320, 160, 260}};
    for (const auto& p : peaks) {
        cairo_move_to(cr, p[0] - p[2], 560);
        cairo_line_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[0] + p[2], 560);
        cairo_close_path(cr);
        set(cr, 0x8a87b8);
        cairo_fill(cr);
        // The snow's outer corners lie exactly on the slopes because the same 0.28 is taken of
        // half the width and of the height. For the first peak that is x 120 - 72.8 = 47.2 and y
        // 170 + 109.2 = 279.2. The last two points, at 0.22 and 0.3 of the height, make the hem
        // jagged.
        cairo_move_to(cr, p[0] - p[2] * 0.28, p[1] + (560 - p[1]) * 0.28);
        cairo_line_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[0] + p[2] * 0.28, p[1] + (560 - p[1]) * 0.28);
        cairo_line_to(cr, p[0] + p[2] * 0.1, p[1] + (560 - p[1]) * 0.22);
        cairo_line_to(cr, p[0] - p[2] * 0.05, p[1] + (560 - p[1]) * 0.3);
        cairo_close_path(cr);
        set(cr, 0xf4f6ff);
        cairo_fill(cr);
    }
}

void ice(cairo_t* cr) {
    const double peaks[][3] = {
        {0, 140, 300}, {330, 60, 330}, {700, 120, 300}, {1020, 50, 340}, {1366, 130, 300}};
    for (const auto& p : peaks) {
        cairo_move_to(cr, p[0] - p[2], 768);
        cairo_line_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[0] + p[2], 768);
        cairo_close_path(cr);
        // Gradient coordinates are absolute, so each peak needs its own pattern, running from its
        // left foot to its right foot.
        cairo_pattern_t* g = cairo_pattern_create_linear(p[0] - p[2], 0, p[0] + p[2], 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.80, 0.90, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.98, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.78, 0.95);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this gives up just the one taken
        // at creation.
        cairo_pattern_destroy(g);
        set(cr, 0x7fa6d6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    set(cr, 0xe9f3ff);
    // The icy floor is painted after the peaks and hides their feet from y 600 down.
    cairo_rectangle(cr, 0, 600, kPageWidth, 168);
    cairo_fill(cr);
}

void cliffs(cairo_t* cr) {
    cairo_move_to(cr, 0, 500);
    const double tops[] = {470, 430, 480, 440, 500, 450, 470, 420, 460};
    // The nine points run from x 80 to 1360; the lines after the loop carry the edge on to 1366
    // and then round the bottom corners.
    for (int i = 0; i < 9; ++i) cairo_line_to(cr, 80 + i * 160, tops[i]);
    cairo_line_to(cr, 1366, 480);
    cairo_line_to(cr, 1366, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    fillStroke(cr, 0x9a8672, 0x5a4a3a, 5);
    set(cr, 0x7d6b58);
    for (int i = 0; i < 12; ++i) ellipse(cr, 60 + i * 115, 540 + (i % 3) * 30, 40, 14);
    cairo_fill(cr);
}

void spikes(cairo_t* cr, double offset) {
    for (double x = offset + 20; x < kPageWidth; x += 70) {
        // The length comes from x, so it varies but is the same on each run: x 20 gives 146 mod 70
        // = 6 and a length of 66, while x 90 gives 657 mod 70 = 27 and a length of 87.
        double len = 60 + std::fmod(x * 7.3, 70);
        cairo_move_to(cr, x - 22, 0);
        cairo_line_to(cr, x, len);
        cairo_line_to(cr, x + 22, 0);
        cairo_close_path(cr);
        fillStroke(cr, 0xcfe6ff, 0x6f95c8, 3);
    }
}

void hills(cairo_t* cr) {
    // The far, lighter ridge goes first so that the near one, drawn from y 540, covers its lower
    // part.
    cairo_move_to(cr, 0, 470);
    cairo_curve_to(cr, 250, 360, 450, 380, 700, 450);
    cairo_curve_to(cr, 900, 500, 1100, 360, 1366, 420);
    cairo_line_to(cr, 1366, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    set(cr, 0x7cc36b);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 540);
    cairo_curve_to(cr, 300, 470, 600, 520, 850, 500);
    cairo_curve_to(cr, 1050, 485, 1200, 520, 1366, 500);
    cairo_line_to(cr, 1366, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    set(cr, 0x5fae55);
    cairo_fill(cr);
}

void meadow(cairo_t* cr) {
    cairo_rectangle(cr, 0, 560, kPageWidth, 208);
    set(cr, 0x6cbf5a);
    cairo_fill(cr);
    const unsigned colours[] = {0xffffff, 0xffd93d, 0xff8fb1, 0xb48cff};
    for (int i = 0; i < 40; ++i) {
        // Columns are 34 apart with a shift of 0, 9 or 18, and the height jumps about within 40
        // units: flower 1 stands at y 612 and flower 2 at 609. No random numbers are involved, so
        // the meadow does not change between runs.
        double x = 20 + i * 34 + (i % 3) * 9;
        double y = 575 + (i * 37) % 40;
        set(cr, colours[i % 4]);
        // 1.2566 is a fifth of a full turn in radians, so five petals spread evenly on a circle of
        // radius 5.
        for (int k = 0; k < 5; ++k)
            circle(cr, x + 5 * std::cos(k * 1.2566), y + 5 * std::sin(k * 1.2566), 3.5);
        cairo_fill(cr);
        set(cr, 0xffb000);
        circle(cr, x, y, 2.5);
        cairo_fill(cr);
    }
}

void sea(cairo_t* cr) {
    cairo_rectangle(cr, 0, 440, kPageWidth, 328);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 440, 0, 768);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.60, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.30, 0.62);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    set(cr, 0xdff3ff, 0.8);
    cairo_set_line_width(cr, 4);
    for (int row = 0; row < 6; ++row) {
        double y = 470 + row * 45;
        // A wave is 60 wide with a gap of 60 after it. Odd rows start 60 further right, so their
        // crests sit below the gaps of the row above.
        for (double x = (row % 2) * 60; x < kPageWidth; x += 120) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 20, y - 12, x + 40, y - 12, x + 60, y);
        }
    }
    cairo_stroke(cr);
}

// x is the middle of the trunk and base the ground line. The factor s scales the shapes but not
// the outlines, which stay 3 and 4 units wide at any size.
void tree(cairo_t* cr, double x, double base, double s, unsigned leaf = 0x3d9a48) {
    cairo_rectangle(cr, x - 14 * s, base - 120 * s, 28 * s, 120 * s);
    fillStroke(cr, 0x8b5a2b, 0x5e3b1a, 3);
    // The crown reaches down to 100 * s above the ground, so it hides the top of the trunk, which
    // ends at 120 * s. The three circles are outlined separately, and the arcs inside the crown
    // read as clumps of leaves.
    circle(cr, x, base - 170 * s, 70 * s);
    circle(cr, x - 55 * s, base - 130 * s, 50 * s);
    circle(cr, x + 55 * s, base - 130 * s, 50 * s);
    fillStroke(cr, leaf, 0x23612b, 4);
}

void forest(cairo_t* cr) {
    cairo_rectangle(cr, 0, 520, kPageWidth, 248);
    set(cr, 0x3f7a3a);
    cairo_fill(cr);
    // The larger, darker row is painted first, so the second row, whose ground line is 80 units
    // lower, stands in front of it.
    for (int i = 0; i < 9; ++i) tree(cr, 60 + i * 160, 560, 1.4, 0x2f6e37);
    for (int i = 0; i < 8; ++i) tree(cr, 140 + i * 165, 640, 1.1, 0x3d8a44);
    set(cr, 0x000000, 0.18);
    // This veil of 18% black darkens the whole page, including what earlier steps drew. Figures
    // that should stay bright have to follow the forest in the recipe.
    cairo_paint(cr);
}

void house(cairo_t* cr, double x, double base, unsigned wall, unsigned roof) {
    cairo_rectangle(cr, x - 70, base - 110, 140, 110);
    fillStroke(cr, wall, 0x6b4b2a, 4);
    // The chimney is painted before the roof, which then hides its lower end along the slope.
    cairo_rectangle(cr, x + 25, base - 190, 24, 60);
    fillStroke(cr, 0xa0522d, 0x5e3b1a, 3);
    cairo_move_to(cr, x - 90, base - 110);
    cairo_line_to(cr, x, base - 180);
    cairo_line_to(cr, x + 90, base - 110);
    cairo_close_path(cr);
    fillStroke(cr, roof, 0x5e2a1a, 4);
    cairo_rectangle(cr, x - 50, base - 85, 34, 30);
    cairo_rectangle(cr, x + 16, base - 85, 34, 30);
    fillStroke(cr, 0xfff3a0, 0x6b4b2a, 3);
    cairo_rectangle(cr, x - 15, base - 50, 30, 50);
    fillStroke(cr, 0x9c5b2e, 0x5e3b1a, 3);
}

void village(cairo_t* cr) {
    cairo_rectangle(cr, 0, 560, kPageWidth, 208);
    set(cr, 0x8bc46f);
    cairo_fill(cr);
    const unsigned walls[] = {0xfbe3b8, 0xf7c9c9, 0xd9ecff, 0xfff1c1};
    const unsigned roofs[] = {0xd9534f, 0x3b7dd8, 0xe07b39, 0x8e5bb5};
    for (int i = 0; i < 7; ++i)
        house(cr, 100 + i * 195, 580 + (i % 2) * 25, walls[i % 4], roofs[i % 4]);
}

void castle(cairo_t* cr, double x, double base, double s) {
    // The middle tower's flag stands 520 units above the base: keep it inside the page.
    constexpr double kHeight = 520, kTopMargin = 24;
    // With base 600 the limit is (600 - 24) / 520, about 1.108: a scale of 1.5 is cut to that and
    // a scale of 1 is kept. base must be greater than 24, or the scale would be zero or negative.
    s = std::min(s, (base - kTopMargin) / kHeight);
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_scale(cr, s, s);
    // Works in the castle's own space, where the ground is y 0 and up is negative. The roof adds
    // 110 to the tower height h and the flagpole another 50. Outlines are set in this scaled
    // space, so they grow and shrink with the castle.
    auto tower = [&](double tx, double h, unsigned roof) {
        cairo_rectangle(cr, tx - 45, -h, 90, h);
        fillStroke(cr, 0xc9c4d6, 0x6e6880, 4);
        cairo_move_to(cr, tx - 58, -h);
        cairo_line_to(cr, tx, -h - 110);
        cairo_line_to(cr, tx + 58, -h);
        cairo_close_path(cr);
        fillStroke(cr, roof, 0x5a2a3a, 4);
        cairo_move_to(cr, tx, -h - 110);
        cairo_line_to(cr, tx, -h - 160);
        set(cr, 0x5a4a3a);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_move_to(cr, tx, -h - 160);
        cairo_line_to(cr, tx + 45, -h - 145);
        cairo_line_to(cr, tx, -h - 130);
        cairo_close_path(cr);
        set(cr, 0xffd23f);
        cairo_fill(cr);
        cairo_rectangle(cr, tx - 12, -h + 40, 24, 40);
        set(cr, 0x3a3350);
        cairo_fill(cr);
    };
    cairo_rectangle(cr, -200, -210, 400, 210);
    fillStroke(cr, 0xd8d3e4, 0x6e6880, 4);
    // Eight battlements, 32 wide and 52 apart, run from -200 to 196. Each reaches 2 units below
    // the top of the wall, so no gap shows between them.
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, -200 + i * 52, -236, 32, 28);
    }
    fillStroke(cr, 0xd8d3e4, 0x6e6880, 4);
    // The order gives the depth: the side towers cover the ends of the wall, the taller middle
    // tower covers its centre, and the gate below is painted over that tower's foot.
    tower(-200, 300, 0xd9534f);
    tower(200, 300, 0x3b7dd8);
    tower(0, 360, 0x8e5bb5);
    cairo_move_to(cr, -55, 0);
    cairo_line_to(cr, -55, -90);
    // With y pointing down, the arc from pi to 2 pi passes over the top from left to right, so it
    // joins the two door posts as a round arch.
    cairo_arc(cr, 0, -90, 55, kPi, 2 * kPi);
    cairo_line_to(cr, 55, 0);
    cairo_close_path(cr);
    fillStroke(cr, 0x7a4a2a, 0x4a2a1a, 4);
    cairo_restore(cr);
}

void cave(cairo_t* cr, double x, double y, double s) {
    ellipse(cr, x, y + 40 * s, 200 * s, 130 * s);
    fillStroke(cr, 0x9b8a78, 0x5a4a3a, 4);
    // The dark mouth is a doorway shape 180 * s wide: straight sides up to y + 40 * s, then a half
    // circle of radius 90 * s. It is painted over the rock, so the rock's outline is broken where
    // the mouth crosses it.
    cairo_move_to(cr, x - 90 * s, y + 120 * s);
    cairo_line_to(cr, x - 90 * s, y + 40 * s);
    cairo_arc(cr, x, y + 40 * s, 90 * s, kPi, 2 * kPi);
    cairo_line_to(cr, x + 90 * s, y + 120 * s);
    cairo_close_path(cr);
    set(cr, 0x3a2f2a);
    cairo_fill(cr);
}

void pond(cairo_t* cr, double x, double y) {
    ellipse(cr, x, y, 190, 45);
    fillStroke(cr, 0x4aa3df, 0x2b6fa3, 4);
    for (int i = 0; i < 2; ++i) {
        // Two ducks, at x - 60 and x + 50, both with the bill to the right. Each is finished
        // before the next begins, as body, head and bill use separate colours and paths.
        double dx = x - 60 + i * 110;
        ellipse(cr, dx, y - 5, 24, 14);
        fillStroke(cr, 0xffe14d, 0xb38f00, 2);
        circle(cr, dx + 18, y - 22, 11);
        fillStroke(cr, 0xffe14d, 0xb38f00, 2);
        cairo_move_to(cr, dx + 27, y - 24);
        cairo_line_to(cr, dx + 40, y - 20);
        cairo_line_to(cr, dx + 27, y - 16);
        set(cr, 0xff8c1a);
        cairo_fill(cr);
    }
}

void haystack(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 150, y + 60);
    cairo_curve_to(cr, x - 150, y - 80, x + 150, y - 80, x + 150, y + 60);
    cairo_close_path(cr);
    fillStroke(cr, 0xf2cf5b, 0xb8912a, 4);
    set(cr, 0xb8912a);
    cairo_set_line_width(cr, 2);
    // The straws stand 24 apart at the foot and 18 apart at the top, so the eleven lines lean in
    // towards the middle like the stack itself.
    for (int i = -5; i <= 5; ++i) {
        cairo_move_to(cr, x + i * 24, y + 55);
        cairo_line_to(cr, x + i * 18, y - 10);
    }
    cairo_stroke(cr);
}

void pillar(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 40, y + 250);
    cairo_line_to(cr, x - 40, y - 60);
    cairo_line_to(cr, x - 10, y - 20);
    cairo_line_to(cr, x + 15, y - 80);
    cairo_line_to(cr, x + 40, y - 40);
    cairo_line_to(cr, x + 40, y + 250);
    cairo_close_path(cr);
    fillStroke(cr, 0xd8d0c0, 0x7a705e, 4);
    set(cr, 0xa89c84);
    // Six bits of rubble lead away to the right, with radii falling from 10 to 5. The radius is 10
    // - i, so a longer loop has to stop before i reaches 10.
    for (int i = 0; i < 6; ++i) {
        circle(cr, x + 70 + i * 18, y - 70 - (i % 3) * 25, 10 - i);
    }
    cairo_fill(cr);
}

void statue(cairo_t* cr, double x, double base) {
    cairo_rectangle(cr, x - 70, base - 80, 140, 80);
    fillStroke(cr, 0xbdb6a8, 0x6f6758, 4);
    ellipse(cr, x, base - 150, 40, 75);
    fillStroke(cr, 0xcfc8ba, 0x6f6758, 4);
    circle(cr, x, base - 250, 32);
    fillStroke(cr, 0xcfc8ba, 0x6f6758, 4);
}

void boulder(cairo_t* cr, double x, double y, double s) {
    // The three curves begin and end at this same left-hand point, so the outline closes without a
    // straight edge.
    cairo_move_to(cr, x - 90 * s, y + 40 * s);
    cairo_curve_to(cr, x - 110 * s, y - 60 * s, x - 20 * s, y - 100 * s, x + 40 * s, y - 80 * s);
    cairo_curve_to(cr, x + 110 * s, y - 60 * s, x + 110 * s, y + 50 * s, x + 50 * s, y + 80 * s);
    cairo_curve_to(cr, x, y + 100 * s, x - 70 * s, y + 90 * s, x - 90 * s, y + 40 * s);
    cairo_close_path(cr);
    fillStroke(cr, 0x8d8a86, 0x4f4c48, 5);
    set(cr, 0x6f6c68);
    circle(cr, x - 30 * s, y - 20 * s, 14 * s);
    circle(cr, x + 35 * s, y + 20 * s, 10 * s);
    circle(cr, x + 10 * s, y - 50 * s, 8 * s);
    cairo_fill(cr);
}

void boat(cairo_t* cr, double x, double y) {
    // y is the top edge of the hull: the hull hangs 50 units below it and the mast rises 150 above
    // it.
    cairo_move_to(cr, x - 110, y);
    cairo_line_to(cr, x + 110, y);
    cairo_line_to(cr, x + 75, y + 50);
    cairo_line_to(cr, x - 75, y + 50);
    cairo_close_path(cr);
    fillStroke(cr, 0xb5651d, 0x6b3a10, 4);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 150);
    set(cr, 0x6b3a10);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 6, y - 145);
    cairo_line_to(cr, x + 95, y - 20);
    cairo_line_to(cr, x + 6, y - 20);
    cairo_close_path(cr);
    fillStroke(cr, 0xffffff, 0x9aa5b1, 3);
    cairo_move_to(cr, x - 6, y - 120);
    cairo_line_to(cr, x - 70, y - 20);
    cairo_line_to(cr, x - 6, y - 20);
    cairo_close_path(cr);
    fillStroke(cr, 0xff6b6b, 0xb03a3a, 3);
}

void shark(cairo_t* cr, double x, double y, bool left) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The shapes below face right, with the nose at x 120. A negative x scale mirrors them about
    // the shark's own centre, because the translation has already been applied.
    if (left) cairo_scale(cr, -1, 1);
    cairo_move_to(cr, -110, 0);
    cairo_curve_to(cr, -60, -40, 60, -45, 120, -5);
    cairo_curve_to(cr, 60, 20, -60, 20, -110, 0);
    cairo_close_path(cr);
    fillStroke(cr, 0x8796a8, 0x4a5868, 4);
    cairo_move_to(cr, -20, -32);
    cairo_line_to(cr, 10, -100);
    cairo_line_to(cr, 40, -36);
    cairo_close_path(cr);
    fillStroke(cr, 0x8796a8, 0x4a5868, 4);
    circle(cr, 85, -12, 5);
    set(cr, 0x111111);
    cairo_fill(cr);
    cairo_restore(cr);
}

void smoke(cairo_t* cr, double x, double y, double s) {
    set(cr, 0x9a9a9a, 0.75);
    // One path and one fill, as with the clouds, so the transparent puffs do not darken where they
    // overlap.
    circle(cr, x, y, 50 * s);
    circle(cr, x + 50 * s, y - 25 * s, 45 * s);
    circle(cr, x + 40 * s, y + 30 * s, 40 * s);
    circle(cr, x - 40 * s, y + 20 * s, 38 * s);
    cairo_fill(cr);
}

// ---- figures ----

void sheep(cairo_t* cr, double x, double y, double s) {
    // Legs first, so the wool hides their tops.
    set(cr, 0x3a3340);
    // x is the middle of the body, and the legs end 38 * s below y; callers place the animal on
    // the ground with that in mind.
    for (double lx : {-26.0, -10.0, 14.0, 30.0}) {
        cairo_rectangle(cr, x + lx * s - 4 * s, y + 8 * s, 8 * s, 30 * s);
    }
    cairo_fill(cr);
    // The fleece: a ring of puffs round an oval, one outline round the whole cloud.
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * kPi / 10;
        // Each puff opens its own sub-path; otherwise lines between the puffs would be drawn by
        // the stroke below.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 34 * s * std::cos(a), y - 4 * s + 20 * s * std::sin(a), 15 * s, 0,
                  2 * kPi);
    }
    cairo_new_sub_path(cr);
    // This oval fills the opening that the ring of puffs leaves in the middle. The restore comes
    // before the stroke, so the line is not squashed along with it.
    cairo_save(cr);
    cairo_translate(cr, x, y - 4 * s);
    cairo_scale(cr, 36 * s, 22 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    set(cr, 0x8a8398);
    // Here the stroke goes before the fill, the reverse of fillStroke. The white fill then covers
    // the arcs inside the wool and the inner half of the line, which leaves a rim 2.5 * s wide
    // round the whole cloud.
    cairo_set_line_width(cr, 5 * s);
    cairo_stroke_preserve(cr);
    set(cr, 0xffffff);
    cairo_fill(cr);
    set(cr, 0xf1eef6);
    ellipse(cr, x - 4 * s, y + 6 * s, 28 * s, 10 * s);
    cairo_fill(cr);
    // Head with ears, eyes and a little smile.
    const double hx = x + 46 * s, hy = y - 12 * s;
    // The ears go before the head so that the head covers their inner ends.
    for (int side : {-1, 1}) {
        ellipse(cr, hx + side * 15 * s, hy - 10 * s, 9 * s, 5 * s);
        fillStroke(cr, 0x4a4254, 0x2a2430, 2 * s);
    }
    ellipse(cr, hx, hy, 15 * s, 18 * s);
    fillStroke(cr, 0x4a4254, 0x2a2430, 2.5 * s);
    circle(cr, hx, hy - 16 * s, 9 * s);
    set(cr, 0xffffff);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        circle(cr, hx + side * 6 * s, hy - 2 * s, 3.4 * s);
        set(cr, 0xffffff);
        cairo_fill(cr);
        circle(cr, hx + side * 6 * s, hy - 2 * s, 1.6 * s);
        set(cr, 0x1a1a1a);
        cairo_fill(cr);
    }
    // Angles grow clockwise on the page because y points down, so 0.15 to 0.85 pi is the lower
    // part of the circle: a smile.
    cairo_arc(cr, hx, hy + 6 * s, 5 * s, 0.15 * kPi, 0.85 * kPi);
    set(cr, 0xffb3c6);
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
}

void flock(cairo_t* cr, double x, double y, int n) {
    // Rows of at most four, the back row higher, smaller and shifted half a place, so every
    // sheep stands on its own patch of grass.
    for (int i = 0; i < n; ++i) {
        // Sheep 5 is in row 1, column 1: it stands at x + 118 - 58 = x + 60 and y - 52 + 8 = y -
        // 44, at scale 0.7. The scale falls by 0.1 a row and reaches zero in row 8, so n must not
        // exceed 32.
        const int row = i / 4, col = i % 4;
        const double s = 0.8 - 0.1 * row;
        sheep(cr, x + col * 118 - row * 58, y - row * 52 + (col % 2) * 8, s);
    }
}

// base is the ground line, and the hair ends 167 units above it. There is no size parameter: a
// caller that wants a smaller figure scales the context first, as crowd() does.
void person(cairo_t* cr, double x, double base, unsigned robe, unsigned hair, bool armsUp = false,
            unsigned skin = 0xf5cfa8) {
    // Feet and legs.
    set(cr, 0x4a3a30);
    for (int side : {-1, 1}) {
        ellipse(cr, x + side * 14, base - 6, 13, 7);
        cairo_fill(cr);
    }
    // Arms behind the body.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x + side * 26, base - 95);
        if (armsUp)
            cairo_line_to(cr, x + side * 48, base - 150);
        else
            cairo_line_to(cr, x + side * 44, base - 45);
        set(cr, 0x3a2a2a);
        cairo_set_line_width(cr, 18);
        // The same line is stroked twice, 18 wide in a dark tone and then 13 wide in the robe's
        // colour, which leaves an edge of 2.5 on each side. The path has to be preserved for the
        // second stroke.
        cairo_stroke_preserve(cr);
        set(cr, robe);
        cairo_set_line_width(cr, 13);
        cairo_stroke(cr);
        circle(cr, armsUp ? x + side * 48 : x + side * 44, armsUp ? base - 152 : base - 42, 8);
        fillStroke(cr, skin, 0x8a5a3a, 2);
    }
    // A tunic, wider at the hem, with rounded shoulders and a belt.
    cairo_move_to(cr, x - 38, base - 10);
    cairo_curve_to(cr, x - 36, base - 60, x - 34, base - 95, x - 22, base - 108);
    cairo_curve_to(cr, x - 8, base - 114, x + 8, base - 114, x + 22, base - 108);
    cairo_curve_to(cr, x + 34, base - 95, x + 36, base - 60, x + 38, base - 10);
    cairo_close_path(cr);
    fillStroke(cr, robe, 0x3a2a2a, 3);
    cairo_rectangle(cr, x - 35, base - 62, 70, 9);
    set(cr, 0x6a4a2a);
    cairo_fill(cr);
    // Head, hair, eyes, cheeks and a smile.
    circle(cr, x, base - 136, 26);
    fillStroke(cr, skin, 0x8a5a3a, 3);
    // The arc covers the top of the head, from just above the left end of the middle line to just
    // above the right end. Closing it draws a straight fringe across the forehead.
    cairo_arc(cr, x, base - 140, 27, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    fillStroke(cr, hair, 0x3a2a2a, 2);
    set(cr, 0x222222);
    circle(cr, x - 9, base - 136, 3.2);
    circle(cr, x + 9, base - 136, 3.2);
    cairo_fill(cr);
    set(cr, 0xff9aa8, 0.6);
    circle(cr, x - 16, base - 126, 5);
    circle(cr, x + 16, base - 126, 5);
    cairo_fill(cr);
    cairo_arc(cr, x, base - 128, 10, 0.2 * kPi, 0.8 * kPi);
    set(cr, 0x5a2a2a);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// (x, y) lies between the spikes and the foot: the middle spike rises 40 * s above it and the band
// ends 30 * s below. The size is multiplied into each coordinate, not set on the context, so the
// outline needs its own factor of s.
void crown(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - 50 * s, y + 30 * s);
    cairo_line_to(cr, x - 55 * s, y - 25 * s);
    cairo_line_to(cr, x - 25 * s, y + 2 * s);
    cairo_line_to(cr, x, y - 40 * s);
    cairo_line_to(cr, x + 25 * s, y + 2 * s);
    cairo_line_to(cr, x + 55 * s, y - 25 * s);
    cairo_line_to(cr, x + 50 * s, y + 30 * s);
    cairo_close_path(cr);
    fillStroke(cr, 0xffcf33, 0xb8860b, 4 * s);
    set(cr, 0xe63946);
    circle(cr, x, y + 12 * s, 8 * s);
    cairo_fill(cr);
    set(cr, 0x3a86ff);
    circle(cr, x - 30 * s, y + 15 * s, 6 * s);
    circle(cr, x + 30 * s, y + 15 * s, 6 * s);
    cairo_fill(cr);
}

void herald(cairo_t* cr, double x, double base) {
    // The plain figure comes first, and the tabard, cap and trumpet are laid over it. They are
    // placed by the same x and base, so a change to the proportions in person() must be followed
    // here.
    person(cr, x, base, 0x3b7dd8, 0x8a5a2a);
    // A red-and-gold tabard with a crown badge.
    cairo_move_to(cr, x - 24, base - 104);
    cairo_line_to(cr, x + 24, base - 104);
    cairo_line_to(cr, x + 20, base - 20);
    cairo_line_to(cr, x, base - 30);
    cairo_line_to(cr, x - 20, base - 20);
    cairo_close_path(cr);
    fillStroke(cr, 0xd9534f, 0x7a2a2a, 3);
    crown(cr, x, base - 78, 0.28);
    // A floppy cap with a long feather.
    cairo_move_to(cr, x - 30, base - 150);
    cairo_curve_to(cr, x - 28, base - 182, x + 26, base - 184, x + 34, base - 152);
    cairo_close_path(cr);
    fillStroke(cr, 0xd9534f, 0x7a2a2a, 3);
    cairo_move_to(cr, x + 10, base - 175);
    cairo_curve_to(cr, x - 20, base - 215, x - 45, base - 210, x - 60, base - 200);
    cairo_curve_to(cr, x - 35, base - 195, x - 15, base - 188, x + 6, base - 170);
    cairo_close_path(cr);
    fillStroke(cr, 0xffd23f, 0xb8860b, 2);
    // The golden trumpet with a hanging banner.
    cairo_move_to(cr, x + 14, base - 128);
    cairo_line_to(cr, x + 112, base - 150);
    set(cr, 0xb8860b);
    cairo_set_line_width(cr, 11);
    // Two strokes along one path again: 11 wide in dark gold, then 7 wide in bright gold, for an
    // edge of 2 on each side.
    cairo_stroke_preserve(cr);
    set(cr, 0xffcf33);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 106, base - 150);
    cairo_line_to(cr, x + 140, base - 178);
    cairo_line_to(cr, x + 148, base - 128);
    cairo_close_path(cr);
    fillStroke(cr, 0xffcf33, 0xb8860b, 3);
    cairo_move_to(cr, x + 50, base - 140);
    cairo_line_to(cr, x + 96, base - 150);
    cairo_line_to(cr, x + 98, base - 104);
    cairo_line_to(cr, x + 76, base - 114);
    cairo_line_to(cr, x + 54, base - 98);
    cairo_close_path(cr);
    fillStroke(cr, 0x8e5bb5, 0x4a2a6a, 2);
    crown(cr, x + 76, base - 124, 0.18);
}

void king(cairo_t* cr, double x, double base) {
    person(cr, x, base, 0x9b2d8e, 0xe8e4dc);
    // At half size the crown's foot lies at base - 175 + 15 = base - 160, a little below the top
    // of the hair at base - 167, so it sits on the head and does not float.
    crown(cr, x, base - 175, 0.5);
}

void lamb(cairo_t* cr, double x, double y) {
    sheep(cr, x, y, 0.75);
}

void poster(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Tilts the sheet by about 3 degrees anticlockwise. Crown, sheep and red bar are drawn in the
    // same turned space, so they tilt with it.
    cairo_rotate(cr, -0.05);
    cairo_rectangle(cr, -75, -95, 150, 190);
    fillStroke(cr, 0xfff4d6, 0xa07a3a, 4);
    crown(cr, 0, -45, 0.6);
    sheep(cr, -15, 30, 0.55);
    set(cr, 0xd9534f);
    cairo_rectangle(cr, -55, 65, 110, 10);
    cairo_fill(cr);
    cairo_restore(cr);
}

void postsAndBanner(cairo_t* cr, double x, bool checkered) {
    for (double px : {x - 330, x + 330}) {
        cairo_rectangle(cr, px - 12, 230, 24, 370);
        fillStroke(cr, 0xffffff, 0x555555, 3);
    }
    const double top = 230, h = 60;
    // 22 cells of 30 units make 660, the distance between the middles of the two posts.
    for (int i = 0; i < 22; ++i) {
        double cx = x - 330 + i * 30;
        for (int row = 0; row < 2; ++row) {
            // Adding the row to the column swaps the colours in the second row, which gives a
            // chequerboard. With the column alone both rows match and form upright stripes.
            bool dark = checkered ? ((i + row) % 2 == 0) : (i % 2 == 0);
            set(cr, checkered ? (dark ? 0x222222 : 0xffffff) : (dark ? 0xd9534f : 0xffffff));
            cairo_rectangle(cr, cx, top + row * h / 2, 30, h / 2);
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, x - 330, top, 660, h);
    set(cr, 0x555555);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void bunting(cairo_t* cr) {
    const unsigned colours[] = {0xe63946, 0xffd23f, 0x3a86ff, 0x52b788, 0xff8fb1};
    for (int string = 0; string < 2; ++string) {
        double y0 = 30 + string * 60;
        cairo_move_to(cr, 0, y0);
        cairo_curve_to(cr, 450, y0 + 70, 900, y0 + 70, 1366, y0);
        set(cr, 0x555555);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 24; ++i) {
            double t = (i + 0.5) / 24.0;
            double fx = 1366 * t;
            // Puts the pennants on the string. A cubic curve whose control points hang 70 below
            // its ends sags by 3 * 70 * t * (1 - t), and 70 * 4 * 0.75 is that same 210; in the
            // middle it comes to 52.5. If the curve's 70 changes, this one must change too.
            double fy = y0 + 70 * 4 * t * (1 - t) * 0.75;
            cairo_move_to(cr, fx - 20, fy);
            cairo_line_to(cr, fx + 20, fy);
            cairo_line_to(cr, fx, fy + 40);
            cairo_close_path(cr);
            set(cr, colours[(i + string) % 5]);
            cairo_fill(cr);
        }
    }
}

void crowd(cairo_t* cr, double base) {
    // Two rows of cheering people, the back row smaller; some wave little flags.
    const unsigned shirts[] = {0xe63946, 0x3a86ff, 0xffd23f, 0x52b788, 0xb48cff, 0xff8c42};
    const unsigned skins[] = {0xf5cfa8, 0xd9a066, 0x8d5524, 0xffe0bd};
    const unsigned hair[] = {0x3a2a1a, 0xe0a030, 0x8a4a2a, 0x1a1a1a, 0xc05a30};
    for (int row = 0; row < 2; ++row) {
        const double scale = row == 0 ? 0.62 : 0.78;
        const double rowBase = row == 0 ? base - 40 : base + 20;
        const int count = row == 0 ? 16 : 13;
        const double step = 1366.0 / count;
        for (int i = 0; i < count; ++i) {
            // Both rows start half a step in from the left; the back row moves another half step,
            // so its people stand at whole multiples of 85.375 and the last one is at the page's
            // right edge.
            const double x = step * (i + 0.5) + (row == 0 ? step / 2 : 0);
            const int k = i * 3 + row * 5;
            cairo_save(cr);
            // person() draws at full size from its ground line, so the feet are moved to the
            // origin and the space is scaled round them.
            cairo_translate(cr, x, rowBase);
            cairo_scale(cr, scale, scale);
            person(cr, 0, 0, shirts[k % 6], hair[k % 5], k % 3 != 1, skins[k % 4]);
            if (k % 4 == 0) {
                // The pole starts where the raised arm on the right ends, at (48, -150) in the
                // figure's own units, so it looks held.
                cairo_move_to(cr, 48, -150);
                cairo_line_to(cr, 48, -215);
                set(cr, 0x6a4a2a);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                cairo_move_to(cr, 48, -215);
                cairo_line_to(cr, 92, -202);
                cairo_line_to(cr, 48, -188);
                cairo_close_path(cr);
                fillStroke(cr, shirts[(k + 2) % 6], 0x333333, 2);
            }
            cairo_restore(cr);
        }
    }
}

void roses(cairo_t* cr, double x, double y) {
    ellipse(cr, x, y, 110, 45);
    fillStroke(cr, 0x2f7d32, 0x1b4d1e, 3);
    // Seven blooms, 27 apart, alternate between two heights, so each one is seen whole on the
    // bush.
    for (int i = 0; i < 7; ++i) {
        double rx = x - 80 + i * 27, ry = y - 15 + (i % 2) * 22;
        circle(cr, rx, ry, 12);
        fillStroke(cr, 0xe63946, 0x8a1f2a, 2);
    }
}

struct DragonLook {
    // Colours as 0xRRGGBB. wing paints the near wing, while spike serves for the far wing and the
    // tip of the tail as well as the spikes; line outlines the parts and draws mouth and nostrils.
    unsigned body, belly, wing, line, spike;
    int spikeKind;  // 0 horns only, 1 thorns, 2 rocks, 3 flames
};

// The keys double as recipe words: drawStep looks up here a kind it does not know otherwise, so a
// new row is enough to add a dragon. The map is built once, on first use, which the language keeps
// correct even when several threads arrive together.
const std::map<std::string, DragonLook>& looks() {
    static const std::map<std::string, DragonLook> k = {
        {"sable", {0x6a4bb0, 0xdfe3ec, 0x9c7fe0, 0x2e1f5c, 0x3b2a70, 0}},
        {"thorn", {0x3fa34d, 0xd3ef9f, 0x7fd06f, 0x1c4f24, 0x1f6b2a, 1}},
        {"crag", {0x8b6a48, 0xcdb28a, 0xa98f6c, 0x3f2f1f, 0x6a5a4a, 2}},
        {"snarg", {0xf2c230, 0xfff1a8, 0xf59e2c, 0x8a5a0a, 0xc77a12, 1}},
        {"ember", {0xd83a2b, 0xffb36b, 0xf06a3a, 0x6a140c, 0xffb000, 3}},
    };
    return k;
}

struct DragonPose {
    // drawStep fills these by position, so a change of order here has to be made there as well.
    bool sit = false, carry = false, crown = false, smile = false, frown = false, left = false;
};

// (x, y) is the middle of the body, and the dragon faces right. Parts are painted from back to
// front: far wing, tail, legs, spikes, body, neck, head and last the near wing. Moving a block
// therefore changes what hides what.
void dragon(cairo_t* cr, const DragonLook& k, double x, double y, double s, const DragonPose& p) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Turning left mirrors the whole drawing about the body's middle, including a worn crown and a
    // carried sheep.
    cairo_scale(cr, p.left ? -s : s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double lw = 5;
    // dx moves the wing sideways. lift multiplies the heights of the upper points but not of the
    // two root points at y -40, so the wing folds without leaving the body: at 0.55 the tip drops
    // from 230 above the middle to 126.5.
    auto wing = [&](double dx, unsigned fill, double lift) {
        cairo_move_to(cr, -20 + dx, -40);
        cairo_curve_to(cr, -60 + dx, -120 * lift, -120 + dx, -190 * lift, -150 + dx, -230 * lift);
        cairo_curve_to(cr, -110 + dx, -170 * lift, -70 + dx, -170 * lift, -60 + dx, -150 * lift);
        cairo_curve_to(cr, -40 + dx, -130 * lift, -10 + dx, -140 * lift, 10 + dx, -130 * lift);
        cairo_curve_to(cr, 20 + dx, -100 * lift, 40 + dx, -80 * lift, 60 + dx, -40);
        cairo_close_path(cr);
        fillStroke(cr, fill, k.line, lw);
    };
    const double lift = p.sit ? 0.55 : 1.0;
    wing(40, k.spike, lift * 0.92);  // far wing, darker
    // tail
    cairo_move_to(cr, -80, -10);
    cairo_curve_to(cr, -170, -10, -200, 60, -270, 20);
    cairo_line_to(cr, -262, 48);
    cairo_curve_to(cr, -190, 90, -150, 50, -70, 50);
    cairo_close_path(cr);
    fillStroke(cr, k.body, k.line, lw);
    cairo_move_to(cr, -265, 34);
    cairo_line_to(cr, -310, 0);
    cairo_line_to(cr, -300, 40);
    cairo_line_to(cr, -320, 70);
    cairo_close_path(cr);
    fillStroke(cr, k.spike, k.line, lw);
    // legs
    if (p.sit) {
        ellipse(cr, -50, 75, 38, 30);
        ellipse(cr, 55, 78, 30, 26);
    } else {
        ellipse(cr, -50, 60, 26, 20);
        ellipse(cr, 50, 62, 22, 18);
    }
    fillStroke(cr, k.body, k.line, lw);
    // back spikes
    for (int i = 0; i < 6; ++i) {
        // The bases follow the arch of the back: the sine lifts them from -64 at both ends to
        // about -72 in the middle.
        double bx = -90 + i * 32, by = -58 - std::sin((i + 1) / 7.0 * kPi) * 14;
        if (k.spikeKind == 2) {
            circle(cr, bx, by + 4, 14);
        } else {
            // Kind 1 gets tall spikes of 38 and the others 22; kind 3 also leans its tips 8 units
            // towards the head instead of 2.
            double h = k.spikeKind == 1 ? 38 : 22;
            cairo_move_to(cr, bx - 14, by + 8);
            cairo_line_to(cr, bx + (k.spikeKind == 3 ? 8 : 2), by - h);
            cairo_line_to(cr, bx + 14, by + 8);
            cairo_close_path(cr);
        }
        fillStroke(cr, k.spike, k.line, 3);
    }
    // body and belly
    ellipse(cr, 0, 0, 115, 72);
    fillStroke(cr, k.body, k.line, lw);
    ellipse(cr, 30, 22, 70, 42);
    set(cr, k.belly);
    cairo_fill(cr);
    set(cr, k.line, 0.35);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -20 + i * 22, 0);
        cairo_curve_to(cr, -10 + i * 22, 20, -10 + i * 22, 40, -20 + i * 22, 60);
    }
    cairo_stroke(cr);
    // neck and head
    cairo_move_to(cr, 60, -45);
    cairo_curve_to(cr, 110, -70, 120, -110, 130, -120);
    cairo_line_to(cr, 175, -100);
    cairo_curve_to(cr, 150, -60, 130, -10, 90, 10);
    cairo_close_path(cr);
    fillStroke(cr, k.body, k.line, lw);
    ellipse(cr, 160, -130, 58, 46);
    fillStroke(cr, k.body, k.line, lw);
    ellipse(cr, 208, -112, 38, 28);
    fillStroke(cr, k.body, k.line, lw);
    set(cr, k.line);
    circle(cr, 228, -120, 4);
    circle(cr, 214, -124, 4);
    cairo_fill(cr);
    // horns
    for (double hx : {130.0, 158.0}) {
        cairo_move_to(cr, hx - 10, -168);
        cairo_line_to(cr, hx - 22, -215);
        cairo_line_to(cr, hx + 10, -172);
        cairo_close_path(cr);
        fillStroke(cr, 0xfff1d0, k.line, 3);
    }
    // eye
    circle(cr, 168, -143, 17);
    fillStroke(cr, 0xffffff, k.line, 3);
    set(cr, 0x111111);
    circle(cr, 174, -143, 8);
    cairo_fill(cr);
    set(cr, 0xffffff);
    circle(cr, 177, -147, 3);
    cairo_fill(cr);
    if (p.frown) {
        cairo_move_to(cr, 148, -168);
        cairo_line_to(cr, 186, -158);
        set(cr, k.line);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // mouth
    set(cr, k.line);
    cairo_set_line_width(cr, 4);
    // A smile wins over a frown for the mouth. The brow above depends on the frown flag alone, so
    // a step with both flags gets a smiling mouth under a lowered brow.
    if (p.smile) {
        cairo_move_to(cr, 178, -100);
        cairo_curve_to(cr, 195, -82, 222, -86, 236, -100);
    } else if (p.frown) {
        cairo_move_to(cr, 182, -90);
        cairo_curve_to(cr, 200, -102, 220, -102, 234, -92);
    } else {
        cairo_move_to(cr, 182, -96);
        cairo_line_to(cr, 232, -98);
    }
    cairo_stroke(cr);
    circle(cr, 150, -112, 10);
    set(cr, 0xff8fb1, 0.6);
    cairo_fill(cr);
    if (p.crown) crown(cr, 150, -190, 0.6);
    if (p.carry) {
        // The paw is painted after the sheep and lies over its side, which makes the sheep look
        // held.
        sheep(cr, 60, 30, 0.6);
        ellipse(cr, 100, 20, 18, 12);
        fillStroke(cr, k.body, k.line, 3);
    }
    wing(0, k.wing, lift);  // near wing
    cairo_restore(cr);
}

// ---- the recipe reader ----

struct Step {
    std::string kind;
    std::vector<double> numbers;
    std::vector<std::string> flags;
    // Leaves out no error for a missing number: the fallback stands in. The usual 1 suits scales,
    // so "tree 300 560" draws at full size, but a forgotten coordinate also becomes 1.
    double n(std::size_t i, double fallback = 1) const {
        return i < numbers.size() ? numbers[i] : fallback;
    }
    bool has(const std::string& f) const {
        return std::find(flags.begin(), flags.end(), f) != flags.end();
    }
};

// "ember 300 420 0.8 sit L" gives the kind "ember", the numbers 300, 420 and 0.8 and the flags
// "sit" and "L". Numbers and flags are counted apart, so a flag between two numbers does not shift
// them.
Step parseStep(const std::string& text) {
    std::istringstream in(text);
    Step step;
    in >> step.kind;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        double v = std::strtod(word.c_str(), &end);
        // strtod has to use up the whole word for it to count as a number: "12" does, while "12a"
        // becomes a flag.
        if (end && *end == '\0' && end != word.c_str())
            step.numbers.push_back(v);
        else
            step.flags.push_back(word);
    }
    return step;
}

// Chooses the drawing function by the first word. Numbers and flags that a kind does not use are
// ignored without a message, whereas an unknown kind throws and so stops the picture.
void drawStep(cairo_t* cr, const Step& s) {
    const std::string& k = s.kind;
    if (k == "sky") {
        sky(cr, s.flags.empty() ? "day" : s.flags[0]);
    } else if (k == "sun") {
        sun(cr, s.n(0), s.n(1));
    } else if (k == "moon") {
        moon(cr, s.n(0), s.n(1));
    } else if (k == "stars") {
        stars(cr);
    } else if (k == "clouds") {
        clouds(cr);
    } else if (k == "hills") {
        hills(cr);
    } else if (k == "meadow") {
        meadow(cr);
    } else if (k == "mountains") {
        mountains(cr);
    } else if (k == "ice") {
        ice(cr);
    } else if (k == "cliffs") {
        cliffs(cr);
    } else if (k == "spikes") {
        // The offset falls back to 0 here, not 1, so a plain "spikes" starts its first icicle at x
        // 20.
        spikes(cr, s.n(0, 0));
    } else if (k == "sea") {
        sea(cr);
    } else if (k == "forest") {
        forest(cr);
    } else if (k == "village") {
        village(cr);
    } else if (k == "castle") {
        castle(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "tree") {
        tree(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "cave") {
        cave(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "pond") {
        pond(cr, s.n(0), s.n(1));
    } else if (k == "haystack") {
        haystack(cr, s.n(0), s.n(1));
    } else if (k == "pillar") {
        pillar(cr, s.n(0), s.n(1));
    } else if (k == "statue") {
        statue(cr, s.n(0), s.n(1));
    } else if (k == "boulder") {
        boulder(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "boat") {
        boat(cr, s.n(0), s.n(1));
    } else if (k == "shark") {
        shark(cr, s.n(0), s.n(1), s.has("L"));
    } else if (k == "smoke") {
        smoke(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "poster") {
        poster(cr, s.n(0), s.n(1));
    } else if (k == "gate") {
        postsAndBanner(cr, s.n(0), false);
    } else if (k == "finish") {
        postsAndBanner(cr, s.n(0), true);
    } else if (k == "flags") {
        bunting(cr);
    } else if (k == "crowd") {
        // The single number is the ground line, a y, since the crowd fills the width by itself.
        crowd(cr, s.n(0));
    } else if (k == "roses") {
        roses(cr, s.n(0), s.n(1));
    } else if (k == "herald") {
        herald(cr, s.n(0), s.n(1));
    } else if (k == "king") {
        king(cr, s.n(0), s.n(1));
    } else if (k == "crown") {
        crown(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "lamb") {
        lamb(cr, s.n(0), s.n(1));
    } else if (k == "sheep") {
        sheep(cr, s.n(0), s.n(1), s.n(2));
    } else if (k == "flock") {
        // The third number is a head count, cut to a whole number; without it one sheep is drawn.
        flock(cr, s.n(0), s.n(1), static_cast<int>(s.n(2)));
    } else if (auto it = looks().find(k); it != looks().end()) {
        // The values go in by position and must keep the order of DragonPose's members.
        DragonPose pose{s.has("sit"),   s.has("carry"), s.has("crown"),
                        s.has("smile"), s.has("frown"), s.has("L")};
        dragon(cr, it->second, s.n(0), s.n(1), s.n(2), pose);
    } else {
        throw std::runtime_error("unknown picture step: " + k);
    }
}

void writeFile(const std::filesystem::path& path, const unsigned char* data, std::size_t size) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The stream lives in its own block so that the file is closed before it is renamed. A
        // failed write throws before the rename and leaves an existing target as it was.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo stores colours already multiplied by alpha, while PNG wants them plain, so each pixel is
// converted on the way into the image. The flush makes sure that pending drawing has reached the
// pixel memory.
void writePng(const std::filesystem::path& path, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    core::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            // Copying into a 32-bit integer makes the shifts below right for either byte order, as
            // cairo defines the pixel as a native word.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            std::uint8_t a = static_cast<std::uint8_t>(px >> 24);
            std::uint8_t* out = image.pixel(x, y);
            auto un = [a](std::uint32_t c) {
                // Divides by alpha with rounding: alpha 128 and stored value 64 give (16320 + 64)
                // / 128 = 128. A fully transparent pixel becomes 0, which avoids a division by
                // zero.
                return static_cast<std::uint8_t>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0);
            };
            out[0] = un((px >> 16) & 255);
            out[1] = un((px >> 8) & 255);
            out[2] = un(px & 255);
            out[3] = a;
        }
    }
    std::vector<std::uint8_t> bytes = core::encodePng(image);
    if (bytes.empty()) throw std::runtime_error("cannot encode " + path.string());
    writeFile(path, bytes.data(), bytes.size());
}

// Gives draw() a fresh, fully transparent surface and saves the result, so whatever it leaves
// unpainted stays see-through in the PNG. The smart pointers release surface and context if
// drawing or writing throws.
template <typename Draw>
void drawPng(const std::filesystem::path& path, int w, int h, Draw draw) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    draw(cr.get());
    writePng(path, surface.get());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Four quarter circles run clockwise from the top right corner. Cairo links each arc to the
    // previous one with a straight line, and those lines are the sides. r must not be more than
    // half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// A round button face: glow adds a bright halo.
void buttonFace(cairo_t* cr, double size, bool glow, unsigned fill) {
    const double c = size / 2;
    if (glow) {
        // The halo is strongest up to 0.6 of the half size and fades to nothing at the image's
        // edge. The disc covers it up to 0.8, so what remains visible is the fading ring outside.
        cairo_pattern_t* g = cairo_pattern_create_radial(c, c, c * 0.6, c, c, c);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.5, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    circle(cr, c, c, c * 0.8);
    Rgb f = hex(fill);
    // The gradient spans the disc exactly, from its top at 0.2 * c to its bottom at 1.8 * c, and
    // is lighter above. The min keeps a bright fill from going past 1.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c * 0.2, 0, c * 1.8);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, f.r + 0.25), std::min(1.0, f.g + 0.25),
                                     std::min(1.0, f.b + 0.25));
    cairo_pattern_add_color_stop_rgb(g, 1, f.r, f.g, f.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, glow ? 0xfff6b0 : 0xffffff);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
}

void arrow(cairo_t* cr, double size, bool left) {
    const double c = size / 2;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // Mirrors about the button's centre, because the origin was moved there first; the shape
    // itself points right.
    if (left) cairo_scale(cr, -1, 1);
    cairo_move_to(cr, -c * 0.42, -c * 0.16);
    cairo_line_to(cr, 0, -c * 0.16);
    cairo_line_to(cr, 0, -c * 0.42);
    cairo_line_to(cr, c * 0.45, 0);
    cairo_line_to(cr, 0, c * 0.42);
    cairo_line_to(cr, 0, c * 0.16);
    cairo_line_to(cr, -c * 0.42, c * 0.16);
    cairo_close_path(cr);
    set(cr, 0xffffff);
    cairo_fill(cr);
    cairo_restore(cr);
}

void houseIcon(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_move_to(cr, c, c * 0.5);
    cairo_line_to(cr, c * 1.5, c * 0.98);
    cairo_line_to(cr, c * 1.36, c * 0.98);
    cairo_line_to(cr, c * 1.36, c * 1.45);
    cairo_line_to(cr, c * 0.64, c * 1.45);
    cairo_line_to(cr, c * 0.64, c * 0.98);
    cairo_line_to(cr, c * 0.5, c * 0.98);
    cairo_close_path(cr);
    set(cr, 0xffffff);
    cairo_fill(cr);
    // The door is 0.33 * c high and starts at 1.12 * c, so it ends level with the bottom of the
    // walls at 1.45 * c.
    cairo_rectangle(cr, c * 0.9, c * 1.12, c * 0.2, c * 0.33);
    set(cr, 0xd9534f);
    cairo_fill(cr);
}

void speakerIcon(cairo_t* cr, double size, bool on) {
    const double c = size / 2;
    cairo_move_to(cr, c * 0.55, c * 0.82);
    cairo_line_to(cr, c * 0.78, c * 0.82);
    cairo_line_to(cr, c * 1.08, c * 0.55);
    cairo_line_to(cr, c * 1.08, c * 1.45);
    cairo_line_to(cr, c * 0.78, c * 1.18);
    cairo_line_to(cr, c * 0.55, c * 1.18);
    cairo_close_path(cr);
    set(cr, 0xffffff);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        for (double r : {0.22, 0.38}) {
            // Keeps the two sound waves apart; without it a line would join the end of the first
            // arc to the start of the second. They are stroked in the white still set from the
            // speaker's body.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c * 1.08, c, c * r, -0.8, 0.8);
        }
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, c * 1.2, c * 0.78);
        cairo_line_to(cr, c * 1.5, c * 1.22);
        cairo_move_to(cr, c * 1.5, c * 0.78);
        cairo_line_to(cr, c * 1.2, c * 1.22);
        set(cr, 0xffe0e0);
        cairo_stroke(cr);
    }
}

}  // namespace

void drawPicture(cairo_t* cr, std::string_view recipe) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    std::string all(recipe);
    std::size_t start = 0;
    // After a trailing semicolon start equals the length, and the loop runs once more on an empty
    // part, which is skipped. When no semicolon is left, end becomes the length and start moves
    // past it, which ends the loop.
    while (start <= all.size()) {
        std::size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string part = all.substr(start, end - start);
        // A part of spaces and tabs has no kind, and drawStep would throw on it, so it is passed
        // over.
        if (part.find_first_not_of(" \t") != std::string::npos) drawStep(cr, parseStep(part));
        start = end + 1;
    }
}

void writePagePicture(const std::filesystem::path& path, std::string_view recipe) {
    // This format has no transparency, which JPEG could not store anyway. The surface starts out
    // black, so a recipe needs a step that covers the page.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, kPageHeight),
                    cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    drawPicture(cr.get(), recipe);
    // Cairo calls report no errors themselves; the context remembers the first one, so a single
    // check after the last step covers the whole drawing.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo failed on " + path.string());
    cairo_surface_flush(surface.get());
    tjhandle jpeg = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // BGRX is how the surface's pixels lie in memory on a little-endian machine, and the stride
    // tells the encoder about padding at the ends of rows. Because out starts as null, the library
    // allocates the buffer, which then has to go back through tjFree.
    int rc = tjCompress2(jpeg, cairo_image_surface_get_data(surface.get()), kPageWidth,
                         cairo_image_surface_get_stride(surface.get()), kPageHeight, TJPF_BGRX,
                         &out, &size, TJSAMP_420, 88, TJFLAG_ACCURATEDCT);
    tjDestroy(jpeg);
    if (rc != 0) {
        tjFree(out);
        throw std::runtime_error("cannot encode " + path.string());
    }
    // out is a plain pointer, so it is freed by hand on this path before the error travels on.
    try {
        writeFile(path, out, size);
    } catch (...) {
        tjFree(out);
        throw;
    }
    tjFree(out);
}

// Writes nine PNG files: the text band, four arrow buttons, two home buttons and two sound
// buttons. The folder has to exist already, as nothing here creates it.
void writeNavigationArt(const std::filesystem::path& folder) {
    // The reader bar: a parchment band across the stage's bottom that holds five lines.
    drawPng(folder / "Text_Holder.png", kPageWidth, 170, [](cairo_t* cr) {
        // The band runs from x 200 to 1166, centred on a width of 1366. Its outline reaches 3
        // units further out, so the margin of 6 at the top keeps the edge inside the image.
        roundedRect(cr, 200, 6, 966, 158, 30);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 164);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.98, 0.90, 0.96);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.98, 0.92, 0.78, 0.96);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        set(cr, 0xb8863b);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    const double size = 110;
    for (bool left : {true, false}) {
        for (bool glow : {false, true}) {
            // The four names run from Button_Left_Static.png to Button_Right_Glow.png; whatever
            // loads them has to use the same spelling.
            std::string name = std::string(left ? "Button_Left_" : "Button_Right_") +
                               (glow ? "Glow" : "Static") + ".png";
            // Capturing by reference works because drawPng runs the function before it returns.
            drawPng(folder / name, size, size, [&](cairo_t* cr) {
                buttonFace(cr, size, glow, 0x2f8fd8);
                arrow(cr, size, left);
            });
        }
    }
    // Home's top-left is 2 units inside the 4:3 band and the sound switch's 80 units from its
    // right end: home keeps a clear margin on its left, the switch fits with one on its right.
    constexpr double kHomeMargin = 10, kButton = 76;
    for (bool glow : {false, true}) {
        drawPng(folder / (std::string("Button_Home_") + (glow ? "Glow" : "Static") + ".png"),
                kButton + kHomeMargin, kButton, [&](cairo_t* cr) {
                    // The image is 86 wide and 76 high. Moving the origin right by 10 leaves the
                    // margin empty, and face and icon both follow the move.
                    cairo_translate(cr, kHomeMargin, 0);
                    buttonFace(cr, kButton, glow, 0x43a047);
                    houseIcon(cr, kButton);
                });
    }
    for (bool on : {true, false}) {
        drawPng(folder / (std::string("Button_Sound_") + (on ? "On" : "Off") + ".png"), kButton,
                kButton, [&](cairo_t* cr) {
                    // The off state is shown by a grey face as well as by the cross, and neither
                    // state has a glowing version.
                    buttonFace(cr, kButton, false, on ? 0xf0932b : 0x8d8d8d);
                    speakerIcon(cr, kButton, on);
                });
    }
}

}  // namespace storygen
