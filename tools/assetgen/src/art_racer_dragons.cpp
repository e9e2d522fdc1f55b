// The race's dragons' body parts and the player's impact burst. Every part is outlined in the
// pack's ink and shaded top to bottom, so that parts overlapping at the joints read as one
// figure.
#include "tools/assetgen/src/art_racer_dragons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Draws one body part of a racing dragon per call, plus the burst shown on impact. A job's dragon
// name is lower-cased, turned into a look of colours and style words, and passed with the canvas
// size to the painter for the requested part. Sizes are mostly fractions of that canvas, so a part
// scales with its picture. Helpers build paths on the shared cairo context and others fill them,
// which makes the order of path, clip and state calls matter. Within a part, pieces at the back
// come first so that later ones hide their roots.
const Rgba kInk = colour("ink");
// Also serves as an inset: shapes stop this far from the canvas edge so that their outline isn't
// cut off.
constexpr double kLine = 3.5;

// Adds an ellipse to the current path without clearing it, so callers can combine shapes; the new
// sub-path avoids a line from the previous point. The scale is undone before anyone strokes, which
// keeps the pen round, while the path itself survives the restore. Both radii must be non-zero,
// because cairo rejects a zero scale and puts the context into an error state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Strokes the current path with the outline, then fills it with a shaded gradient: shapes
// made of several sub-paths lose their inner seams.
void outlineThenFill(cairo_t* cr, double y0, double y1, Rgba fill, Rgba shade, double line) {
    // Stroking consumes the path, so a copy is kept for the fill. The copy belongs to this
    // function and is freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, kInk);
    // Half of the stroke falls inside the shape and is covered by the fill afterwards, so doubling
    // it leaves the requested width visible: 3.5 is stroked as 7 and shows 3.5.
    cairo_set_line_width(cr, line * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    // Under the even-odd rule, the places where two sub-paths overlap would be left as holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setVerticalGradient(cr, y0, y1, fill, shade);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

// Takes the current path as its shape; y0 and y1 set where the lighter top and darker bottom of
// the gradient lie, not the size of the shape.
void shadedShape(cairo_t* cr, double y0, double y1, Rgba fill, double line = kLine) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, y0, y1, lighter(fill, 0.18), darker(fill, 0.16), kInk, line);
}

// A flame tongue pointing up from (x, base), h tall.
void flamePath(cairo_t* cr, double x, double base, double w, double h) {
    // Appends to the current path, so callers clear it first. The side controls differ, -0.1 w
    // against 0.15 w, which makes the tongue lean a little instead of being a symmetrical drop.
    cairo_move_to(cr, x - w / 2, base);
    cairo_curve_to(cr, x - w / 2, base - h * 0.5, x - w * 0.1, base - h * 0.6, x, base - h);
    cairo_curve_to(cr, x + w * 0.15, base - h * 0.55, x + w / 2, base - h * 0.5, x + w / 2, base);
    cairo_close_path(cr);
}

// Must be painted before the body, which then covers the roots of the row.
void crest(cairo_t* cr, double w, double cy, double rx, double ry, double crestH,
           const DragonLook& look) {
    if (look.crest == "none") return;
    const int n = look.crest == "plates" ? 4 : 5;
    for (int i = 0; i < n; ++i) {
        // Along the upper arc of the body, from the shoulder back to the hips.
        const double a = M_PI * (1.25 + 0.5 * (i + 0.5) / n);
        // Angles around 1.5 pi point up, since y grows downwards. With five pieces they run from
        // 1.3 pi to 1.7 pi, and the middle one stands exactly above the centre. At 0.9 of the
        // radii the roots lie inside the body's ellipse.
        const double bx = w / 2 + std::cos(a) * rx * 0.9, by = cy + std::sin(a) * ry * 0.9;
        // The third piece is the tallest and its neighbours shrink by 12 percent per step, so a
        // row of five measures 0.76, 0.88, 1, 0.88 and 0.76, and a row of four plates ends at
        // 0.88.
        const double s =
            crestH * (look.crest == "spines" ? 0.8 : 1.0) * (1 - 0.12 * std::abs(i - 2));
        cairo_new_path(cr);
        if (look.crest == "thorns") {
            // The base dips 4 below the anchor point, as in the other styles (6 for flames), so no
            // gap opens between the piece and the curved back.
            cairo_move_to(cr, bx - s * 0.45, by + 4);
            cairo_curve_to(cr, bx - s * 0.3, by - s * 0.4, bx - s * 0.1, by - s * 0.7, bx - s * 0.3,
                           by - s);
            cairo_curve_to(cr, bx + s * 0.2, by - s * 0.6, bx + s * 0.45, by - s * 0.3,
                           bx + s * 0.45, by + 4);
            cairo_close_path(cr);
            shadedShape(cr, by - s, by, look.horn, 3);
        } else if (look.crest == "plates") {
            cairo_move_to(cr, bx - s * 0.55, by + 4);
            cairo_line_to(cr, bx - s * 0.45, by - s * 0.55);
            cairo_line_to(cr, bx, by - s);
            cairo_line_to(cr, bx + s * 0.45, by - s * 0.55);
            cairo_line_to(cr, bx + s * 0.55, by + 4);
            cairo_close_path(cr);
            shadedShape(cr, by - s, by, look.spot, 3);
        } else if (look.crest == "flames") {
            flamePath(cr, bx, by + 6, s * 0.8, s * 1.1);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillAndOutline(cr, by - s, by, colour("sun"), colour("tangerine"), kInk, 3);
        } else {  // spines: small rounded cones
            cairo_move_to(cr, bx - s * 0.4, by + 4);
            cairo_curve_to(cr, bx - s * 0.3, by - s * 0.5, bx - s * 0.1, by - s * 0.9, bx, by - s);
            cairo_curve_to(cr, bx + s * 0.1, by - s * 0.9, bx + s * 0.3, by - s * 0.5, bx + s * 0.4,
                           by + 4);
            cairo_close_path(cr);
            shadedShape(cr, by - s, by, look.horn, 3);
        }
    }
}

// Understands "blink", "happy" and "dizzy"; any other word gives the open eye.
void eye(cairo_t* cr, double x, double y, double r, const std::string& eyes) {
    cairo_new_path(cr);
    if (eyes == "blink" || eyes == "happy") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, kInk);
        // The floor of 3 keeps closed eyes readable on small heads: r = 20 gives 7, while r = 8
        // would give 2.8 and is raised to 3.
        cairo_set_line_width(cr, std::max(3.0, r * 0.35));
        // Cairo's angles grow clockwise on screen, so the first arc is the lower part of a circle,
        // a lid hanging down, and the second the upper part, an eye arched in a smile.
        if (eyes == "blink")
            cairo_arc(cr, x, y - r * 0.2, r * 0.8, M_PI * 0.15, M_PI * 0.85);
        else
            cairo_arc(cr, x, y + r * 0.3, r * 0.75, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
        return;
    }
    ellipsePath(cr, x, y, r * 0.9, r);
    setColour(cr, colour("white"));
    // Keeps the path so that the same ellipse can be outlined next.
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (eyes == "dizzy") {
        cairo_new_path(cr);
        // Plots a spiral of two full turns in 40 short steps while the radius grows from 0 to 0.7
        // r. On an empty path the first cairo_line_to acts as a move, so no separate start is
        // needed.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0, a = t * 4 * M_PI, rr = r * 0.7 * t;
            cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
        }
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // The pupil sits right of the centre, towards the snout, so the dragon looks ahead. It reaches
    // 0.75 r to the right, still inside the white's 0.9 r.
    ellipsePath(cr, x + r * 0.25, y + r * 0.1, r * 0.5, r * 0.62);
    setColour(cr, colour("#2a1d3d"));
    cairo_fill(cr);
    cairo_arc(cr, x + r * 0.1, y - r * 0.2, r * 0.22, 0, 2 * M_PI);
    setColour(cr, colour("white"));
    cairo_fill(cr);
}

// Builds the horn pointing up from its root at the origin, then places and tilts it; a negative
// angle leans it back, away from the snout.
void horn(cairo_t* cr, double x, double y, double len, double angle, const DragonLook& look) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    const double wid = look.horns == "nubs" ? len * 0.55 : len * 0.38;
    cairo_move_to(cr, -wid / 2, 0);
    if (look.horns == "curled") {
        cairo_curve_to(cr, -wid / 2, -len * 0.7, -len * 0.2, -len, -len * 0.45, -len * 0.95);
        cairo_curve_to(cr, -len * 0.1, -len * 0.7, wid / 2, -len * 0.5, wid / 2, 0);
    } else {
        cairo_curve_to(cr, -wid / 2, -len * 0.6, -wid * 0.3, -len * 0.9, -wid * 0.5, -len);
        cairo_curve_to(cr, wid * 0.1, -len * 0.8, wid / 2, -len * 0.5, wid / 2, 0);
    }
    cairo_close_path(cr);
    // The path keeps its rotated shape, but the shading below is given in canvas coordinates, so
    // the rotation has to be undone first.
    cairo_restore(cr);
    shadedShape(cr, y - len, y, look.horn, 3);
}

}  // namespace

// A job without a "dragon" entry yields an empty name, which dragonLook then refuses.
std::string dragonOf(const PaintJob& job) {
    std::string who = job.draw.value("dragon", std::string());
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(who.begin(), who.end(), who.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return who;
}

// Compares exactly, so the name must already be in lower case, as dragonOf returns it. A branch
// sets just what differs from the defaults of DragonLook; changing those defaults therefore
// changes the dragons that leave a field out.
DragonLook dragonLook(const std::string& who) {
    DragonLook l;
    if (who == "sablewing") {  // a round plum-purple dragon with bat wings and a spade tail
        l.body = colour("grape");
        l.belly = colour("sand");
        l.wing = colour("#c9a7f5");
        l.wingBone = colour("plum");
        l.horn = colour("cream");
        l.spot = colour("#b794f0");
        l.crest = "spines";
        l.horns = "nubs";
    } else if (who == "thornglide") {  // a slender sea-green dragon with leaf wings and thorns
        l.body = colour("ocean");
        l.belly = colour("mint");
        l.wing = colour("grass");
        l.wingBone = colour("#2e6b1f");
        l.horn = colour("tangerine");
        l.spot = colour("#4dd0c0");
        l.wings = "leaf";
        l.tip = "leaf";
        l.crest = "thorns";
        l.snout = "long";
        l.horns = "long";
    } else if (who == "cragpaw") {  // a stocky rock-brown dragon with stone plates and a club
        l.body = colour("#8d6e63");
        l.belly = colour("#ffcc80");
        l.wing = colour("#bcaaa4");
        l.wingBone = colour("#5d4037");
        l.horn = colour("#eeeeee");
        l.spot = colour("#a1a1aa");
        l.tip = "club";
        l.crest = "plates";
        l.snout = "square";
        l.horns = "curled";
    } else if (who == "snargsnorl") {  // a sky-blue dragon with two heads
        l.body = colour("deepsky");
        l.belly = colour("#fff59d");
        l.wing = colour("#90caf9");
        l.wingBone = colour("#0d47a1");
        l.horn = colour("sun");
        l.spot = colour("#64b5f6");
        l.crest = "spines";
        l.snout = "wide";
        // dragonHead paints a single head per call; its "second" flag gives the other head a
        // lighter skin.
        l.heads = 2;
    } else if (who == "embermaw") {  // a fiery red dragon with flame wings, crest and tail
        l.body = colour("cherry");
        l.belly = colour("sun");
        l.wing = colour("tangerine");
        l.wingBone = colour("#8e1b1b");
        l.horn = colour("#4e342e");
        l.spot = colour("#ff7043");
        l.wings = "flame";
        l.tip = "flame";
        l.crest = "flames";
        l.snout = "wide";
        l.horns = "long";
    } else {
        // A misspelt name fails here instead of producing a dragon in default colours.
        throw std::runtime_error("unknown dragon \"" + who + "\"");
    }
    return l;
}

void dragonBody(cairo_t* cr, double w, double h, const DragonLook& look) {
    // Reserves the top 24 percent for the crest and fits the body into the rest. With h = 100 the
    // crest gets 24, the body's centre is at 62 and its vertical radius is 34.5; the tallest piece
    // is rooted near 31 and ends near 7, inside the canvas.
    const double crestH = look.crest == "none" ? 0 : h * 0.24;
    const double cx = w / 2, cy = crestH + (h - crestH) / 2;
    const double rx = w / 2 - kLine, ry = (h - crestH) / 2 - kLine;
    crest(cr, w, cy, rx, ry, crestH, look);
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    shadedShape(cr, cy - ry, cy + ry, look.body);
    // The belly: a lighter band along the underside, with soft plates.
    cairo_save(cr);
    // The clip is the body shrunk by the outline's width, so the belly, spots and highlight can't
    // paint over the ink. It lasts until the restore at the end.
    ellipsePath(cr, cx, cy, rx - kLine, ry - kLine);
    cairo_clip(cr);
    // This ellipse is centred almost on the body's lower edge and hangs out below it. The clip
    // cuts it to a band that starts a third of the radius under the centre.
    ellipsePath(cr, cx + rx * 0.12, cy + ry * 0.95, rx * 0.9, ry * 0.62);
    setVerticalGradient(cr, cy, cy + ry, lighter(look.belly, 0.2), darker(look.belly, 0.08));
    cairo_fill(cr);
    setColour(cr, withAlpha(darker(look.belly, 0.35), 0.8));
    cairo_set_line_width(cr, 2);
    // Five shallow arcs, spaced evenly around the belly's centre, which is shifted by the same
    // 0.12 rx as the band.
    for (int i = -2; i <= 2; ++i) {
        const double x = cx + rx * 0.12 + i * rx * 0.26;
        cairo_new_path(cr);
        cairo_arc(cr, x, cy + ry * 0.2, ry * 0.5, M_PI * 0.35, M_PI * 0.65);
        cairo_stroke(cr);
    }
    // Spots on the back and a highlight.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        ellipsePath(cr, cx - rx * (0.45 - i * 0.33), cy - ry * (0.45 - 0.08 * (i % 2)), rx * 0.1,
                    ry * 0.12);
        setColour(cr, withAlpha(look.spot, 0.9));
        cairo_fill(cr);
    }
    // Comes before the restore so that the soft light also stays within the body.
    glow(cr, cx - rx * 0.2, cy - ry * 0.55, std::min(rx, ry) * 0.6, {1, 1, 1, 0.3});
    cairo_restore(cr);
}

// Paints horns, then the merged neck, skull and snout, then the face on top. The head looks to the
// right, and the neck runs down to the bottom edge at the left.
void dragonHead(cairo_t* cr, double w, double h, const DragonLook& look, const std::string& eyes,
                bool second) {
    const Rgba skin = second ? lighter(look.body, 0.12) : look.body;
    const double m = std::min(w, h);
    const double kx = w * 0.36, ky = h * 0.46, kr = m * 0.27;  // the cranium
    const bool longSnout = look.snout == "long";
    // Centre and half width are chosen together so that the snout ends inside the canvas. With w =
    // 200 a long snout spans 68 to 196, which leaves 4 for the outline, and the others end at 184.
    const double sx = longSnout ? w * 0.66 : w * 0.64, sy = h * 0.58;
    const double srx = longSnout ? w * 0.32 : w * 0.28;
    const double sry = look.snout == "wide" ? h * 0.22 : longSnout ? h * 0.14 : h * 0.18;
    // Horns and ears behind the head.
    const double hornLen = look.horns == "nubs" ? m * 0.24 : m * 0.36;
    // Both roots lie about 0.9 kr from the skull's centre, inside its circle, so the skull painted
    // next hides them. The rear horn leans further back and the front one is a tenth shorter.
    horn(cr, kx - kr * 0.55, ky - kr * 0.7, hornLen, -0.7, look);
    horn(cr, kx - kr * 0.05, ky - kr * 0.9, hornLen * 0.9, -0.35, look);
    // Neck, cranium and snout as one shape.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.04, h - kLine);
    cairo_curve_to(cr, w * 0.02, h * 0.7, kx - kr * 0.9, ky, kx - kr * 0.5, ky - kr * 0.2);
    cairo_line_to(cr, kx + kr * 0.3, ky + kr * 0.9);
    cairo_curve_to(cr, kx, h * 0.85, w * 0.3, h * 0.9, w * 0.32, h - kLine);
    cairo_close_path(cr);
    ellipsePath(cr, kx, ky, kr, kr);
    if (look.snout == "square") {
        // Without a fresh sub-path the rectangle could be joined to the skull by a stray line;
        // ellipsePath does this for itself.
        cairo_new_sub_path(cr);
        roundedRect(cr, sx - srx, sy - sry, srx * 2, sry * 2, sry * 0.7);
    } else {
        ellipsePath(cr, sx, sy, srx, sry);
    }
    // One call for all the sub-paths: outlining them separately would draw ink lines across the
    // neck and snout.
    outlineThenFill(cr, ky - kr, h, lighter(skin, 0.2), darker(skin, 0.15), kLine);
    // A lighter jaw along the underside of the snout.
    cairo_save(cr);
    // Clips to the snout without its outline, so the jaw colour follows the snout's curve and
    // leaves the ink alone. A square snout uses this ellipse too.
    ellipsePath(cr, sx, sy, srx - kLine, sry - kLine);
    cairo_clip(cr);
    ellipsePath(cr, sx + srx * 0.1, sy + sry * 0.95, srx * 0.95, sry * 0.55);
    setColour(cr, look.belly);
    cairo_fill(cr);
    cairo_restore(cr);
    // Smile, nostril and a rosy cheek.
    cairo_new_path(cr);
    cairo_move_to(cr, sx - srx * 0.45, sy + sry * 0.25);
    cairo_curve_to(cr, sx - srx * 0.1, sy + sry * 0.75, sx + srx * 0.5, sy + sry * 0.7,
                   sx + srx * 0.78, sy + sry * 0.2);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (look.snout == "wide" || look.snout == "square") {  // two little teeth
        for (int i = 0; i < 2; ++i) {
            // The second tooth sits further forward and slightly higher, following the mouth as it
            // rises to the right.
            const double tx = sx + srx * (0.15 + 0.25 * i), ty = sy + sry * 0.58 - i * sry * 0.06;
            cairo_new_path(cr);
            cairo_move_to(cr, tx - 4, ty - 1);
            cairo_line_to(cr, tx, ty + 7);
            cairo_line_to(cr, tx + 4, ty - 1);
            cairo_close_path(cr);
            setColour(cr, colour("white"));
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
    ellipsePath(cr, sx + srx * 0.62, sy - sry * 0.4, m * 0.035, m * 0.025);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipsePath(cr, kx + kr * 0.55, ky + kr * 0.55, kr * 0.28, kr * 0.18);
    setColour(cr, withAlpha(colour("rose"), 0.75));
    cairo_fill(cr);
    glow(cr, kx - kr * 0.3, ky - kr * 0.4, kr * 0.7, {1, 1, 1, 0.3});
    // The big friendly eye and a brow.
    eye(cr, kx + kr * 0.2, ky - kr * 0.12, kr * 0.48, eyes);
    cairo_new_path(cr);
    // Nearly concentric with the eye but wider, so the brow floats clear of it: with kr = 50 the
    // eye's radius is 24 and the brow's is 36. The arc covers mainly the upper left, behind the
    // eye's top.
    cairo_arc(cr, kx + kr * 0.2, ky - kr * 0.1, kr * 0.72, M_PI * 1.2, M_PI * 1.7);
    setColour(cr, darker(skin, 0.35));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// The wing hangs from a shoulder near the lower right corner and spreads up and to the left. The
// far wing uses the same shape in darker colours, which sets it behind the body.
void dragonWing(cairo_t* cr, double w, double h, const DragonLook& look, bool far) {
    const Rgba membrane = far ? darker(look.wing, 0.22) : look.wing;
    const Rgba bone = far ? darker(look.wingBone, 0.2) : look.wingBone;
    const double rx = w * 0.84, ry = h - kLine * 2;  // the root, at the shoulder
    if (look.wings == "leaf") {
        // Three long leaves fanning up and back from the shoulder, with midribs and veins.
        const double tips[3][2] = {
            {w * 0.5, kLine * 2}, {w * 0.12, h * 0.18}, {kLine * 2, h * 0.52}};
        // Counts down so that the most upright leaf is painted last and overlaps the others.
        for (int i = 2; i >= 0; --i) {
            const double tx = tips[i][0], ty = tips[i][1];
            const double dx = tx - rx, dy = ty - ry, len = std::hypot(dx, dy);
            // The vector (nx, ny) has length 1 and stands at right angles to the midrib, so adding
            // or subtracting it moves a point to either side of the leaf. On a 200 by 100 canvas
            // the first leaf runs from (168, 93) to (100, 7), is about 110 long and gets a width
            // factor of 22.
            const double nx = -dy / len, ny = dx / len, wid = len * (0.2 - i * 0.02);
            const double mx = (rx + tx) / 2, my = (ry + ty) / 2;
            cairo_new_path(cr);
            cairo_move_to(cr, rx, ry);
            cairo_curve_to(cr, mx + nx * wid, my + ny * wid, tx + nx * wid * 0.3,
                           ty + ny * wid * 0.3, tx, ty);
            cairo_curve_to(cr, tx - nx * wid * 0.3, ty - ny * wid * 0.3, mx - nx * wid,
                           my - ny * wid, rx, ry);
            cairo_close_path(cr);
            const Rgba leaf = i == 1 ? lighter(membrane, 0.12) : membrane;
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillAndOutline(cr, 0, h, lighter(leaf, 0.25), darker(leaf, 0.1), kInk, kLine);
            cairo_new_path(cr);
            cairo_move_to(cr, rx, ry);
            // The midrib stops 8 percent before the tip, so it doesn't run over the outline's
            // point.
            cairo_line_to(cr, tx + (rx - tx) * 0.08, ty + (ry - ty) * 0.08);
            setColour(cr, bone);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // Veins leave the midrib at a quarter, half and three quarters of its length, one to
            // either side, and slant towards the tip. They are gathered in one path and stroked
            // together.
            for (int v = 1; v <= 3; ++v) {
                const double t = v / 4.0, px = rx + dx * t, py = ry + dy * t;
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, px, py);
                    cairo_line_to(cr, px + dx * 0.12 + nx * wid * 0.55 * s,
                                  py + dy * 0.12 + ny * wid * 0.55 * s);
                }
            }
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        return;
    }
    // A bat wing: an arm up to the wrist, fingers fanning back, a scalloped membrane.
    const double wx = w * 0.58, wy = h * 0.14;
    const double fingers[3][2] = {
        {kLine * 2, h * 0.16}, {w * 0.06, h * 0.56}, {w * 0.34, h * 0.86}};
    cairo_new_path(cr);
    // The outline goes from the shoulder to the wrist, on to the first fingertip and then back
    // along the trailing edge, where the loop adds one stretch per step.
    cairo_move_to(cr, rx, ry);
    cairo_line_to(cr, wx, wy);
    cairo_line_to(cr, fingers[0][0], fingers[0][1]);
    double px = fingers[0][0], py = fingers[0][1];
    for (int i = 1; i <= 3; ++i) {
        // The third step has no finger left and ends at the shoulder, which closes the membrane.
        const double nx = i < 3 ? fingers[i][0] : rx, ny = i < 3 ? fingers[i][1] : ry;
        // Each scallop bows in towards the wrist.
        const double mx = (px + nx) / 2 + (wx - (px + nx) / 2) * 0.28;
        // Moves the midpoint between two tips 28 percent of the way to the wrist. On a 200 by 100
        // canvas, tips at (7, 16) and (12, 56) have their middle at (9.5, 36), which moves to
        // about (39, 30).
        const double my = (py + ny) / 2 + (wy - (py + ny) / 2) * 0.28;
        if (look.wings == "flame") {
            // Flickering tongues along the trailing edge.
            cairo_curve_to(cr, px + (mx - px) * 0.3, py + (my - py) * 0.9 + 10, mx - 6, my + 14, mx,
                           my);
            // The controls on both sides of the notch lie 14 below it, so the edge turns sharply
            // there and the pieces hang like tongues of fire.
            cairo_curve_to(cr, mx + 6, my + 14, nx + (mx - nx) * 0.3, ny + (my - ny) * 0.9 + 10, nx,
                           ny);
        } else {
            cairo_curve_to(cr, px + (mx - px) * 0.6, py + (my - py) * 0.6, mx, my, mx, my);
            cairo_curve_to(cr, mx, my, nx + (mx - nx) * 0.6, ny + (my - ny) * 0.6, nx, ny);
        }
        px = nx;
        py = ny;
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A flame wing fades from yellow to the membrane colour. On the far wing the yellow just loses
    // its extra lightening, while the membrane is already darkened.
    if (look.wings == "flame")
        fillAndOutline(cr, 0, h, lighter(colour("sun"), far ? 0 : 0.3), membrane, kInk, kLine);
    else
        fillAndOutline(cr, 0, h, lighter(membrane, 0.25), darker(membrane, 0.12), kInk, kLine);
    // Arm and finger bones, and the claw at the wrist.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, rx, ry);
    cairo_line_to(cr, wx, wy);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 10);
    // Keeps the arm's path for a second, narrower stroke: bone 5 wide on ink 10 wide leaves a dark
    // rim of 2.5 on either side.
    cairo_stroke_preserve(cr);
    setColour(cr, bone);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The finger bones stop 5 percent short of the tips so that they don't cover the membrane's
    // outline.
    for (const auto& f : fingers) {
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, f[0] + (wx - f[0]) * 0.05, f[1] + (wy - f[1]) * 0.05);
    }
    setColour(cr, bone);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, wx - 5, wy + 2);
    cairo_line_to(cr, wx + 6, wy - 9);
    cairo_line_to(cr, wx + 5, wy + 4);
    cairo_close_path(cr);
    shadedShape(cr, wy - 9, wy + 4, look.horn, 2);
}

void dragonLeg(cairo_t* cr, double w, double h, const DragonLook& look, bool far) {
    const Rgba skin = far ? darker(look.body, 0.2) : look.body;
    cairo_new_path(cr);
    // Thigh, shin and foot go into one path and are outlined together, so no ink lines show at the
    // knee and ankle.
    ellipsePath(cr, w / 2, h * 0.3, w / 2 - kLine, h * 0.28);
    roundedRect(cr, w * 0.28, h * 0.3, w * 0.44, h * 0.5, w * 0.2);
    ellipsePath(cr, w * 0.56, h * 0.8, w * 0.36, h * 0.14);
    outlineThenFill(cr, 0, h, lighter(skin, 0.15), darker(skin, 0.15), 3);
    for (int i = 0; i < 3; ++i) {  // claws
        // The claws start at 0.9 h, on the foot, and end at 0.98 h: on a leg 100 tall they run
        // from about 88 to 98.
        const double cx = w * (0.4 + i * 0.2), cy = h * 0.9;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4, cy - 2);
        cairo_line_to(cr, cx + 4, cy + h * 0.08);
        cairo_line_to(cr, cx + 4, cy - 3);
        cairo_close_path(cr);
        shadedShape(cr, cy - 3, cy + h * 0.08, look.horn, 1.5);
    }
}

void dragonTail(cairo_t* cr, double w, double h, const DragonLook& look) {
    const double tipX = w * 0.2, tipY = h * 0.4;
    // Limited by both sides so that the tip fits flat as well as tall pictures. At 200 by 100 it
    // is the smaller of 40 and 42, around a centre at (40, 40).
    const double tipS = std::min(w * 0.2, h * 0.42);
    // The tip first, so the tail's end tucks under it.
    cairo_new_path(cr);
    // A tip word other than "spade", "leaf" or "club" ends in the last branch and is drawn as a
    // flame.
    if (look.tip == "spade") {
        cairo_move_to(cr, tipX + tipS * 0.3, tipY);
        cairo_curve_to(cr, tipX, tipY - tipS * 0.9, tipX - tipS * 0.5, tipY - tipS * 0.6,
                       tipX - tipS * 0.9, tipY - tipS * 0.2);
        cairo_curve_to(cr, tipX - tipS * 0.5, tipY + tipS * 0.1, tipX - tipS * 0.2,
                       tipY + tipS * 0.6, tipX + tipS * 0.3, tipY);
        cairo_close_path(cr);
        shadedShape(cr, tipY - tipS, tipY + tipS, look.horn, 3);
    } else if (look.tip == "leaf") {
        cairo_move_to(cr, tipX + tipS * 0.3, tipY);
        cairo_curve_to(cr, tipX - tipS * 0.2, tipY - tipS * 0.8, tipX - tipS * 0.8,
                       tipY - tipS * 0.6, tipX - tipS * 1.1, tipY - tipS * 0.5);
        cairo_curve_to(cr, tipX - tipS * 0.7, tipY + tipS * 0.1, tipX - tipS * 0.2,
                       tipY + tipS * 0.4, tipX + tipS * 0.3, tipY);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillAndOutline(cr, tipY - tipS, tipY + tipS, lighter(look.wing, 0.25), look.wing, kInk, 3);
        cairo_move_to(cr, tipX + tipS * 0.2, tipY);
        cairo_line_to(cr, tipX - tipS * 0.95, tipY - tipS * 0.45);
        setColour(cr, look.wingBone);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (look.tip == "club") {
        // Six spikes stand a sixth of a turn apart, each with its point midway between its two
        // base corners. For a tip size of 40 the bases lie 16 from the centre and the points 34,
        // so the ball of radius 22 painted next covers the bases and leaves the points showing.
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI * (0.5 + i / 3.0);
            cairo_move_to(cr, tipX + std::cos(a) * tipS * 0.4, tipY + std::sin(a) * tipS * 0.4);
            cairo_line_to(cr, tipX + std::cos(a + 0.25) * tipS * 0.85,
                          tipY + std::sin(a + 0.25) * tipS * 0.85);
            cairo_line_to(cr, tipX + std::cos(a + 0.5) * tipS * 0.4,
                          tipY + std::sin(a + 0.5) * tipS * 0.4);
            cairo_close_path(cr);
        }
        shadedShape(cr, tipY - tipS, tipY + tipS, look.horn, 2.5);
        cairo_arc(cr, tipX, tipY, tipS * 0.55, 0, 2 * M_PI);
        shadedShape(cr, tipY - tipS, tipY + tipS, look.spot, 3);
    } else {  // flame
        cairo_save(cr);
        cairo_translate(cr, tipX, tipY);
        // Turns the upright flame by 81 degrees, so it points left and slightly up, away from the
        // tail. Its base then lies right of the tip's centre, where the tail covers it.
        cairo_rotate(cr, -M_PI * 0.45);
        flamePath(cr, 0, tipS * 0.3, tipS * 1.1, tipS * 1.5);
        // Undone before filling so that the gradient runs from top to bottom of the picture and
        // the colours match the coordinates given.
        cairo_restore(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillAndOutline(cr, tipY - tipS, tipY + tipS, colour("sun"), colour("tangerine"), kInk, 3);
    }
    // A tapering tail curling up to the tip.
    cairo_new_path(cr);
    // The thick end spans most of the right edge, where the tail meets the body, and both curves
    // narrow towards the tip's centre.
    cairo_move_to(cr, w - kLine, h * 0.12);
    cairo_curve_to(cr, w * 0.7, h * 0.2, w * 0.5, h * 0.7, tipX + tipS * 0.2, tipY - h * 0.05);
    cairo_curve_to(cr, tipX + tipS * 0.3, tipY + h * 0.08, w * 0.5, h * 0.95, w - kLine, h * 0.88);
    cairo_close_path(cr);
    shadedShape(cr, 0, h, look.body);
    // Belly plates along the underside.
    setColour(cr, withAlpha(look.belly, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.93, h * 0.8);
    cairo_curve_to(cr, w * 0.6, h * 0.82, w * 0.5, h * 0.55, w * 0.38, h * 0.45);
    cairo_stroke(cr);
}

// Picks the painter from the job's "shape". An absent or unknown shape throws with the job's name
// in the message, and an unknown dragon throws before that. Wings and legs take the "far" flag,
// and "eyes" matters just for heads.
void racerDragonPart(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const DragonLook look = dragonLook(dragonOf(job));
    const std::string shape = job.draw.value("shape", std::string());
    const bool far = job.draw.value("far", false);
    if (shape == "body")
        dragonBody(cr, W, H, look);
    else if (shape == "head")
        dragonHead(cr, W, H, look, job.draw.value("eyes", std::string("open")));
    else if (shape == "wing")
        dragonWing(cr, W, H, look, far);
    else if (shape == "leg")
        dragonLeg(cr, W, H, look, far);
    else if (shape == "tail")
        dragonTail(cr, W, H, look);
    else
        throw std::runtime_error(job.name + ": unknown dragon part \"" + shape + "\"");
}

void racerImpact(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Adding 1 gives the first frame a visible size and brings the last one to exactly 1: four
    // frames give 0.25, 0.5, 0.75 and 1. The maximum guards against dividing by a frame count of
    // zero.
    const double t = (job.frame + 1.0) / std::max(1, job.frames);  // grows, then fades
    const double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.5 * (0.45 + 0.5 * t);
    // Full strength up to 0.7, then a straight fall to 0.2 on the last frame, so the burst doesn't
    // vanish completely; at 0.75 it is about 0.87.
    const double fade = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3 * 0.8;
    // Collects the whole burst off screen so that it can fade as one picture. Fading the shapes
    // one by one would let the lower ones show through the upper ones.
    cairo_push_group(cr);
    starPath(cr, cx, cy, r - 4, r * 0.55, 9, t * 0.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, cy - r, cy + r, colour("sun"), colour("tangerine"), kInk, 4);
    // The pale core has the same nine points but is turned by a further 0.3, so its points don't
    // line up with those of the outer star.
    starPath(cr, cx, cy, r * 0.6, r * 0.35, 9, t * 0.6 + 0.3);
    setColour(cr, colour("#fffde7"));
    cairo_fill(cr);
    // Little stars flying out.
    for (int i = 0; i < 5; ++i) {
        // Spaces the five small stars evenly around the centre. Their distance grows from 0.7 r
        // towards r while r grows too, so they outrun the burst.
        const double a = 2 * M_PI * i / 5 + 0.4, d = r * (0.7 + 0.3 * t);
        starPath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 9, 4, 5, a);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillAndOutline(cr, cy - r, cy + r, colour("white"), colour("sun"), kInk, 2);
    }
    cairo_pop_group_to_source(cr);
    // Paints the finished group once with the frame's strength; popping it as the source just
    // before also ends the redirection begun by the push.
    cairo_paint_with_alpha(cr, fade);
}

}  // namespace assetgen::art
