// The target game's stage pictures: the backmost picture of each stage (forest sky, ice cave,
// sea and sails) and the layers in front of the holes, each a silhouette whose top edge runs
// where the figures of the holes behind it should show down to. Points are stage units; the
// painter moves them by the picture's stage position ("at").
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_target.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

using nlohmann::json;

// Paints the stage pictures from two entry points. targetBackdrop draws one of three fixed scenes
// chosen by style, while targetLand builds a picture from the job's list of layers, in the order
// given. For each layer it takes a palette, gathers outlines and blobs into one Shape, moved by
// the picture's stage position, then strokes, fills, textures and lights that shape before drawing
// the layer's items over it. A single random generator, seeded from the job's name, runs through
// the whole picture, so inserting a layer or item can change the random details of those painted
// after it.
struct Pt {
    double x, y;
};

// The two ends of the vertical fill, the light edge along the top, and the darker tone for texture
// marks.
struct Palette {
    Rgba top, bottom, rim, detail;
};

Palette paletteOf(const std::string& style) {
    if (style == "hill")
        return {colour("#9ccc65"), colour("#558b2f"), colour("#c5e1a5"), colour("#33691e")};
    if (style == "farhill")
        return {colour("#7fb8a4"), colour("#4f8f7d"), colour("#a8d8c4"), colour("#3d7263")};
    if (style == "rock")
        return {colour("#b0a4c4"), colour("#6f6387"), colour("#d9d0e6"), colour("#4e4463")};
    if (style == "bush")
        return {colour("#66bb6a"), colour("#2e7d32"), colour("#a5d6a7"), colour("#1b5e20")};
    if (style == "ice")
        return {colour("#e1f5fe"), colour("#81d4fa"), colour("white"), colour("#4fa3d1")};
    if (style == "deepice")
        return {colour("#b3e5fc"), colour("#4fc3f7"), colour("#e1f5fe"), colour("#0288d1")};
    if (style == "wood")
        return {colour("#d7995b"), colour("#9c6232"), colour("#f0c48e"), colour("#6d4427")};
    if (style == "darkwood")
        return {colour("#a86b3c"), colour("#6d4427"), colour("#cf9868"), colour("#4a2c17")};
    if (style == "sail")
        return {colour("#fffdf5"), colour("#efe3c8"), colour("white"), colour("#c9b48a")};
    throw std::runtime_error("target_land: unknown style \"" + style + "\"");
}

// Turns stage coordinates into picture coordinates by subtracting the picture's own position: with
// at = 100, 200 the stage point 130, 250 lands at 30, 50. An entry without two numbers throws.
std::vector<Pt> pointsOf(const json& list, Pt at) {
    std::vector<Pt> out;
    for (const json& p : list)
        out.push_back({p.at(0).get<double>() - at.x, p.at(1).get<double>() - at.y});
    return out;
}

// A closed path through the points: smooth (Catmull-Rom) or straight.
void outlinePath(cairo_t* cr, const std::vector<Pt>& p, bool smooth) {
    const std::size_t n = p.size();
    if (n < 3) throw std::runtime_error("target_land: an outline needs at least three points");
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        // Indices wrap round, so a smooth outline closes without a corner at the first point.
        // Adding n before subtracting 1 matters because the indices are unsigned: at i = 0 a plain
        // i - 1 would wrap to a huge number.
        const Pt& a = p[(i + n - 1) % n];
        const Pt& b = p[i];
        const Pt& c = p[(i + 1) % n];
        const Pt& d = p[(i + 2) % n];
        if (smooth) {
            // One Bezier segment from b to c. Each inner control point is set off from its end by
            // a sixth of the step between that end's neighbours, so the curve passes through every
            // given point with the same direction on both sides. With a = 0, 0, b = 60, 0 and c =
            // 120, 60 the first control point is 80, 10.
            cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                           c.y - (d.y - b.y) / 6, c.x, c.y);
        } else {
            cairo_line_to(cr, c.x, c.y);
        }
    }
    // The last segment already ends on the first point; closing joins the two ends, which would
    // otherwise be stroked with two caps.
    cairo_close_path(cr);
}

// All the areas of one layer, drawn as a single path. outlines and smooth run in parallel and must
// be filled together, one flag per outline; a blob is a centre x, a centre y and a radius. path
// starts afresh each time, so it has to be called again whenever a stroke or clip has used up the
// path.
struct Shape {
    std::vector<std::vector<Pt>> outlines;
    std::vector<bool> smooth;
    std::vector<std::array<double, 3>> blobs;
    void path(cairo_t* cr) const {
        cairo_new_path(cr);
        for (std::size_t i = 0; i < outlines.size(); ++i) outlinePath(cr, outlines[i], smooth[i]);
        for (const auto& b : blobs) {
            // Without a new sub-path cairo would draw a line from the last point to the start of
            // the circle.
            cairo_new_sub_path(cr);
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        }
    }
};

void strokeWith(cairo_t* cr, Rgba c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Texture inside the shape: grass blades and flowers, stone cracks, planks, ice facets, leaves.
void texture(cairo_t* cr, const std::string& kind, const Palette& pal, double w, double h,
             Rng& rng) {
    // The caller has clipped to the shape, so marks are scattered over the whole canvas and only
    // those inside it show. A kind that matches no branch, such as the caller's default none,
    // draws nothing and raises no error.
    if (kind == "planks" || kind == "vplanks") {
        const bool vertical = kind == "vplanks";
        const double step = 34;
        for (double t = step; t < (vertical ? w : h); t += step) {
            if (vertical) {
                cairo_move_to(cr, t, 0);
                cairo_line_to(cr, t, h);
            } else {
                cairo_move_to(cr, 0, t);
                cairo_line_to(cr, w, t);
            }
            strokeWith(cr, withAlpha(pal.detail, 0.55), 3);
        }
        // One knot with a streak of grain for each 9000 square units: a 600 by 300 canvas gets 20,
        // and one under 9000 gets none.
        for (int i = 0; i < static_cast<int>(w * h / 9000); ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            setColour(cr, withAlpha(pal.detail, 0.6));
            cairo_fill(cr);
            cairo_move_to(cr, x + 8, y);
            cairo_curve_to(cr, x + 20, y - 3, x + 30, y + 3, x + 44, y);
            strokeWith(cr, withAlpha(pal.detail, 0.25), 1.5);
        }
    } else if (kind == "stone") {
        for (int i = 0; i < static_cast<int>(w * h / 14000) + 2; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h);
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 3; ++k) {
                x += rng.range(-18, 18);
                y += rng.range(8, 22);
                cairo_line_to(cr, x, y);
            }
            strokeWith(cr, withAlpha(pal.detail, 0.5), 2.5);
        }
        for (int i = 0; i < static_cast<int>(w * h / 20000) + 1; ++i)
            glow(cr, rng.range(0, w), rng.range(0, h), rng.range(20, 45), withAlpha(pal.rim, 0.35));
    } else if (kind == "ice") {
        for (int i = 0; i < static_cast<int>(w * h / 12000) + 2; ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h), s = rng.range(14, 40);
            cairo_move_to(cr, x, y - s);
            cairo_line_to(cr, x + s * 0.5, y);
            cairo_line_to(cr, x, y + s * 0.8);
            cairo_line_to(cr, x - s * 0.5, y);
            cairo_close_path(cr);
            setColour(cr, withAlpha(colour("white"), 0.28));
            cairo_fill_preserve(cr);
            strokeWith(cr, withAlpha(pal.detail, 0.35), 1.5);
        }
    } else if (kind == "leaves") {
        for (int i = 0; i < static_cast<int>(w * h / 2500) + 4; ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, rng.range(6, 12), M_PI * 1.05, M_PI * 1.95);
            strokeWith(cr, withAlpha(pal.detail, 0.45), 2.5);
        }
        for (int i = 0; i < static_cast<int>(w * h / 30000) + 1; ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
            setColour(cr, colour(i % 2 ? "cherry" : "berry"));
            cairo_fill_preserve(cr);
            strokeWith(cr, colour("ink"), 1.5);
        }
    } else if (kind == "grass") {
        for (int i = 0; i < static_cast<int>(w * h / 3000) + 4; ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h);
            cairo_move_to(cr, x - 5, y + 6);
            cairo_line_to(cr, x - 2, y - 4);
            cairo_line_to(cr, x + 1, y + 6);
            cairo_move_to(cr, x + 1, y + 6);
            cairo_line_to(cr, x + 5, y - 2);
            strokeWith(cr, withAlpha(pal.detail, 0.4), 2);
        }
    }
}

// A rim of light just inside the top of the outlines (the sunlit edge), and a soft highlight
// on the upper left of each blob.
void rimLight(cairo_t* cr, const Shape& shape, const Palette& pal) {
    // Clipping to the shape and then stroking its outline 9 lower puts the light just inside the
    // upper edges. The band is 8 wide, so under a level top edge it covers 5 to 13 below the line;
    // along the bottom the same shift pushes it outside the clip, where it vanishes.
    cairo_save(cr);
    shape.path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Has to come before the outlines are added, because cairo fixes a point's place by the matrix
    // in force at that moment.
    cairo_translate(cr, 0, 9);
    for (std::size_t i = 0; i < shape.outlines.size(); ++i)
        outlinePath(cr, shape.outlines[i], shape.smooth[i]);
    strokeWith(cr, withAlpha(pal.rim, 0.7), 8);
    cairo_restore(cr);
    for (const auto& b : shape.blobs)
        glow(cr, b[0] - b[2] * 0.35, b[1] - b[2] * 0.4, b[2] * 0.55, withAlpha(pal.rim, 0.45));
}

void drawItem(cairo_t* cr, const json& item, Pt at, Rng& rng) {
    const std::string type = item.value("type", std::string());
    // Only positions move with the picture; sizes are taken as they are. For the round items x, y
    // is the centre, for the box-like ones the upper left corner, and rope and line take their
    // points from a list instead. A missing position or size counts as 0.
    const double x = item.value("x", 0.0) - at.x, y = item.value("y", 0.0) - at.y;
    const double w = item.value("w", 0.0), h = item.value("h", 0.0), r = item.value("r", 0.0);
    const Rgba ink = colour("ink");
    if (type == "window") {  // a round porthole with a brass rim and a glint
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillAndOutline(cr, y - r, y + r, colour("#ffe082"), colour("#c79100"), ink, 4);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r * 0.72, 0, 2 * M_PI);
        fillAndOutline(cr, y - r, y + r, colour("#4fc3f7"), colour("#1565c0"), ink, 3);
        glow(cr, x - r * 0.25, y - r * 0.25, r * 0.4, {1, 1, 1, 0.8});
    } else if (type == "door") {  // a dark doorway under a rounded lintel
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x, y + w / 2);
        // Half circle over the top from the left side to the right. Its centre is w / 2 below y so
        // that it peaks at y: a door 60 wide has the centre at y + 30. The sides below it need h
        // greater than w / 2.
        cairo_arc(cr, x + w / 2, y + w / 2, w / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
        fillAndOutline(cr, y, y + h, colour("#3e2a4f"), colour("#20142b"), colour("#6d4427"), 10);
        glow(cr, x + w / 2, y + h * 0.4, w * 0.4, {1, 0.85, 0.5, 0.25});
    } else if (type == "shield") {  // a round painted shield hung on the ship's side
        const Rgba paint = colourOr(item, "colour", "cherry");
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillAndOutline(cr, y - r, y + r, lighter(paint, 0.25), darker(paint, 0.15), ink, 4);
        for (int k = 0; k < 4; ++k) {
            const double a = M_PI / 4 + k * M_PI / 2;
            cairo_move_to(cr, x, y);
            // The spokes stop at 0.92 r because the round cap adds half the line width, 0.08 r,
            // which takes them exactly to the rim.
            cairo_line_to(cr, x + std::cos(a) * r * 0.92, y + std::sin(a) * r * 0.92);
        }
        strokeWith(cr, colour("cream"), r * 0.16);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r * 0.28, 0, 2 * M_PI);
        fillAndOutline(cr, y - r, y + r, colour("#ffe082"), colour("#c79100"), ink, 3);
    } else if (type == "awning") {  // a striped, scalloped awning over a door
        const char* stripes[] = {"cherry", "cream"};
        const int n = 6;
        for (int k = 0; k < n; ++k) {
            const double sx = x + w * k / n, sw = w / n;
            cairo_new_path(cr);
            cairo_move_to(cr, sx + sw * 0.15, y);
            cairo_line_to(cr, sx + sw * 0.85, y);
            cairo_line_to(cr, sx + sw, y + h * 0.75);
            cairo_arc(cr, sx + sw / 2, y + h * 0.75, sw / 2, 0, M_PI);
            cairo_close_path(cr);
            fillAndOutline(cr, y, y + h, colour(stripes[k % 2]),
                           darker(colour(stripes[k % 2]), 0.12), ink, 3);
        }
        cairo_rectangle(cr, x - 6, y - 8, w + 12, 12);
        fillAndOutline(cr, y - 8, y + 4, colour("#a1714f"), colour("#6d4427"), ink, 3);
    } else if (type == "crate") {
        const Palette pal = paletteOf("wood");
        roundedRect(cr, x, y, w, h, 5);
        fillAndOutline(cr, y, y + h, pal.top, pal.bottom, ink, 4);
        const double m = std::min(w, h) * 0.14;
        cairo_rectangle(cr, x + m, y + m, w - 2 * m, h - 2 * m);
        strokeWith(cr, pal.detail, 4);
        cairo_move_to(cr, x + m, y + m);
        cairo_line_to(cr, x + w - m, y + h - m);
        cairo_move_to(cr, x + w - m, y + m);
        cairo_line_to(cr, x + m, y + h - m);
        strokeWith(cr, pal.detail, 5);
        for (double cx : {x + m * 0.5, x + w - m * 0.5})
            for (double cy : {y + m * 0.5, y + h - m * 0.5}) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, 3, 0, 2 * M_PI);
                setColour(cr, colour("#ffe082"));
                cairo_fill(cr);
            }
    } else if (type == "barrel") {
        cairo_new_path(cr);
        cairo_move_to(cr, x + w * 0.1, y);
        // The control points lie outside the box, yet the side bulges only w / 80 past it at
        // mid-height, as a Bezier curve does not reach its inner control points: 1 unit for a
        // barrel 80 wide.
        cairo_curve_to(cr, x - w * 0.05, y + h * 0.35, x - w * 0.05, y + h * 0.65, x + w * 0.1,
                       y + h);
        cairo_line_to(cr, x + w * 0.9, y + h);
        cairo_curve_to(cr, x + w * 1.05, y + h * 0.65, x + w * 1.05, y + h * 0.35, x + w * 0.9, y);
        cairo_close_path(cr);
        fillAndOutline(cr, y, y + h, colour("#d7995b"), colour("#9c6232"), ink, 4);
        for (double t : {0.22, 0.78}) {
            cairo_move_to(cr, x + w * 0.02, y + h * t);
            cairo_line_to(cr, x + w * 0.98, y + h * t);
            strokeWith(cr, colour("#78909c"), 6);
        }
    } else if (type == "rope" || type == "line") {
        const json& pts = item.at("points");
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const double px = pts[i].at(0).get<double>() - at.x,
                         py = pts[i].at(1).get<double>() - at.y;
            if (i == 0) {
                cairo_move_to(cr, px, py);
            } else {
                cairo_line_to(cr, px, py);
            }
        }
        const double width = item.value("width", 8.0);
        const bool rope = type == "rope";
        // Stroking clears the path, so the copy lets the same line be laid down up to three times:
        // ink 4 wider than the rope, the colour, then the twist.
        cairo_path_t* path = cairo_copy_path(cr);
        strokeWith(cr, ink, width + 4);
        cairo_append_path(cr, path);
        strokeWith(cr, colourOr(item, "colour", rope ? "#d7b27a" : "#8d6e63"), width);
        if (rope) {
            cairo_append_path(cr, path);
            const double dashes[] = {4, 9};
            // Dashes of 4 with gaps of 9. The round caps lengthen each dash by the line width: a
            // rope of 8 has a twist line of 4.8, so the marks come out 8.8 long with 4.2 between
            // them.
            cairo_set_dash(cr, dashes, 2, 0);
            strokeWith(cr, colour("#a07c48"), width * 0.6);
            // The dash pattern stays on the context until changed, so without this reset later
            // strokes in the picture would be dashed.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_path_destroy(path);
    } else if (type == "flags") {  // bunting: pennants hanging from a string between two points
        const double x1 = item.value("x1", 0.0) - at.x, y1 = item.value("y1", 0.0) - at.y;
        const double sag = item.value("sag", 20.0);
        const int count = item.value("count", 8);
        const char* colours[] = {"cherry", "sun", "sky", "grass", "berry", "tangerine"};
        // A straight line plus a parabola that is 0 at both ends and 1 in the middle, so sag is
        // the drop at mid-span. At t = 0.25 the factor is 0.75, which makes 15 of a sag of 20.
        // String and pennants both use it, and so stay together.
        auto along = [&](double t) {
            return Pt{x + (x1 - x) * t, y + (y1 - y) * t + sag * 4 * t * (1 - t)};
        };
        cairo_move_to(cr, x, y);
        for (int i = 1; i <= 20; ++i) {
            Pt p = along(i / 20.0);
            cairo_line_to(cr, p.x, p.y);
        }
        strokeWith(cr, ink, 3);
        for (int i = 0; i < count; ++i) {
            Pt a = along((i + 0.15) / count), b = along((i + 0.85) / count);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_line_to(cr, (a.x + b.x) / 2, (a.y + b.y) / 2 + 30);
            cairo_close_path(cr);
            setColour(cr, colour(colours[i % 6]));
            cairo_fill_preserve(cr);
            strokeWith(cr, ink, 2.5);
        }
    } else if (type == "trunk") {
        roundedRect(cr, x, y, w, h, w * 0.2);
        fillAndOutline(cr, y, y + h, colour("#a1714f"), colour("#6d4427"), ink, 4);
        for (int k = 0; k < 4; ++k) {
            const double ly = y + h * (0.15 + 0.2 * k);
            cairo_move_to(cr, x + w * 0.3, ly);
            cairo_curve_to(cr, x + w * 0.4, ly + 10, x + w * 0.6, ly + 10, x + w * 0.7, ly);
            strokeWith(cr, colour("#4e342e"), 2.5);
        }
    } else if (type == "flower") {
        const Rgba petal = colourOr(item, "colour", "white");
        for (int k = 0; k < 5; ++k) {
            const double a = 2 * M_PI * k / 5;
            cairo_new_path(cr);
            cairo_arc(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.5, 0,
                      2 * M_PI);
            setColour(cr, petal);
            cairo_fill_preserve(cr);
            strokeWith(cr, ink, 1.5);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r * 0.35, 0, 2 * M_PI);
        setColour(cr, colour("sun"));
        cairo_fill(cr);
    } else if (type == "mushroom") {
        roundedRect(cr, x - r * 0.3, y - r * 0.2, r * 0.6, r * 0.9, r * 0.2);
        fillAndOutline(cr, y, y + r, colour("cream"), colour("#e8d3b0"), ink, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillAndOutline(cr, y - r, y, colour("#ef5350"), colour("#c62828"), ink, 2.5);
        for (int k = -1; k <= 1; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, x + k * r * 0.5, y - r * 0.45 - (k == 0 ? r * 0.15 : 0), r * 0.14, 0,
                      2 * M_PI);
            setColour(cr, colour("white"));
            cairo_fill(cr);
        }
    } else if (type == "icicles") {
        const double x1 = item.value("x1", 0.0) - at.x, len = item.value("len", 40.0);
        const bool up = item.value("up", false);
        // Steps of 16 to 30 make the count depend on the seed as well as the span; if x1 is not
        // greater than x, none are drawn. Half widths of 6 to 11 let close neighbours overlap.
        for (double ix = x; ix < x1; ix += rng.range(16, 30)) {
            const double l = len * rng.range(0.5, 1.0), half = rng.range(6, 11);
            cairo_new_path(cr);
            cairo_move_to(cr, ix - half, y);
            cairo_line_to(cr, ix, up ? y - l : y + l);
            cairo_line_to(cr, ix + half, y);
            cairo_close_path(cr);
            fillAndOutline(cr, y, y + l, colour("white"), colour("#81d4fa"), colour("#2b6a96"),
                           2.5);
        }
    } else if (type == "crystal") {  // a tall pointed ice crystal
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + w * 0.1, y + h * 0.25);
        cairo_line_to(cr, x + w / 2, y);
        cairo_line_to(cr, x + w * 0.9, y + h * 0.25);
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
        fillAndOutline(cr, y, y + h, colour("#e1f5fe"), colour("#4fc3f7"), colour("#2b6a96"), 4);
        cairo_move_to(cr, x + w / 2, y + 6);
        cairo_line_to(cr, x + w * 0.45, y + h);
        strokeWith(cr, withAlpha(colour("white"), 0.8), 4);
    } else {
        throw std::runtime_error("target_land: unknown item \"" + type + "\"");
    }
}

}  // namespace

void targetLand(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Required, unlike the layers: at() throws when it is missing, while a job without layers
    // leaves the canvas as it was.
    const Pt at{job.draw.at("at").at(0).get<double>(), job.draw.at("at").at(1).get<double>()};
    Rng rng(stableHash(job.name));
    const json empty = json::array();
    for (const json& layer : job.draw.value("layers", empty)) {
        const Palette pal = paletteOf(layer.value("style", std::string("rock")));
        Shape shape;
        for (const json& o : layer.value("outlines", empty)) {
            shape.outlines.push_back(pointsOf(o, at));
            shape.smooth.push_back(layer.value("smooth", true));
        }
        for (const json& b : layer.value("blobs", empty))
            shape.blobs.push_back({b.at(0).get<double>() - at.x, b.at(1).get<double>() - at.y,
                                   b.at(2).get<double>()});
        // A layer may hold items alone; then no shape is painted, though its style must still be a
        // known one.
        if (!shape.outlines.empty() || !shape.blobs.empty()) {
            // Outline first, fill over it: the seams between blobs and outlines vanish.
            shape.path(cr);
            // With this rule two overlapping blobs count as 2 and not 0, so the overlap stays
            // filled; even-odd would punch a hole there. The clips below follow the same rule.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            // Half of the 8 lies outside the edge and remains as a line of 4 once the fill has
            // covered the rest. Filling first would leave ink lines across the places where parts
            // overlap.
            strokeWith(cr, colour("ink"), 8);
            shape.path(cr);
            double top = h, bottom = 0;
            for (const auto& o : shape.outlines)
                for (const Pt& p : o) {
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
            for (const auto& b : shape.blobs) {
                top = std::min(top, b[1] - b[2]);
                bottom = std::max(bottom, b[1] + b[2]);
            }
            // The limits are clamped to the canvas so that the full run of colour falls on the
            // visible part: a shape from -40 to 500 on a canvas 300 high is shaded from 0 to 300.
            setVerticalGradient(cr, std::max(0.0, top), std::min(h, bottom), pal.top, pal.bottom);
            cairo_fill(cr);
            // The clip keeps the texture inside the shape and has to end before the items, which
            // may stand out beyond it.
            cairo_save(cr);
            shape.path(cr);
            cairo_clip(cr);
            texture(cr, layer.value("texture", std::string("none")), pal, w, h, rng);
            cairo_restore(cr);
            rimLight(cr, shape, pal);
        }
        for (const json& item : layer.value("items", empty)) drawItem(cr, item, at, rng);
    }
}

void targetBackdrop(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const std::string style = job.draw.value("style", std::string("forest"));
    Rng rng(stableHash(job.name));
    if (style == "forest") {
        setVerticalGradient(cr, 0, h * 0.45, colour("#4fc3f7"), colour("#e1f5fe"));
        cairo_paint(cr);
        glow(cr, w * 0.86, h * 0.1, 150, {1, 0.95, 0.6, 0.9});
        cairo_new_path(cr);
        cairo_arc(cr, w * 0.86, h * 0.1, 48, 0, 2 * M_PI);
        fillAndOutline(cr, h * 0.03, h * 0.17, colour("#fff59d"), colour("sun"), colour("#f9a825"),
                       4);
        for (int i = 0; i < 5; ++i)
            cloud(cr, 80 + i * 270 + rng.range(-40, 40), 40 + rng.range(0, 60),
                  rng.range(0.6, 0.9));
        // Far blue mountains along the horizon.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        // Odd points are valleys around 170 and even ones peaks around 120, since y grows
        // downwards. The random shift of up to 20 cannot swap them: peaks lie within 100 to 140
        // and valleys within 150 to 190.
        for (int i = 0; i <= 14; ++i)
            cairo_line_to(cr, w * i / 14.0, (i % 2 ? 170 : 120) + rng.range(-20, 20));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fillAndOutline(cr, 100, 300, colour("#9fa8da"), colour("#7986cb"),
                       withAlpha(colour("ink"), 0.5), 4);
    } else if (style == "ice") {
        setVerticalGradient(cr, 0, h, colour("#1a3a6b"), colour("#3f7fbf"));
        cairo_paint(cr);
        // Light from an opening high in the cave.
        glow(cr, w * 0.45, 60, 420, {0.75, 0.95, 1, 0.55});
        // Back walls of ice: layered bands with facets.
        for (int band = 0; band < 3; ++band) {
            // Bases at 260, 410 and 560, each band filled down to the bottom and partly covered by
            // the next. The edges vary from 60 above to 40 below their base, so they never cross:
            // the first reaches down to 300 at most and the second starts at 350.
            const double base = 260 + band * 150;
            cairo_new_path(cr);
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 12; ++i)
                cairo_line_to(cr, w * i / 12.0, base + rng.range(-60, 40));
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            const Rgba top = mix(colour("#b3e5fc"), colour("#4f8fcf"), band * 0.3);
            fillAndOutline(cr, base - 60, h, top, darker(top, 0.3),
                           withAlpha(colour("#0d2a52"), 0.7), 4);
        }
        // The ceiling with icicles.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        // Teeth that alternate between 30 and 70 deep, plus up to 20 at random, so the lowest tip
        // is at 90, where the sparkles below begin.
        for (int i = 0; i <= 20; ++i)
            cairo_line_to(cr, w * i / 20.0, 30 + (i % 2) * 40 + rng.range(0, 20));
        cairo_line_to(cr, w, 0);
        cairo_close_path(cr);
        fillAndOutline(cr, 0, 80, colour("#e1f5fe"), colour("#81d4fa"), colour("#0d2a52"), 4);
        for (int i = 0; i < 40; ++i) {
            const double x = rng.range(0, w), y = rng.range(90, h * 0.7);
            starPath(cr, x, y, rng.range(3, 7), 1.5, 4, 0);
            setColour(cr, {1, 1, 1, 0.8});
            cairo_fill(cr);
        }
    } else if (style == "ship") {
        setVerticalGradient(cr, 0, 380, colour("#4fc3f7"), colour("#fff3e0"));
        cairo_paint(cr);
        glow(cr, w * 0.12, 70, 120, {1, 0.95, 0.6, 0.9});
        for (int i = 0; i < 4; ++i)
            cloud(cr, 200 + i * 330 + rng.range(-40, 40), 50 + rng.range(0, 50), 0.75);
        // The sea with little waves below the horizon.
        cairo_rectangle(cr, 0, 330, w, h - 330);
        setVerticalGradient(cr, 330, h, colour("#26c6da"), colour("#00838f"));
        cairo_fill(cr);
        for (int i = 0; i < 30; ++i) {
            // A crest of radius 12 centred at 345 or lower has its top at 333 or lower, so no wave
            // pokes above the horizon at 330.
            const double x = rng.range(0, w), y = rng.range(345, h);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 12, M_PI * 1.1, M_PI * 1.9);
            strokeWith(cr, {1, 1, 1, 0.7}, 3);
        }
        // An island far away.
        cairo_new_path(cr);
        cairo_move_to(cr, 980, 332);
        cairo_curve_to(cr, 1030, 280, 1110, 280, 1160, 332);
        cairo_close_path(cr);
        fillAndOutline(cr, 280, 332, colour("#9ccc65"), colour("#558b2f"), colour("ink"), 3);
        // Masts with furled-out sails behind the upper deck.
        for (double mx : {300.0, 700.0, 1080.0}) {
            // Each sail is painted over its own mast and hides part of it. Sails are 300 wide at
            // the top and the masts 400 and 380 apart, so gaps of 100 and 80 remain.
            cairo_rectangle(cr, mx - 9, 0, 18, h);
            fillAndOutline(cr, 0, h, colour("#a1714f"), colour("#6d4427"), colour("ink"), 3);
            cairo_new_path(cr);
            cairo_move_to(cr, mx - 150, 10);
            cairo_curve_to(cr, mx - 120, 90, mx + 120, 90, mx + 150, 10);
            cairo_line_to(cr, mx + 140, 170);
            cairo_curve_to(cr, mx + 90, 215, mx - 90, 215, mx - 140, 170);
            cairo_close_path(cr);
            fillAndOutline(cr, 0, 220, colour("#fffdf5"), colour("#e8dcc0"), colour("ink"), 4);
            cairo_move_to(cr, mx - 130, 110);
            cairo_curve_to(cr, mx - 60, 140, mx + 60, 140, mx + 130, 110);
            strokeWith(cr, colour("cherry"), 10);
        }
    } else {
        throw std::runtime_error("target_backdrop: unknown style \"" + style + "\"");
    }
}

}  // namespace assetgen::art
