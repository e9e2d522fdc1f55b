// The race's boats, sea creatures, cave water, spikes and boulder.
#include <cmath>

#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {
const Rgba kInk = colour("ink");
}

// The mast and hull follow the canvas size, while the sail, yard and emblem have fixed x
// positions. A change of canvas width would therefore shift them against each other.
void racerBoat(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    // The mast's foot, the sail's lower edge and the hull are all measured from this height.
    const double deck = H * 0.76;
    // Mast (box 2 sits at x W/2, 50 wide).
    roundedRect(cr, W / 2 + 14, 20, 22, deck - 10, 6);
    fillAndOutline(cr, 20, deck, colour("#d59a5c"), colour("#8d5a2b"), kInk, 3);
    // The big sail, billowing, with a yard on top (box 3 at 125, 25).
    cairo_rectangle(cr, 115, 28, 300, 14);
    fillAndOutline(cr, 28, 42, colour("#c98b55"), colour("#7a4420"), kInk, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 130, 42);
    cairo_line_to(cr, 400, 42);
    cairo_curve_to(cr, 440, 150, 430, 280, 395, deck - 60);
    cairo_line_to(cr, 150, deck - 60);
    cairo_curve_to(cr, 110, 280, 100, 150, 130, 42);
    cairo_close_path(cr);
    const Rgba sail = cave ? colour("#e1d5ff") : colour("#fffaf0");
    fillAndOutline(cr, 42, deck - 60, sail, darker(sail, 0.12), kInk, 4);
    // Stripes and an emblem.
    cairo_save(cr);
    // The fill used up the sail's outline, so the same points are traced again as a clip. Both
    // copies have to change together or the stripes will spill over or stop short.
    cairo_move_to(cr, 130, 42);
    cairo_line_to(cr, 400, 42);
    cairo_curve_to(cr, 440, 150, 430, 280, 395, deck - 60);
    cairo_line_to(cr, 150, deck - 60);
    cairo_curve_to(cr, 110, 280, 100, 150, 130, 42);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        // The stripes start at x = 100, 210 and 320 and are plain rectangles taller than the sail;
        // the clip gives them its curved edges. The restore after the loop lifts the clip for the
        // emblem and everything later.
        cairo_rectangle(cr, 100 + i * 110, 40, 50, deck);
        setColour(cr, withAlpha(cave ? colour("grape") : colour("cherry"), 0.75));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, 272, 200, 34, 0, 2 * M_PI);
    fillAndOutline(cr, 166, 234, colour("#fff59d"), colour("gold"), kInk, 3);
    heartPath(cr, 272, 202, 30);
    setColour(cr, colour("cherry"));
    cairo_fill(cr);
    // A pennant on the mast top.
    cairo_move_to(cr, W / 2 + 36, 22);
    cairo_line_to(cr, W / 2 + 90, 34);
    cairo_line_to(cr, W / 2 + 36, 46);
    cairo_close_path(cr);
    fillAndOutline(cr, 22, 46, colour("sun"), colour("gold"), kInk, 2);
    // Hull (box 1: from x 40, the lowest quarter).
    cairo_new_path(cr);
    // The upper edge rises by 12 from stern to bow, and the sun-coloured stripe below has the same
    // rise so that it follows the hull.
    cairo_move_to(cr, 10, deck - 18);
    cairo_line_to(cr, W - 6, deck - 30);
    cairo_curve_to(cr, W - 40, H - 20, W - 80, H - 4, W - 130, H - 4);
    cairo_line_to(cr, 90, H - 4);
    cairo_curve_to(cr, 50, H - 10, 30, deck + 20, 10, deck - 18);
    cairo_close_path(cr);
    fillAndOutline(cr, deck - 30, H, cave ? colour("#8e6bd8") : colour("#d2804a"),
                   cave ? colour("#4a2f8a") : colour("#7a3f1c"), kInk, 4);
    cairo_move_to(cr, 26, deck + 6);
    cairo_line_to(cr, W - 22, deck - 6);
    setColour(cr, colour("sun"));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 110 + i * 80, deck + 36, 11, 0, 2 * M_PI);
        fillAndOutline(cr, deck + 25, deck + 47, colour("#bfefff"), colour("#6ec6ff"), kInk, 3);
    }
}

// Body parts are drawn in a tilted frame whose origin is the body's centre, with the nose towards
// positive x. The splash drops come after that frame is dropped and so stay level.
void racerShark(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const double t = static_cast<double>(job.frame) / std::max(1, job.frames);
    const double wag = std::sin(2 * M_PI * t);
    // This opens and closes twice per clip, and the half plus half keeps it between 0 and 1.
    const double jaw = 0.5 + 0.5 * std::sin(2 * M_PI * t * 2);
    // A friendly leaping fish-dragon, nose up: body curve, fins, tail.
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.55);
    // A negative angle turns anticlockwise on the canvas, lifting the nose by about 20 degrees;
    // the wag rocks it slightly around that.
    cairo_rotate(cr, -0.35 + wag * 0.06);
    const Rgba back = colour("#5aa9e6"), belly = colour("#e3f4ff");
    // Tail.
    cairo_move_to(cr, -W * 0.32, 0);
    // The wag shifts just the two tips of the tail. The root and the notch stay fixed, so the tail
    // bends without coming off the body.
    cairo_line_to(cr, -W * 0.48, -H * 0.22 + wag * 8);
    cairo_line_to(cr, -W * 0.42, 0);
    cairo_line_to(cr, -W * 0.48, H * 0.22 + wag * 8);
    cairo_close_path(cr);
    fillAndOutline(cr, -H * 0.22, H * 0.22, back, darker(back, 0.3), kInk, 3);
    // Back fin.
    cairo_move_to(cr, -W * 0.05, -H * 0.18);
    cairo_line_to(cr, W * 0.05, -H * 0.42);
    cairo_line_to(cr, W * 0.14, -H * 0.16);
    cairo_close_path(cr);
    fillAndOutline(cr, -H * 0.42, -H * 0.16, back, darker(back, 0.3), kInk, 3);
    // Body.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, W * 0.36, 0, 2 * M_PI);
    cairo_restore(cr);
    fillAndOutline(cr, -H * 0.2, H * 0.2, lighter(back, 0.15), back, kInk, 4);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.25);
    // The squash applies to the centre as well as the radius: y = 0.22 H becomes 0.055 H, and the
    // half height is 0.07 W. The belly patch thus lies in the lower part of the body.
    cairo_arc(cr, W * 0.04, H * 0.22, W * 0.28, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, belly);
    cairo_fill(cr);
    // Side fin.
    cairo_move_to(cr, 0, H * 0.06);
    cairo_line_to(cr, -W * 0.06, H * 0.26 + wag * 5);
    cairo_line_to(cr, W * 0.1, H * 0.1);
    cairo_close_path(cr);
    fillAndOutline(cr, H * 0.06, H * 0.26, back, darker(back, 0.3), kInk, 3);
    // Smiling mouth that opens and closes, eye, cheek.
    cairo_move_to(cr, W * 0.2, H * 0.05);
    // The jaw moves one control point, from 0.1 H to 0.15 H, while the corners of the mouth stay
    // where they are. The smile deepens and flattens.
    cairo_curve_to(cr, W * 0.26, H * (0.1 + 0.05 * jaw), W * 0.32, H * 0.06, W * 0.35, H * 0.01);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, W * 0.2, -H * 0.06, 9, 0, 2 * M_PI);
    fillAndOutline(cr, -H * 0.06 - 9, -H * 0.06 + 9, colour("white"), colour("#eeeeee"), kInk, 2);
    cairo_arc(cr, W * 0.215, -H * 0.06, 4.5, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, W * 0.25, H * 0.04, 6, 0, 2 * M_PI);
    setColour(cr, withAlpha(colour("rose"), 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
    // Splash drops around the body.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 1.3 + t * 6;
        // The drops travel round a wide, flat ellipse centred at 0.8 H, and being painted last
        // they pass in front of the body.
        cairo_arc(cr, W * 0.5 + std::cos(a) * W * 0.42, H * 0.8 + std::sin(a) * H * 0.12, 5, 0,
                  2 * M_PI);
        fillAndOutline(cr, H * 0.6, H, colour("#e1f5fe"), colour("#81d4fa"), colour("#1e5b8a"),
                       1.5);
    }
}

// The picture is wider than one period of its pattern, so its right-hand strip repeats its
// left-hand one and neighbouring tiles can overlap. Whatever is added has to repeat after one
// period too.
void racerCaveWater(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const double period = job.draw.value("period", W - 30);
    // The factors 4 and 9 are whole numbers, so both sines come back to the same value after one
    // period. With W = 630 and a period of 600, x from 600 to 630 matches x from 0 to 30. The
    // weights 0.7 and 0.3 add up to 1, so the result stays within amp.
    auto wave = [&](double x, double amp, double phase) {
        const double t = 2 * M_PI * x / period;
        return amp * (std::sin(t * 4 + phase) * 0.7 + std::sin(t * 9 + phase) * 0.3);
    };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    // The surface lies at 22 plus or minus 6, so between 16 and 28, and the gradient below starts
    // at 15, just above the highest crest.
    for (int i = 0; i <= 150; ++i) {
        const double x = W * i / 150.0;
        cairo_line_to(cr, x, 22 + wave(x, 6, 0.3));
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    setVerticalGradient(cr, 15, H, colour("#4dd0e1"), colour("#0d3b66"));
    cairo_fill(cr);
    // The surface line only: neighbouring water pictures meet without an edge.
    for (int i = 0; i <= 150; ++i) {
        // The samples and wave arguments are those of the fill, which puts the line exactly on the
        // water's edge. A change to one has to be made to the other.
        const double x = W * i / 150.0;
        if (i == 0)
            cairo_move_to(cr, x, 22 + wave(x, 6, 0.3));
        else
            cairo_line_to(cr, x, 22 + wave(x, 6, 0.3));
    }
    setColour(cr, colour("#0b2e4f"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Foam crests and glints that repeat with the tiles.
    for (int row = 0; row < 3; ++row) {
        const double y = 50 + row * 32;
        cairo_new_path(cr);
        for (int i = 0; i <= 150; ++i) {
            const double x = W * i / 150.0;
            // Adding the row to the phase shifts each crest against the one above without changing
            // its period. The rows lie at 50, 82 and 114, fading from 0.45 to 0.25.
            const double yy = y + wave(x, 4, 1.5 + row);
            if (i == 0)
                cairo_move_to(cr, x, yy);
            else
                cairo_line_to(cr, x, yy);
        }
        setColour(cr, withAlpha(colour("#b2ebf2"), 0.45 - row * 0.1));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {
        // Eight glints are spread over one period, not over W, so their spacing carries on across
        // a seam.
        const double x = period * (i + 0.5) / 8;
        for (double shift : {0.0, period}) {
            // The copy one period along is needed only where it falls on the canvas. With a period
            // of 400 and W = 430, the glint at 25 is repeated at 425, while the next, at 75, is
            // not.
            if (x + shift > W) continue;
            starPath(cr, x + shift, 34 + (i % 3) * 28, 6, 2, 4, 0);
            setColour(cr, withAlpha(colour("white"), 0.8));
            cairo_fill(cr);
        }
    }
}

void racerSpike(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool glowing = job.draw.value("glow", false);
    // A stalactite pointing down: broad at the top, sharp at the tip.
    cairo_new_path(cr);
    cairo_move_to(cr, 1, 0);
    cairo_line_to(cr, W - 1, 0);
    // The tip stops 2 short of the lower edge to make room for the outline. The second curve
    // mirrors the first, back up to the root.
    cairo_curve_to(cr, W * 0.85, H * 0.35, W * 0.62, H * 0.7, W * 0.5, H - 2);
    cairo_curve_to(cr, W * 0.38, H * 0.7, W * 0.15, H * 0.35, 1, 0);
    cairo_close_path(cr);
    const Rgba light = glowing ? colour("#ffcc80") : colour("#b39ddb");
    const Rgba dark = glowing ? colour("#e65100") : colour("#4527a0");
    // Both ends have y = 0, so the colour changes only from left to right, as if lit from the
    // left.
    cairo_pattern_t* side = cairo_pattern_create_linear(0, 0, W, 0);
    cairo_pattern_add_color_stop_rgb(side, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(side, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, side);
    // The path is kept for the outline stroked below, which would otherwise have nothing to draw.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(side);
    setColour(cr, colour("#24124f"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The highlight runs down the lighter left side and ends at 0.8 H, before the spike gets too
    // narrow for it.
    cairo_move_to(cr, W * 0.3, H * 0.06);
    cairo_curve_to(cr, W * 0.33, H * 0.3, W * 0.42, H * 0.55, W * 0.47, H * 0.8);
    setColour(cr, withAlpha(colour("white"), 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (glowing) {
        // The loose one has a crack at its root.
        cairo_move_to(cr, W * 0.2, H * 0.12);
        cairo_line_to(cr, W * 0.45, H * 0.17);
        cairo_line_to(cr, W * 0.55, H * 0.1);
        cairo_line_to(cr, W * 0.8, H * 0.15);
        setColour(cr, colour("#3e1a00"));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void racerBoulder(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // The seed comes from the job's name, so differently named boulders can differ in shape. The
    // numbers are drawn in a fixed order: an extra draw in the outline would also move the cracks
    // below.
    Rng rng(stableHash(job.name));
    cairo_new_path(cr);
    for (int i = 0; i <= 14; ++i) {
        const double a = 2 * M_PI * i / 14;
        // The radius varies between 0.89 and 0.98 of the full size, so the corners stay inside the
        // canvas and the boulder is uneven but still round enough to roll.
        const double r = 0.94 + rng.range(-0.05, 0.04);
        const double x = W / 2 + std::cos(a) * (W / 2 - 4) * r,
                     y = H / 2 + std::sin(a) * (H / 2 - 4) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(W * 0.35, H * 0.3, 5, W / 2, H / 2, W * 0.6);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.78, 0.72, 0.92);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.33, 0.26, 0.5);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, colour("#24124f"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = rng.range(W * 0.25, W * 0.75), y = rng.range(H * 0.25, H * 0.75);
        // Each crack is a short arc bulging downwards, centred in the middle half of the picture
        // so that it stays on the stone.
        cairo_arc(cr, x, y, rng.range(6, 12), 0.2, 2.6);
        setColour(cr, withAlpha(colour("#24124f"), 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Moss and a glowing crystal on top.
    cairo_move_to(cr, W * 0.3, H * 0.12);
    // The crystal's apex lies just at the top of the picture: for H = 100 it is at y = 0. Its base
    // at 0.12 H rests on the stone, and it is painted last to stand in front.
    cairo_line_to(cr, W * 0.38, -2 + H * 0.02);
    cairo_line_to(cr, W * 0.45, H * 0.12);
    cairo_close_path(cr);
    fillAndOutline(cr, 0, H * 0.12, colour("#b3f0ff"), colour("#4fc3f7"), colour("#1e5b8a"), 2);
}

}  // namespace assetgen::art
