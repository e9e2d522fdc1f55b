// The coloring book's stickers: bold, outlined cartoon pictures with a white sticker border.
#include <cmath>
#include <string>

#include "tools/assetgen/src/art_coloring.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints one sticker, picked by a kind string, and puts a white border around it. cbSticker opens
// a cairo group, maps a design square of 100 by 100 units onto the canvas and has drawKind paint
// there; the popped group is stamped in a ring to make the border and then painted once more on
// top. drawKind is a chain of branches that return when done, and within a picture later shapes
// cover earlier ones. The helpers share the context's current path, source and line settings, so
// leftovers from one shape can leak into the next unless a new path is started.
const Rgba kInk{0.16, 0.11, 0.30, 1};

// Adds a circle to the current path without clearing it, so several circles can be collected and
// painted in one go. The new sub path matters: cairo_arc would otherwise draw a straight line from
// the last point to the start of the circle.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// Two passes: dark discs, then white highlights shifted up and right by 0.35 r. A highlight's far
// edge lies about 0.85 r from the eye's centre (0.35 * 1.41 + 0.35), so it stays inside the disc.
// Equal x1 and x2 give a single eye, which the fish uses.
void eyes(cairo_t* cr, double x1, double x2, double y, double r) {
    cairo_new_path(cr);
    circle(cr, x1, y, r);
    circle(cr, x2, y, r);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, x1 + r * 0.35, y - r * 0.35, r * 0.35);
    circle(cr, x2 + r * 0.35, y - r * 0.35, r * 0.35);
    setColour(cr, colour("white"));
    cairo_fill(cr);
}

// The y axis points down, so the angles from 0.15 pi to 0.85 pi run along the lower part of the
// circle. cx and cy are the circle's centre, not the mouth's: with cy 54 and r 8 the lowest point
// of the smile is at y 62.
void smile(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0.15 * M_PI, 0.85 * M_PI);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Expects the caller to have scaled the context so that the picture fills 0 to 100 on both axes,
// with y going down. Line widths below are in the same units and grow with the sticker. The order
// of the shapes in a branch is their stacking order.
void drawKind(cairo_t* cr, const std::string& kind) {
    // The 0 and 100 are the height of the whole design square, not of the shape being filled, so
    // parts of one picture are shaded on a common scale.
    auto fillC = [&](Rgba c) {
        fillAndOutline(cr, 0, 100, lighter(c, 0.35), darker(c, 0.12), kInk, 2.6);
    };
    // Overlapping round parts (wool, cloud puffs) with one outline around all of them.
    auto unionC = [&](Rgba c) {
        // The stroke has to come before the fill. Half of the 5.2 line lies outside the shape and
        // stays visible as a 2.6 outline, the width fillC uses; the other half, and the edges
        // where parts overlap, are covered by the fill. With the fill first, each puff's edge
        // would show inside the body.
        setColour(cr, kInk);
        cairo_set_line_width(cr, 5.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setVerticalGradient(cr, 0, 100, lighter(c, 0.35), darker(c, 0.12));
        cairo_fill(cr);
    };
    // Several branches add their first shape without starting a path of their own, so an old path
    // must be dropped here or it would be painted along with that shape.
    cairo_new_path(cr);
    if (kind == "dragon_green" || kind == "dragon_red" || kind == "dragon_blue") {
        const Rgba body = colour(kind == "dragon_green" ? "grass"
                                 : kind == "dragon_red" ? "cherry"
                                                        : "deepsky");
        drawDragon(cr, 52, 55, 62, body, colour("sun"), kind == "dragon_blue");
        return;
    }
    if (kind == "sheep" || kind == "sheep_black") {
        const bool dark = kind == "sheep_black";
        // Ten puffs of radius 13 sit on an ellipse of 22 by 16. Neighbouring centres are at most
        // about 13.6 apart, so the puffs overlap, but they leave a gap in the middle that the
        // ellipse below fills.
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * M_PI / 10;
            circle(cr, 46 + std::cos(a) * 22, 50 + std::sin(a) * 16, 13);
        }
        // Without a new sub path a line would run from the last puff to the start of the ellipse.
        cairo_new_sub_path(cr);
        // Cairo transforms points as they join the path, so the scale shapes the ellipse (25.2 by
        // 18) and can be undone before painting. Stroking while still scaled would make the
        // outline thicker at the sides than at the top. The other ellipses here use the same
        // order.
        cairo_save(cr);
        cairo_translate(cr, 46, 50);
        cairo_scale(cr, 1.4, 1);
        cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
        cairo_restore(cr);
        unionC(dark ? colour("#8a8296") : colour("white"));
        cairo_new_path(cr);
        cairo_rectangle(cr, 30, 66, 7, 18);
        cairo_rectangle(cr, 54, 66, 7, 18);
        fillC(colour("#4a3f5c"));
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 74, 44);
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
        cairo_restore(cr);
        fillC(colour("#4a3f5c"));
        eyes(cr, 70, 79, 41, 2.6);
        return;
    }
    if (kind == "star") {
        starPath(cr, 50, 52, 44, 20, 5, 0);
        fillC(colour("sun"));
        eyes(cr, 42, 58, 48, 3.5);
        smile(cr, 50, 54, 8);
        return;
    }
    if (kind == "heart") {
        heartPath(cr, 50, 52, 80);
        fillC(colour("cherry"));
        cairo_new_path(cr);
        circle(cr, 34, 36, 7);
        // The partial alpha lets the red show through the shine.
        setColour(cr, {1, 1, 1, 0.6});
        cairo_fill(cr);
        return;
    }
    if (kind == "flower" || kind == "tulip") {
        if (kind == "flower") {
            // Petal centres are 22 apart and the radius is 15, so neighbours overlap. The hole
            // they leave in the middle reaches less than 9 units from the centre, and the disc of
            // radius 14 painted next hides it.
            for (int i = 0; i < 6; ++i) {
                const double a = i * M_PI / 3;
                circle(cr, 50 + std::cos(a) * 22, 44 + std::sin(a) * 22, 15);
            }
            fillC(colour("rose"));
            cairo_new_path(cr);
            circle(cr, 50, 44, 14);
            fillC(colour("sun"));
            smile(cr, 50, 44, 6);
        } else {
            // The stem goes first, so that the flower head, which reaches down to y 58, covers its
            // top at y 50.
            cairo_rectangle(cr, 47, 50, 6, 40);
            fillC(colour("grass"));
            cairo_new_path(cr);
            cairo_move_to(cr, 28, 20);
            cairo_line_to(cr, 39, 34);
            cairo_line_to(cr, 50, 16);
            cairo_line_to(cr, 61, 34);
            cairo_line_to(cr, 72, 20);
            cairo_curve_to(cr, 76, 48, 66, 58, 50, 58);
            cairo_curve_to(cr, 34, 58, 24, 48, 28, 20);
            cairo_close_path(cr);
            fillC(colour("tangerine"));
        }
        return;
    }
    if (kind == "castle") {
        // Back to front: wall, towers over its sides, then roofs. The roofs end at y 30 and the
        // towers begin at 28, so no gap shows between them. The loop's x values are the tower
        // centres, 12 + 9 and 70 + 9.
        cairo_rectangle(cr, 22, 40, 56, 50);
        fillC(colour("#c9c3e6"));
        cairo_new_path(cr);
        cairo_rectangle(cr, 12, 28, 18, 62);
        cairo_rectangle(cr, 70, 28, 18, 62);
        fillC(colour("#b7aee0"));
        for (double x : {21.0, 79.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - 12, 30);
            cairo_line_to(cr, x, 6);
            cairo_line_to(cr, x + 12, 30);
            cairo_close_path(cr);
            fillC(colour("cherry"));
        }
        cairo_new_path(cr);
        // From pi to 2 pi the arc passes over the top, from (40, 72) to (60, 72). The two lines
        // add the straight sides and the foot, and closing the path draws the left side.
        cairo_arc(cr, 50, 72, 10, M_PI, 2 * M_PI);
        cairo_line_to(cr, 60, 90);
        cairo_line_to(cr, 40, 90);
        cairo_close_path(cr);
        fillC(colour("wood"));
        return;
    }
    if (kind == "rainbow") {
        const char* bands[] = {"cherry", "tangerine", "sun", "grass", "deepsky", "grape"};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            // Each band runs out along its outer arc and back along the inner one, so the path
            // encloses just the ring. Radii shrink by 6 a step, from 44 and 38 to 14 and 8, which
            // makes one band's inner edge the next one's outer edge.
            cairo_arc(cr, 50, 78, 44 - i * 6, M_PI, 2 * M_PI);
            cairo_arc_negative(cr, 50, 78, 38 - i * 6, 2 * M_PI, M_PI);
            cairo_close_path(cr);
            fillAndOutline(cr, 0, 100, colour(bands[i]), colour(bands[i]), kInk, 1.6);
        }
        cairo_new_path(cr);
        circle(cr, 12, 80, 10);
        circle(cr, 88, 80, 10);
        fillC(colour("white"));
        return;
    }
    if (kind == "sun") {
        for (int i = 0; i < 12; ++i) {
            cairo_new_path(cr);
            const double a = i * M_PI / 6;
            // A ray's base corners lie on radius 28, the same as the disc painted after the loop,
            // so the disc hides the base lines and the rays seem to grow from behind it.
            cairo_move_to(cr, 50 + std::cos(a - 0.15) * 28, 50 + std::sin(a - 0.15) * 28);
            cairo_line_to(cr, 50 + std::cos(a) * 46, 50 + std::sin(a) * 46);
            cairo_line_to(cr, 50 + std::cos(a + 0.15) * 28, 50 + std::sin(a + 0.15) * 28);
            cairo_close_path(cr);
            fillC(colour("orange"));
        }
        cairo_new_path(cr);
        circle(cr, 50, 50, 28);
        fillC(colour("sun"));
        eyes(cr, 41, 59, 45, 3.5);
        smile(cr, 50, 52, 10);
        return;
    }
    if (kind == "cloud" || kind == "moon") {
        if (kind == "cloud") {
            // The puffs end at y 74, 68 and 75, while the bar below them ends at 76 and gives the
            // cloud a flat base. unionC then hides the edges between the parts.
            circle(cr, 36, 56, 18);
            circle(cr, 56, 46, 22);
            circle(cr, 74, 60, 15);
            cairo_new_sub_path(cr);
            roundedRect(cr, 20, 56, 66, 20, 10);
            unionC(colour("white"));
            eyes(cr, 48, 64, 56, 3);
        } else {
            // A crescent: the full moon with a bite taken out, outlined along the bite.
            cairo_arc(cr, 50, 50, 38, 0, 2 * M_PI);
            fillC(colour("#fff3a0"));
            cairo_new_path(cr);
            cairo_arc(cr, 66, 40, 32, 0, 2 * M_PI);
            // This operator erases what is already painted, in proportion to the source's alpha;
            // the white itself never shows. It works on the group opened by cbSticker, so the
            // canvas behind is untouched. The operator must go back to OVER before the next shape,
            // or that shape would erase too.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            setColour(cr, colour("white"));
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_save(cr);
            cairo_new_path(cr);
            // The clip radius is the moon's 38 plus half of the 2.6 line, so the new outline
            // follows the bite but stops at the moon's outer edge.
            cairo_arc(cr, 50, 50, 39.3, 0, 2 * M_PI);
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 66, 40, 32, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
            // Restoring drops the clip. The small star reaches beyond radius 39.3 and would lose
            // its outer points otherwise.
            cairo_restore(cr);
            cairo_new_path(cr);
            starPath(cr, 76, 74, 10, 4, 5, 0);
            fillC(colour("sun"));
        }
        return;
    }
    if (kind == "butterfly") {
        // Multiplying offsets by side mirrors the wings about x 50. The upper wings are 20 wide
        // from centres at 30 and 70, so they meet at 50, where the body painted last covers the
        // seam.
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, 50 + side * 20, 38);
            cairo_scale(cr, 1, 1.2);
            cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
            cairo_restore(cr);
            fillC(colour("grape"));
            cairo_new_path(cr);
            circle(cr, 50 + side * 16, 70, 13);
            fillC(colour("rose"));
            cairo_new_path(cr);
            circle(cr, 50 + side * 20, 38, 7);
            fillC(colour("sun"));
        }
        cairo_new_path(cr);
        roundedRect(cr, 45, 24, 10, 60, 5);
        fillC(colour("#4a3f5c"));
        return;
    }
    if (kind == "balloon") {
        // The string is painted first. It starts at y 72, just above the balloon's lowest point at
        // about 73, so the balloon covers its end.
        cairo_move_to(cr, 50, 72);
        cairo_curve_to(cr, 46, 82, 56, 88, 50, 98);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 50, 40);
        cairo_scale(cr, 1, 1.18);
        cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
        cairo_restore(cr);
        fillC(colour("deepsky"));
        cairo_new_path(cr);
        circle(cr, 40, 28, 6);
        setColour(cr, {1, 1, 1, 0.7});
        cairo_fill(cr);
        return;
    }
    if (kind == "crown") {
        cairo_move_to(cr, 14, 76);
        cairo_line_to(cr, 10, 30);
        cairo_line_to(cr, 32, 50);
        cairo_line_to(cr, 50, 18);
        cairo_line_to(cr, 68, 50);
        cairo_line_to(cr, 90, 30);
        cairo_line_to(cr, 86, 76);
        cairo_close_path(cr);
        fillC(colour("gold"));
        cairo_new_path(cr);
        circle(cr, 30, 66, 5);
        circle(cr, 50, 64, 6);
        circle(cr, 70, 66, 5);
        fillC(colour("cherry"));
        return;
    }
    if (kind == "fish") {
        // The tail comes first because the body reaches to about x 79.6 (46 + 24 * 1.4) and covers
        // the tail's point at 70.
        cairo_move_to(cr, 70, 50);
        cairo_line_to(cr, 92, 30);
        cairo_line_to(cr, 92, 70);
        cairo_close_path(cr);
        fillC(colour("orange"));
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 46, 50);
        cairo_scale(cr, 1.4, 1);
        cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
        cairo_restore(cr);
        fillC(colour("tangerine"));
        eyes(cr, 28, 28, 44, 4);
        return;
    }
    if (kind == "cake") {
        // Built from the bottom up: the icing covers the top edge of the cake, the candle stands
        // on the icing at y 46, and the flame ends at the candle's top, y 24.
        roundedRect(cr, 18, 50, 64, 38, 6);
        fillC(colour("rose"));
        cairo_new_path(cr);
        roundedRect(cr, 18, 46, 64, 14, 7);
        fillC(colour("white"));
        cairo_new_path(cr);
        cairo_rectangle(cr, 46, 24, 8, 22);
        fillC(colour("sky"));
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 8);
        cairo_curve_to(cr, 58, 16, 56, 24, 50, 24);
        cairo_curve_to(cr, 44, 24, 42, 16, 50, 8);
        fillC(colour("sun"));
        return;
    }
    if (kind == "tree") {
        cairo_rectangle(cr, 43, 60, 14, 32);
        fillC(colour("wood"));
        cairo_new_path(cr);
        // The crown is one path of three circles, painted after the trunk so that it covers the
        // trunk's upper end at y 60.
        circle(cr, 50, 36, 26);
        circle(cr, 32, 50, 18);
        circle(cr, 68, 50, 18);
        fillC(colour("grass"));
        cairo_new_path(cr);
        circle(cr, 40, 36, 4);
        circle(cr, 60, 46, 4);
        circle(cr, 52, 24, 4);
        fillC(colour("cherry"));
        return;
    }
    if (kind == "mushroom") {
        roundedRect(cr, 38, 50, 24, 38, 8);
        fillC(colour("cream"));
        cairo_new_path(cr);
        // Closing the half circle draws the cap's flat underside at y 54. The stalk starts at 50,
        // so its top is hidden.
        cairo_arc(cr, 50, 54, 38, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillC(colour("cherry"));
        cairo_new_path(cr);
        circle(cr, 34, 40, 6);
        circle(cr, 56, 30, 7);
        circle(cr, 72, 44, 5);
        setColour(cr, colour("white"));
        cairo_fill(cr);
        return;
    }
    if (kind == "rocket") {
        cairo_move_to(cr, 50, 6);
        cairo_curve_to(cr, 68, 20, 68, 50, 62, 76);
        cairo_line_to(cr, 38, 76);
        cairo_curve_to(cr, 32, 50, 32, 20, 50, 6);
        cairo_close_path(cr);
        fillC(colour("white"));
        cairo_new_path(cr);
        circle(cr, 50, 38, 9);
        fillC(colour("deepsky"));
        cairo_new_path(cr);
        cairo_move_to(cr, 42, 78);
        cairo_line_to(cr, 50, 96);
        cairo_line_to(cr, 58, 78);
        cairo_close_path(cr);
        fillC(colour("orange"));
        // side mirrors the fins about x 50; each has one corner on the hull's bottom corner, at x
        // 38 or 62 and y 76.
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 50 + side * 13, 56);
            cairo_line_to(cr, 50 + side * 26, 80);
            cairo_line_to(cr, 50 + side * 12, 76);
            cairo_close_path(cr);
            fillC(colour("cherry"));
        }
        return;
    }
    if (kind == "cat" || kind == "owl") {
        const bool cat = kind == "cat";
        // Cat and owl share this outline with its two pointed ears. They differ in colours, in eye
        // size and in the pale discs, which must be painted before the eyes because they have the
        // same centres.
        cairo_move_to(cr, 22, 40);
        cairo_line_to(cr, 26, 12);
        cairo_line_to(cr, 44, 28);
        cairo_line_to(cr, 56, 28);
        cairo_line_to(cr, 74, 12);
        cairo_line_to(cr, 78, 40);
        cairo_curve_to(cr, 86, 70, 70, 90, 50, 90);
        cairo_curve_to(cr, 30, 90, 14, 70, 22, 40);
        cairo_close_path(cr);
        fillC(colour(cat ? "tangerine" : "wood"));
        if (!cat) {
            cairo_new_path(cr);
            circle(cr, 38, 46, 12);
            circle(cr, 62, 46, 12);
            fillC(colour("cream"));
        }
        eyes(cr, 38, 62, 46, cat ? 4 : 5);
        cairo_new_path(cr);
        cairo_move_to(cr, 46, 58);
        cairo_line_to(cr, 54, 58);
        cairo_line_to(cr, 50, 64);
        cairo_close_path(cr);
        fillC(colour(cat ? "rose" : "sun"));
        return;
    }
    if (kind == "apple") {
        cairo_move_to(cr, 50, 30);
        cairo_curve_to(cr, 20, 14, 6, 50, 24, 78);
        cairo_curve_to(cr, 34, 94, 44, 86, 50, 86);
        cairo_curve_to(cr, 56, 86, 66, 94, 76, 78);
        cairo_curve_to(cr, 94, 50, 80, 14, 50, 30);
        cairo_close_path(cr);
        fillC(colour("cherry"));
        cairo_new_path(cr);
        cairo_move_to(cr, 52, 28);
        cairo_curve_to(cr, 56, 12, 72, 10, 74, 14);
        cairo_curve_to(cr, 70, 24, 60, 28, 52, 28);
        fillC(colour("grass"));
        return;
    }
    if (kind == "house") {
        // The roof's lower edge at y 50 overlaps the wall's top at 46, and it sticks out 10 units
        // on either side.
        cairo_rectangle(cr, 22, 46, 56, 44);
        fillC(colour("sun"));
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 50);
        cairo_line_to(cr, 50, 14);
        cairo_line_to(cr, 88, 50);
        cairo_close_path(cr);
        fillC(colour("cherry"));
        cairo_new_path(cr);
        cairo_rectangle(cr, 42, 64, 16, 26);
        fillC(colour("wood"));
        cairo_new_path(cr);
        cairo_rectangle(cr, 28, 56, 10, 10);
        cairo_rectangle(cr, 62, 56, 10, 10);
        fillC(colour("sky"));
        return;
    }
    if (kind == "boat") {
        cairo_move_to(cr, 12, 62);
        cairo_line_to(cr, 88, 62);
        cairo_line_to(cr, 74, 84);
        cairo_line_to(cr, 26, 84);
        cairo_close_path(cr);
        fillC(colour("wood"));
        cairo_new_path(cr);
        // The sails have their upright edges at x 50 and 46, which leaves a narrow gap between
        // them, and both end at y 60, just above the deck at 62.
        cairo_move_to(cr, 50, 60);
        cairo_line_to(cr, 50, 10);
        cairo_line_to(cr, 80, 54);
        cairo_close_path(cr);
        fillC(colour("white"));
        cairo_new_path(cr);
        cairo_move_to(cr, 46, 60);
        cairo_line_to(cr, 46, 22);
        cairo_line_to(cr, 24, 56);
        cairo_close_path(cr);
        fillC(colour("cherry"));
        return;
    }
    if (kind == "gem") {
        cairo_move_to(cr, 30, 22);
        cairo_line_to(cr, 70, 22);
        cairo_line_to(cr, 88, 42);
        cairo_line_to(cr, 50, 88);
        cairo_line_to(cr, 12, 42);
        cairo_close_path(cr);
        fillC(colour("teal"));
        cairo_new_path(cr);
        // The facets are separate open lines gathered into one stroke; each move_to lifts the pen.
        // They reuse the outline's corners at y 42 and its bottom tip at (50, 88).
        cairo_move_to(cr, 12, 42);
        cairo_line_to(cr, 88, 42);
        cairo_move_to(cr, 38, 22);
        cairo_line_to(cr, 50, 88);
        cairo_line_to(cr, 62, 22);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // Fallback: a smiling star.
    starPath(cr, 50, 52, 44, 20, 5, 0);
    // Reached for a kind that matched no branch above, so a misspelt name still yields a picture
    // instead of an empty group.
    fillC(colour("gold"));
}

}  // namespace

// Reads the kind from the job, using "star" if the key is absent; a value that is not a string
// makes the json library throw. The picture is centred and sized by the shorter side, so a canvas
// that is not square gets empty space rather than distortion.
void cbSticker(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string kind = job.draw.value("kind", std::string("star"));
    const double s = std::min(W, H);
    // Draw once into a group for the white sticker border, then the picture itself.
    cairo_push_group(cr);
    // Leaves a margin of 6% on each side: 0.06 + 0.88 + 0.06 = 1. On a canvas of 200 by 100, s is
    // 100, the offset is (56, 6) and a design unit is 0.88 pixels. The translation comes before
    // the scale because it is measured in canvas pixels.
    cairo_translate(cr, (W - s) / 2 + s * 0.06, (H - s) / 2 + s * 0.06);
    cairo_scale(cr, s * 0.88 / 100, s * 0.88 / 100);
    drawKind(cr, kind);
    // Popping a group also restores the state from before its push, so the translation and scale
    // are gone from here on.
    cairo_pattern_t* art = cairo_pop_group(cr);
    // The border: the picture's shape grown by stamping it around a small circle.
    cairo_push_group(cr);
    // The border grows by 3.5% of s, which fits in the 6% margin.
    const double grow = s * 0.035;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_save(cr);
        // The shift must come before cairo_set_source, which ties the pattern to the
        // transformation in force at that moment. Set earlier, the sixteen stamps would land on
        // the same spot.
        cairo_translate(cr, std::cos(a) * grow, std::sin(a) * grow);
        cairo_set_source(cr, art);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_pattern_t* border = cairo_pop_group(cr);
    // A mask uses just the alpha of the border group, so the stamps' colours vanish and the grown
    // shape comes out plain white. The picture then covers its middle.
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_mask(cr, border);
    cairo_set_source(cr, art);
    cairo_paint(cr);
    // cairo_pop_group hands its pattern to the caller, so both must be released here. The context
    // keeps its own reference to the source that is still set.
    cairo_pattern_destroy(border);
    cairo_pattern_destroy(art);
}

}  // namespace assetgen::art
