// The race's background layers: sky, clouds, mountains, fog, far pillars and trees, and the
// cave's strips.
#include <cmath>

#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Paints the scrolling layers behind the race with cairo, one picture per call, working from back
// to front because later fills cover earlier ones. Scattered details take their places from an Rng
// seeded from the job, so the same job gives the same picture again, while an added, removed or
// reordered draw moves what comes after it. The sky, the clouds and the far pillar ask
// racerCave(job) for an outdoor or a cave look; the other painters have one look each. Some
// heights are fixed canvas units and others are fractions of W and H, so a new canvas size shifts
// them against each other.
const Rgba kInk = colour("ink");

// A soft vertical fade of `c` over the rectangle, transparent at its top and bottom.
void softBand(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    // The gradient runs along the rectangle's own height, so the peak alpha c.a falls on its
    // middle row: with y = 0 and h = 200 that is row 100, and rows 50 and 150 get half of it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to its source, so this releases just the one held here.
    cairo_pattern_destroy(p);
}

// Fills everything below `horizon`, then scatters short wave crests that grow towards the viewer,
// and draws the horizon line last so that no crest crosses it. H must lie more than 15 units below
// the horizon, or the range for the crests' y turns upside down.
void sea(cairo_t* cr, double W, double H, double horizon, Rng& rng) {
    cairo_rectangle(cr, 0, horizon, W, H - horizon);
    setVerticalGradient(cr, horizon, H, colour("#5fd3e6"), colour("#1769aa"));
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
        const double y = rng.range(horizon + 10, H - 5);
        // Half the crest's length, growing with the distance below the horizon to suggest depth:
        // 100 units down it is 10 + 12 = 22, so the crest is 44 wide. The line width below follows
        // the same idea and is 3 there.
        const double x = rng.range(0, W), len = 10 + (y - horizon) * 0.12;
        cairo_move_to(cr, x - len, y);
        cairo_curve_to(cr, x - len / 2, y - 4, x + len / 2, y - 4, x + len, y);
        // Alpha climbs from about 0.35 near the horizon to about 0.65 at the bottom edge.
        setColour(cr, withAlpha(colour("white"), 0.35 + 0.3 * (y - horizon) / (H - horizon)));
        cairo_set_line_width(cr, 2 + (y - horizon) * 0.01);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, horizon);
    cairo_line_to(cr, W, horizon);
    setColour(cr, withAlpha(colour("white"), 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

// Paints the full backdrop: sun and sea outdoors, and the cave with its walls and lake otherwise.
// The outdoor case returns early, so the two share nothing but the canvas size and the seed.
void racerSky(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // The seed takes in the dumped draw settings as well as the name, so changing any setting also
    // rearranges the waves, glows and sparkles. The other layers seed from the name, without the
    // settings.
    Rng rng(stableHash(job.name + job.draw.dump()));
    if (!racerCave(job)) {
        setVerticalGradient(cr, 0, H * 0.75, colour("#3fa9f5"), colour("#c8f1ff"));
        cairo_paint(cr);
        // The glow goes down before the disc, which then covers its bright centre and leaves a
        // halo around the edge.
        glow(cr, W * 0.82, H * 0.16, 170, {1, 0.96, 0.7, 0.8});
        cairo_arc(cr, W * 0.82, H * 0.16, 58, 0, 2 * M_PI);
        fillAndOutline(cr, H * 0.16 - 58, H * 0.16 + 58, colour("#fff59d"), colour("gold"),
                       colour("#f57f17"), 4);
        // The horizon is a fixed 560 units from the top, while the sun sits at a share of W and H.
        sea(cr, W, H, 560, rng);
        return;
    }
    // A crystal cave: deep violet walls, glowing crystal clusters and a lake below.
    setVerticalGradient(cr, 0, H, colour("#2b1b5a"), colour("#4b2f86"));
    cairo_paint(cr);
    // Wide, faint glows come first so that the sparkles and the rock are painted over them. The
    // rock then hides those parts that lie low on the canvas.
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(0, W), y = rng.range(60, 480);
        glow(cr, x, y, rng.range(80, 160), {0.55, 0.9, 1, 0.35});
    }
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, W), y = rng.range(20, 520);
        starPath(cr, x, y, rng.range(2, 5), 1, 4, 0);
        setColour(cr, withAlpha(colour("#e1f5fe"), 0.8));
        cairo_fill(cr);
    }
    // Far rock walls.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        for (int i = 0; i <= 40; ++i) {
            const double x = W * i / 40.0;
            // The two sines add up to at most 90 units, so the farther wall's edge stays between
            // 380 and 560 and the nearer one's between 430 and 610. Adding `layer` inside the
            // first sine shifts its bumps, so the two edges don't run parallel.
            cairo_line_to(
                cr, x, 470 + layer * 50 - 60 * std::sin(i * 0.7 + layer) - 30 * std::sin(i * 1.9));
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        // The gradient starts at 380, the highest point the farther edge can reach (470 - 90).
        setVerticalGradient(cr, 380, H, layer ? colour("#4a3b88") : colour("#5d4aa0"),
                            colour("#241650"));
        cairo_fill(cr);
    }
    // The lake is painted after the walls, so its straight top edge at 600 cuts off their feet.
    cairo_rectangle(cr, 0, 600, W, H - 600);
    setVerticalGradient(cr, 600, H, colour("#3aa7c9"), colour("#102a5c"));
    cairo_fill(cr);
    for (int i = 0; i < 30; ++i) {
        // Glints start 15 units under the lake's edge and stop 10 above the bottom, so each lies
        // fully on the water. This needs H above 625.
        const double x = rng.range(0, W), y = rng.range(615, H - 10);
        cairo_move_to(cr, x - 14, y);
        cairo_line_to(cr, x + 14, y);
        setColour(cr, withAlpha(colour("#b2ebf2"), 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Builds a cloud from a row of circles over a rounded bar. Outdoors the first pass strokes the
// outline and the second fills over its inner half; in the cave the first pass draws nothing and
// the fill is nearly transparent, which makes it mist.
void racerClouds(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const int puffs = job.draw.value("puffs", 4);
    const bool cave = racerCave(job);
    Rng rng(stableHash(job.name + (cave ? "mist" : "")));
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < puffs; ++i) {
            // Centres sit in the middle of equal slots, kept off the canvas ends: with 4 puffs t
            // runs 0.125, 0.375, 0.625, 0.875, which puts them at 0.2, 0.4, 0.6 and 0.8 of W. With
            // 0 puffs the loop is skipped and the bar alone remains.
            const double t = (i + 0.5) / puffs;
            // The sine varies the size by index instead of by the Rng, between 0.16 and 0.40 of H.
            // The first puff has sin(1) = 0.84 and so a radius of about 0.38 H.
            const double r = H * (0.28 + 0.12 * std::sin(i * 2.1 + 1));
            // Without a new sub-path cairo would join the end of the last circle to the start of
            // this one with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, W * (0.1 + 0.8 * t), H * 0.55 - r * 0.3 + rng.range(-4, 4), r, 0,
                      2 * M_PI);
        }
        cairo_new_sub_path(cr);
        roundedRect(cr, W * 0.06, H * 0.5, W * 0.88, H * 0.38, H * 0.19);
        if (pass == 0) {
            if (cave) {  // mist has no outline
                cairo_new_path(cr);
                continue;
            }
            setColour(cr, withAlpha(colour("#7fb8e6"), 0.9));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        } else {
            setVerticalGradient(cr, 0, H,
                                cave ? withAlpha(colour("#d1c4e9"), 0.3) : colour("white"),
                                cave ? withAlpha(colour("#9575cd"), 0.04) : colour("#dceeff"));
            // One fill of the whole path paints overlapping puffs once, so the translucent mist
            // gets no darker patches where circles cross.
            cairo_fill(cr);
        }
    }
}

// Draws a far blue range and then a nearer green one in front, and finally puts snow on the far
// peaks by replaying the random numbers that shaped them.
void racerMountains(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    Rng rng(stableHash(job.name));
    const struct {
        double base, amp;
        const char *top, *bottom;
    } ranges[] = {{300, 150, "#a9c8f0", "#86a8dc"}, {380, 110, "#8fc7a0", "#5f9f74"}};
    for (const auto& r : ranges) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        double x = 0;
        cairo_line_to(cr, 0, r.base);
        // Peaks are laid side by side until they pass the right edge. The last one usually runs
        // beyond W, and the canvas cuts it off.
        while (x < W) {
            // The width is drawn before the peak height, and the snow cap loop relies on this
            // order.
            const double w = rng.range(160, 300), peak = r.base - r.amp * rng.range(0.5, 1);
            cairo_curve_to(cr, x + w * 0.3, peak, x + w * 0.5, peak, x + w * 0.55, peak + 2);
            cairo_curve_to(cr, x + w * 0.7, peak, x + w * 0.8, r.base - r.amp * 0.2, x + w,
                           r.base - 10);
            x += w;
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        fillAndOutline(cr, r.base - r.amp, H, colour(r.top), colour(r.bottom),
                       darker(colour(r.bottom), 0.3), 3);
    }
    // Snow caps on the far range.
    Rng caps(stableHash(job.name));
    double x = 0;
    while (x < W) {
        // The limits 160 and 300, the base 300 and the height 150 must match the far range above.
        // With a width of 200 and a factor of 0.8, both loops get a peak at 180, and the cap spans
        // x + 84 to x + 132.
        const double w = caps.range(160, 300), peak = 300 - 150 * caps.range(0.5, 1);
        cairo_move_to(cr, x + w * 0.42, peak + 26);
        cairo_curve_to(cr, x + w * 0.48, peak + 2, x + w * 0.6, peak + 2, x + w * 0.66, peak + 24);
        cairo_line_to(cr, x + w * 0.58, peak + 18);
        cairo_line_to(cr, x + w * 0.52, peak + 28);
        cairo_close_path(cr);
        setColour(cr, colour("white"));
        // Caps reach down to 253 at most, above the near range's highest point, so painting them
        // last doesn't put snow on the green hills.
        cairo_fill(cr);
        x += w;
    }
    (void)job;
}

void racerFog(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Soft in the middle rows, fading out at the top, the bottom and over the 50 units at
    // each end where neighbours overlap.
    cairo_push_group(cr);
    softBand(cr, 0, 0, W, H, {1, 1, 1, 0.75});
    for (int i = 0; i < 7; ++i) {
        cairo_arc(cr, W * (i + 0.5) / 7, H * 0.45, H * 0.3, 0, 2 * M_PI);
        setColour(cr, {1, 1, 1, 0.25});
        cairo_fill(cr);
    }
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_pattern_t* ends = cairo_pattern_create_linear(0, 0, W, 0);
    cairo_pattern_add_color_stop_rgba(ends, 0, 0, 0, 0, 0);
    // A mask uses alpha alone, so the black in these stops doesn't show. The stops are shares of
    // the width: at W = 500 the fade ends at 0.1 and starts again at 0.9. W must be above 100 to
    // keep them in order.
    cairo_pattern_add_color_stop_rgba(ends, 50 / W, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(ends, 1 - 50 / W, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(ends, 1, 0, 0, 0, 0);
    cairo_set_source(cr, body);
    cairo_mask(cr, ends);
    cairo_pattern_destroy(ends);
    // The popped group and the gradient are both owned here and must each be destroyed.
    cairo_pattern_destroy(body);
}

void racerFarPillar(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    Rng rng(stableHash(job.name));
    // A sea stack (a stalagmite column in the cave), pale with distance, its foot in water.
    cairo_new_path(cr);
    // The outline stops 8 units above the bottom edge, which leaves room for the foam at the foot.
    cairo_move_to(cr, W * 0.08, H - 8);
    cairo_curve_to(cr, W * 0.15, H * 0.5, W * 0.2, H * 0.12, W * 0.38, H * 0.04);
    cairo_curve_to(cr, W * 0.5, 0, W * 0.62, 2, W * 0.7, H * 0.08);
    cairo_curve_to(cr, W * 0.82, H * 0.3, W * 0.86, H * 0.6, W * 0.94, H - 8);
    cairo_close_path(cr);
    fillAndOutline(cr, 0, H, cave ? colour("#7e6cc0") : colour("#b9c7d8"),
                   cave ? colour("#4a3b88") : colour("#8196b3"),
                   cave ? colour("#2f2366") : colour("#6b7f9e"), 3);
    for (int i = 0; i < 5; ++i) {
        // Five wavy strata at 0.2, 0.35, 0.5, 0.65 and 0.8 of the height.
        const double y = H * (0.2 + i * 0.15);
        cairo_move_to(cr, W * 0.22, y);
        cairo_curve_to(cr, W * 0.4, y + 6, W * 0.6, y - 6, W * 0.8, y + 4);
        setColour(cr, withAlpha(cave ? colour("#2f2366") : colour("#6b7f9e"), 0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (cave) {
        for (int k = -1; k <= 1; ++k) {
            const double x = W * 0.5 + k * 14;
            cairo_move_to(cr, x - 7, H * 0.08);
            // The middle crystal rises 30 units above its foot and the two outer ones 20, since
            // abs(k) * 10 is taken off. H must be at least 375 for the middle tip to stay on the
            // canvas.
            cairo_line_to(cr, x, H * 0.08 - 30 + std::abs(k) * 10);
            cairo_line_to(cr, x + 7, H * 0.08);
            cairo_close_path(cr);
            setColour(cr, withAlpha(colour("#b3f0ff"), 0.85));
            cairo_fill(cr);
        }
    } else {
        cairo_new_path(cr);
        // Angles from pi to 2 pi give the upper half of a circle, as y points down. The two halves
        // form one bushy cap on the rock.
        cairo_arc(cr, W * 0.45, H * 0.05, W * 0.14, M_PI, 2 * M_PI);
        cairo_arc(cr, W * 0.6, H * 0.06, W * 0.12, M_PI, 2 * M_PI);
        setColour(cr, colour("#9fd39a"));
        cairo_fill(cr);
    }
    if (!cave) {
        cairo_save(cr);
        cairo_translate(cr, W / 2, H - 10);
        // Flattens the circle into an ellipse. The path keeps its shape after the restore, so the
        // fill can run with the normal matrix.
        cairo_scale(cr, 1, 0.12);
        cairo_arc(cr, 0, 0, W * 0.46, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, {1, 1, 1, 0.75});
        cairo_fill(cr);
    }
    (void)rng;
}

void racerFarTrees(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const int count = job.draw.value("count", 4);
    Rng rng(stableHash(job.name));
    // A little island with a few round, hazy trees.
    cairo_save(cr);
    cairo_translate(cr, W / 2, H - 14);
    cairo_scale(cr, 1, 0.16);
    cairo_arc(cr, 0, 0, W * 0.48, M_PI, 2 * M_PI);
    // Restoring before the outline is drawn keeps its width even; under the scale it would be
    // thinner along the top.
    cairo_restore(cr);
    cairo_close_path(cr);
    fillAndOutline(cr, H - 40, H - 14, colour("#c8dca0"), colour("#9bb874"), colour("#6d8a52"), 2);
    for (int i = 0; i < count; ++i) {
        const double t = (i + 0.5) / count;
        const double x = W * (0.1 + 0.8 * t), h = H * rng.range(0.55, 0.85);
        // The crown is limited by the tree's slot and by its height. With W = 400, count = 4 and h
        // = 140 the limits are 60 and 49, so r is 49. The slot limit lets neighbouring crowns
        // overlap a little.
        const double r = std::min(W / count * 0.6, h * 0.35);
        // The trunk goes up 0.45 of the height and the crown is painted over its top. A crown at
        // its full 0.35 h reaches down to 0.3 h, so the two overlap.
        cairo_rectangle(cr, x - 4, H - 24 - h * 0.45, 8, h * 0.45);
        setColour(cr, colour("#9b7d62"));
        cairo_fill(cr);
        cairo_arc(cr, x, H - 24 - h + r, r, 0, 2 * M_PI);
        fillAndOutline(cr, H - 24 - h, H - 24 - h + 2 * r, colour("#a7d98f"), colour("#6fae6a"),
                       colour("#4f8a55"), 2);
    }
    cairo_save(cr);
    cairo_translate(cr, W / 2, H - 12);
    cairo_scale(cr, 1, 0.1);
    cairo_arc(cr, 0, 0, W * 0.5, 0, 2 * M_PI);
    cairo_restore(cr);
    // A pale haze comes last, over the island's foot.
    setColour(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
}

void racerCaveStrip(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    Rng rng(stableHash(job.name));
    // The ceiling and the floor of the cave. Both edges keep to a plain band over the 40
    // units at each end, so two strips overlapping by 10 or 20 meet without a seam.
    auto edgeCalm = [&](double x) {
        // Distance to the nearer end. The result is 0 up to 40 units in, 0.5 at 100 and 1 from 160
        // onwards.
        const double d = std::min(x, W - x);
        return std::clamp((d - 40) / 120, 0.0, 1.0);
    };
    auto profile = [&](double x, double amp, double phase) {
        // The weights 0.6 and 0.4 add up to 1, so the offset never exceeds `amp`, and it is
        // exactly 0 in the calm zones.
        return amp * edgeCalm(x) *
               (0.6 * std::sin(x * 0.011 + phase) + 0.4 * std::sin(x * 0.029 + phase * 2));
    };
    // Ceiling band with stalactites.
    auto band = [&](double base, double amp, double phase, double edgeY, Rgba from, Rgba to,
                    double y0, double y1) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, edgeY);
        // Fill and outline sample the same 141 points, so the line lies exactly on the rock's
        // edge. A change to one loop must be made in the other.
        for (int i = 0; i <= 140; ++i) {
            const double x = W * i / 140.0;
            cairo_line_to(cr, x, base + profile(x, amp, phase));
        }
        cairo_line_to(cr, W, edgeY);
        cairo_close_path(cr);
        setVerticalGradient(cr, y0, y1, from, to);
        cairo_fill(cr);
        // Outlined along the rock's edge only, never down the strip's ends.
        for (int i = 0; i <= 140; ++i) {
            const double x = W * i / 140.0;
            if (i == 0)
                cairo_move_to(cr, x, base + profile(x, amp, phase));
            else
                cairo_line_to(cr, x, base + profile(x, amp, phase));
        }
        setColour(cr, colour("#1c1040"));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    };
    // Base 70 and amplitude 30 keep the ceiling's edge between 40 and 100, inside the gradient's 0
    // to 110.
    band(70, 30, 0.5, 0, colour("#3d2c73"), colour("#5b47a0"), 0, 110);
    for (int i = 0; i < 16; ++i) {
        // Each stalactite has its own slot and may shift by a part of it. The margin of 120 keeps
        // them clear of the calm ends where strips overlap.
        const double x = 120 + (W - 240) * (i + rng.uniform() * 0.6) / 16;
        // Amplitude and phase must equal those given to the ceiling band, so that each root
        // follows the rock. Starting from 60 instead of 70 sinks it 10 units into the band.
        const double top = 60 + profile(x, 30, 0.5), len = rng.range(40, 110),
                     w = rng.range(18, 34);
        cairo_move_to(cr, x - w / 2, top);
        cairo_curve_to(cr, x - w / 4, top + len * 0.5, x, top + len, x, top + len);
        cairo_curve_to(cr, x, top + len, x + w / 4, top + len * 0.5, x + w / 2, top);
        cairo_close_path(cr);
        fillAndOutline(cr, top, top + len, colour("#5b47a0"), colour("#9a86d6"), colour("#1c1040"),
                       3);
    }
    // A picture as tall as the stage also has a floor band with stalagmites and crystals;
    // the pack's strip is the ceiling only, which keeps the software renderer's blending down.
    if (H < 400) return;
    band(H - 90, 25, 2.1, H, colour("#5b47a0"), colour("#2a1c58"), H - 120, H);
    for (int i = 0; i < 12; ++i) {
        const double x = 140 + (W - 280) * (i + rng.uniform() * 0.6) / 12;
        // The same rule for the floor: 25 and 2.1 match its band, and H - 80 lies 10 units below
        // the rock's edge.
        const double base = H - 80 + profile(x, 25, 2.1), len = rng.range(40, 90);
        cairo_move_to(cr, x - 12, base);
        cairo_line_to(cr, x, base - len);
        cairo_line_to(cr, x + 12, base);
        cairo_close_path(cr);
        // Indexes 0, 3, 6 and 9 become bright crystals, and the other eight are plain rock.
        fillAndOutline(cr, base - len, base, i % 3 ? colour("#8a76c9") : colour("#b3f0ff"),
                       i % 3 ? colour("#4a3b88") : colour("#4fc3f7"), colour("#1c1040"), 2.5);
    }
}

}  // namespace assetgen::art
