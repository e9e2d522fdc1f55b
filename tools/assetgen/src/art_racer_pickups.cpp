// The race's pick-ups (wind tunnels, sheep), the rope, the catapult, the basket and net and
// the poof of banked sheep.
#include <cmath>

#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {
// Filled in by a call at static initialisation, before any painter here can run, so colour must be
// able to answer that early.
const Rgba kInk = colour("ink");
}

// Every motion here completes a whole cycle as t runs from 0 to 1, so the frame after the last
// would look like frame 0 and the clip can loop. A new moving part has to keep to that or the loop
// will jump.
void racerWind(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // The cast avoids integer division and the max keeps a job with no frames from dividing by
    // zero. Frame 2 of 8 gives 0.25.
    const double t = static_cast<double>(job.frame) / std::max(1, job.frames);
    glow(cr, W / 2, H / 2, std::min(W, H) * 0.5, {0.7, 1, 0.95, 0.55});
    // Swirling bands of wind blowing to the right, turning with the frames.
    for (int k = 0; k < 4; ++k) {
        // Points are turned first and then squashed, so each band slides along a level ellipse
        // instead of the ellipse itself tumbling. The restore comes before the strokes: cairo
        // keeps the path already built, but the pen is no longer stretched and the line has an
        // even width.
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_scale(cr, 1.25, 0.8);
        cairo_rotate(cr, 2 * M_PI * (t + k / 4.0));
        cairo_new_path(cr);
        // Radii grow from 0.2 H to 0.35 H over the four bands, and each arc covers 216 degrees,
        // leaving a gap that makes the turning visible.
        cairo_arc(cr, 0, 0, H * (0.2 + 0.05 * k), 0, M_PI * 1.2);
        cairo_restore(cr);
        setColour(cr, colour("#006d77"));
        cairo_set_line_width(cr, 11);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeping the path lets the thinner stroke run over the same arc. With widths 11 and 6 a
        // dark rim of 2.5 remains on either side.
        cairo_stroke_preserve(cr);
        setColour(cr, k % 2 ? colour("#b2fff0") : colour("white"));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // Speed arrows and sparkles.
    for (int k = 0; k < 3; ++k) {
        // The fmod sends an arrow that reaches 0.8 W back to 0.2 W, and k / 3 spaces the three
        // evenly along the way. With t = 0.75 and k = 1 the sum 1.083 wraps to 0.083, which puts
        // the tip at x = 0.25 W.
        const double x = W * (0.2 + std::fmod(t + k / 3.0, 1.0) * 0.6), y = H * (0.3 + 0.2 * k);
        cairo_move_to(cr, x - 14, y - 10);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x - 14, y + 10);
        setColour(cr, colour("#006d77"));
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, colour("sun"));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 5; ++k) {
        // Subtracting t makes the sparkles circle against the turn of the bands.
        const double a = 2 * M_PI * (k / 5.0 - t);
        starPath(cr, W / 2 + std::cos(a) * W * 0.38, H / 2 + std::sin(a) * H * 0.36, 8, 3, 4, a);
        setColour(cr, colour("#fff59d"));
        cairo_fill(cr);
    }
}

// The job's frame picks a pose here and is not a moment in time. Parts are painted back to front,
// so the wool hides the tops of the legs and the head lies over the wool.
void racerSheep(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool black = job.draw.value("black", false);
    const int pose = job.frame;  // 0 standing, 1 on the rope, 2 falling
    const Rgba wool = black ? colour("#4a4458") : colour("white");
    const Rgba woolShade = black ? colour("#2a2535") : colour("#dcdce8");
    const Rgba face = black ? colour("#1f1b26") : colour("#5d4037");
    const double cx = W * 0.48, cy = H * 0.45;
    // Legs: straight down standing, dangling on the rope, spread when falling.
    const double spread = pose == 2 ? 10 : pose == 1 ? 3 : 0;
    for (int k = 0; k < 4; ++k) {
        // The legs stand at -0.22, -0.07, 0.08 and 0.23 W from the body's centre. The first two
        // move left by the spread and the last two right, so a falling sheep's legs part in the
        // middle.
        const double lx = cx - W * 0.22 + k * W * 0.15;
        roundedRect(cr, lx - 4 + (k < 2 ? -spread : spread), cy + 8, 8,
                    H * 0.34 - (pose == 1 ? 4 : 0), 4);
        setColour(cr, face);
        cairo_fill(cr);
    }
    // Woolly body of puffs.
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * M_PI * k / 8;
        // Without a new sub-path cairo would join the end of one puff to the start of the next
        // with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * W * 0.24, cy + std::sin(a) * H * 0.18, H * 0.17, 0,
                  2 * M_PI);
    }
    // This disc closes the middle of the ring of puffs. All the arcs run the same way round, so
    // under cairo's default winding rule the overlaps stay filled.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, H * 0.25, 0, 2 * M_PI);
    // The stroke below uses up the path, so a copy is kept for the fill. Outlining first and
    // filling afterwards covers the lines where puffs cross, and just the outer half of the ink,
    // 2.5 wide, is left round the silhouette. The copy belongs to this function and has to be
    // destroyed after its use.
    cairo_path_t* body = cairo_copy_path(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_append_path(cr, body);
    setVerticalGradient(cr, cy - H * 0.35, cy + H * 0.35, wool, woolShade);
    cairo_fill(cr);
    cairo_path_destroy(body);
    // Head: looking up on the rope and when falling.
    const double hx = cx + W * 0.33, hy = cy - H * (pose == 0 ? 0.08 : 0.16);
    // The tilt and stretch shape the head's path alone. They are undone before the outline is
    // drawn, so the ink keeps the same width all round.
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, pose == 0 ? 0.2 : -0.3);
    cairo_scale(cr, 1, 1.25);
    cairo_arc(cr, 0, 0, H * 0.15, 0, 2 * M_PI);
    cairo_restore(cr);
    fillAndOutline(cr, hy - H * 0.2, hy + H * 0.2, lighter(face, 0.2), face, kInk, 2.5);
    cairo_arc(cr, hx - 4, hy - 8, 5, 0, 2 * M_PI);  // the ear's fluff
    setColour(cr, wool);
    cairo_fill(cr);
    // The eyes sit at hx - 3 and hx + 4, with pupils shifted 0.8 to the right, the way the sheep
    // faces. Falling enlarges both whites and pupils for a startled look.
    for (int e = 0; e < 2; ++e) {
        const double ex = hx - 3 + e * 7, ey = hy - 2;
        cairo_arc(cr, ex, ey, pose == 2 ? 4 : 3, 0, 2 * M_PI);
        setColour(cr, colour("white"));
        cairo_fill(cr);
        cairo_arc(cr, ex + 0.8, ey, pose == 2 ? 1.8 : 1.6, 0, 2 * M_PI);
        setColour(cr, colour("black"));
        cairo_fill(cr);
    }
    if (pose == 2) {
        cairo_arc(cr, hx + 2, hy + 9, 3, 0, 2 * M_PI);  // a little "oh!"
        setColour(cr, colour("black"));
        cairo_fill(cr);
    } else {
        // Angles grow clockwise because y points down, so an arc from 0.3 to pi - 0.3 is the lower
        // part of the circle, which reads as a smile.
        cairo_arc(cr, hx + 2, hy + 7, 3.5, 0.3, M_PI - 0.3);
        setColour(cr, colour("white"));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (pose == 1) {
        // The rope's knot round its middle.
        cairo_arc(cr, cx, cy - H * 0.24, 6, 0, 2 * M_PI);
        fillAndOutline(cr, cy - H * 0.3, cy - H * 0.18, colour("#e0b36a"), colour("#a9783a"), kInk,
                       2);
    }
}

// Frame 0 is the rope at rest, with no sway and no lift; later frames play the recoil once the
// sheep is gone.
void racerRope(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const double t = static_cast<double>(job.frame) / std::max(1, job.frames);
    // The rope springs up and swings back when its sheep is taken.
    const double sway = std::sin(2 * M_PI * t) * (W * 0.3) * (1 - t);
    const double lift = job.frame == 0 ? 0 : H * 0.12 * std::sin(M_PI * t);
    cairo_new_path(cr);
    cairo_move_to(cr, W / 2, 0);
    // The first control point lies straight below the fixed top, so the rope leaves its anchor
    // vertically and bends lower down. The last two points share one x, which makes the free end
    // hang vertically too.
    cairo_curve_to(cr, W / 2, H * 0.4, W / 2 + sway, H * 0.7, W / 2 + sway, H - 8 - lift);
    setColour(cr, colour("#6d4a1f"));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColour(cr, colour("#d9a85b"));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The twist marks stop short of the free end, and the limit includes the lift so that none is
    // left floating below a raised rope.
    for (double y = 10; y < H - 14 - lift; y += 16) {
        const double k = y / H;
        // A square law stands in for the curve's true x at this height: halfway down a mark has
        // moved by a quarter of the sway. If the curve above is reshaped, this has to follow it.
        const double x = W / 2 + sway * k * k;
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x + 3, y + 6);
        setColour(cr, colour("#8d6328"));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// The beam starts at x = 40 and ends 4 short of the right edge. The cup is painted after it,
// hiding its left end.
void racerCatapultArm(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // A beam with a cup at its left end, where the black sheep rides.
    roundedRect(cr, 40, H * 0.3, W - 44, H * 0.4, 6);
    fillAndOutline(cr, H * 0.3, H * 0.7, colour("#d59a5c"), colour("#8d5a2b"), kInk, 3);
    for (double x = 80; x < W - 20; x += 60) {
        cairo_move_to(cr, x, H * 0.35);
        cairo_line_to(cr, x + 20, H * 0.65);
        setColour(cr, withAlpha(colour("#6d4322"), 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The cup's outline runs down and round the outside to the beam, up to the right lip, then
    // back along a shallower inner curve to the left lip, which leaves a thick wall and an open
    // top.
    cairo_move_to(cr, 2, 4);
    cairo_curve_to(cr, 4, H, 40, H, 56, H * 0.3);
    cairo_line_to(cr, 48, 4);
    cairo_curve_to(cr, 40, H * 0.7, 12, H * 0.7, 10, 4);
    cairo_close_path(cr);
    fillAndOutline(cr, 0, H, colour("#a1683a"), colour("#6d4322"), kInk, 3);
    cairo_arc(cr, W / 1.5, H / 2, 7, 0, 2 * M_PI);
    fillAndOutline(cr, H / 2 - 7, H / 2 + 7, colour("#eeeeee"), colour("#9e9e9e"), kInk, 2);
}

void racerCatapultBase(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Wheels of radius 26 centred here reach down to H - 4, which leaves room for the outer half
    // of their outline, 2 wide.
    const double axle = H - 30;
    // An A-frame of beams on a sledge with two wheels.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, W / 2 + side * 14, 10);
        cairo_line_to(cr, W / 2 + side * W * 0.36, axle);
        cairo_line_to(cr, W / 2 + side * W * 0.36 - side * 22, axle);
        cairo_line_to(cr, W / 2 - side * 6, 24);
        cairo_close_path(cr);
        fillAndOutline(cr, 10, axle, colour("#d59a5c"), colour("#8d5a2b"), kInk, 3);
    }
    // The sledge, the crossbar and the disc at the apex come after the beams and so cover their
    // ends and joints.
    roundedRect(cr, 16, axle - 22, W - 32, 22, 6);
    fillAndOutline(cr, axle - 22, axle, colour("#c98b55"), colour("#7a4420"), kInk, 3);
    roundedRect(cr, W / 2 - 40, H * 0.45, 80, 16, 5);
    fillAndOutline(cr, H * 0.45, H * 0.45 + 16, colour("#c98b55"), colour("#7a4420"), kInk, 3);
    cairo_arc(cr, W / 2, 14, 12, 0, 2 * M_PI);
    fillAndOutline(cr, 2, 26, colour("#eeeeee"), colour("#9e9e9e"), kInk, 3);
    for (double wx : {W * 0.24, W * 0.76}) {
        cairo_arc(cr, wx, axle, 26, 0, 2 * M_PI);
        fillAndOutline(cr, axle - 26, axle + 26, colour("#a1683a"), colour("#5d3a1a"), kInk, 4);
        // Each line passes right through the hub, so four of them, 45 degrees apart, make eight
        // spokes. They gather in one path for a single stroke, and the hub painted next covers the
        // crossing.
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 4;
            cairo_move_to(cr, wx - std::cos(a) * 22, axle - std::sin(a) * 22);
            cairo_line_to(cr, wx + std::cos(a) * 22, axle + std::sin(a) * 22);
        }
        setColour(cr, kInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, wx, axle, 7, 0, 2 * M_PI);
        fillAndOutline(cr, axle - 7, axle + 7, colour("sun"), colour("gold"), kInk, 2);
    }
}

// Body, weave, rim and star are painted in that order. The rim spans y from 10 to 26 and so covers
// the body's straight upper edge at 18.
void racerBasket(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const Rgba band = colourOr(job.draw, "colour", "grape");
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 18);
    cairo_line_to(cr, W - 6, 18);
    cairo_curve_to(cr, W - 12, H * 0.7, W - 24, H - 4, W / 2, H - 3);
    cairo_curve_to(cr, 24, H - 4, 12, H * 0.7, 6, 18);
    cairo_close_path(cr);
    fillAndOutline(cr, 18, H, colour("#f0c27a"), colour("#b07a36"), kInk, 4);
    // Weave.
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 9; ++k) {
            // Nine columns run from x = 16 to W - 16, so the division is by 8.
            const double x = 16 + k * (W - 32) / 8.0, y = 30 + row * 14;
            // The remainder is taken before the multiplication, so each end is lowered by 0 or 4.
            // For k + row even the strand falls to the right, for odd it rises, and neighbours
            // alternate along rows and columns like woven cane.
            cairo_move_to(cr, x - 6, y + (k + row) % 2 * 4);
            cairo_line_to(cr, x + 6, y + (k + row + 1) % 2 * 4);
            setColour(cr, withAlpha(colour("#8d5a2b"), 0.8));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    roundedRect(cr, 2, 10, W - 4, 16, 8);
    fillAndOutline(cr, 10, 26, lighter(band, 0.3), band, kInk, 3);
    starPath(cr, W / 2, H * 0.62, 13, 6, 5, -M_PI / 2);
    fillAndOutline(cr, H * 0.5, H * 0.75, colour("#fff59d"), colour("gold"), kInk, 2);
}

// The whole hoop goes first, then the net, then the hoop's front half again, so that the strings
// seem to hang inside the ring.
void racerNet(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // A hoop on a stick and a loose net hanging into the basket below.
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.25);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, W * 0.42, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, colour("#7a4420"));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // These are the hoop's own ends, W / 2 plus and minus 0.42 W. If the hoop's radius changes,
    // they have to change with it.
    const double top = H * 0.25, left = W * 0.08, right = W * 0.92;
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(colour("white"), 0.85));
    for (int k = 0; k <= 8; ++k) {
        const double x = left + (right - left) * k / 8;
        cairo_move_to(cr, x, top + 6);
        // Each string ends at 0.35 of its starting distance from the middle. The leftmost starts
        // at 0.08 W and ends at 0.353 W.
        cairo_curve_to(cr, x, top + 40, W / 2 + (x - W / 2) * 0.5, H * 0.7,
                       W / 2 + (x - W / 2) * 0.35, H * 0.78);
    }
    // One stroke for the gathered strings lets cairo treat them as a single shape, so their
    // half-clear white does not build up where strings touch.
    cairo_stroke(cr);
    for (int row = 1; row <= 4; ++row) {
        // The cross strings narrow as they go down: the fourth is at 0.75 H with a squeeze of
        // 0.44. They use the pen width and colour set before the upright strings.
        const double y = top + row * (H * 0.5) / 4, squeeze = 1 - row * 0.14;
        cairo_move_to(cr, W / 2 - (W / 2 - left) * squeeze, y);
        cairo_curve_to(cr, W * 0.35, y + 8, W * 0.65, y + 8, W / 2 + (right - W / 2) * squeeze, y);
    }
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.25);
    cairo_scale(cr, 1, 0.3);
    // From 0 to pi is the lower half of the ellipse, as y points down, and that is the side nearer
    // the viewer.
    cairo_arc(cr, 0, 0, W * 0.42, 0, M_PI);
    cairo_restore(cr);
    setColour(cr, colour("#c98b55"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Six overlapping discs give the cloud its lumpy edge, and one gradient shared by them all softens
// it.
void racerPoof(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k) {
        const double a = 2 * M_PI * k / 6;
        cairo_new_sub_path(cr);
        cairo_arc(cr, W / 2 + std::cos(a) * W * 0.2, H / 2 + std::sin(a) * H * 0.2, W * 0.2, 0,
                  2 * M_PI);
    }
    // Sideways the puffs reach 0.4 W from the middle, five sixths of the gradient's radius, where
    // the alpha has dropped to about 0.5. The edge is therefore soft but the lumps still show.
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 2, W / 2, H / 2, W * 0.48);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.98, 0.92, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.85, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this gives up the one made at creation.
    cairo_pattern_destroy(p);
}

}  // namespace assetgen::art
