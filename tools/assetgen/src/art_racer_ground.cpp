// The race's ground tiles, pillars, trees, statues, houses and the start line.
#include <cmath>

#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {

// Paints the race's scenery with cairo, one picture for each job, onto a canvas whose size sets
// most of the proportions. The painters read their options from the job's draw values and work
// from back to front, so later shapes cover the ends and edges of earlier ones. The theme test
// here picks between two palettes, and sometimes between two kinds of decoration; a missing theme
// or a value other than "cave" means meadow. Random details come from generators seeded by the
// job's name, so the number and order of the draws shape the picture. Floor tiles also repeat
// their details one period further on, to match where they overlap.
bool racerCave(const PaintJob& job) {
    return job.draw.value("theme", std::string("meadow")) == "cave";
}

namespace {

const Rgba kInk = colour("ink");

// A smooth bump profile that repeats every `period` units, so that neighbouring tiles match.
double periodic(double x, double period, double phase) {
    const double t = 2 * M_PI * x / period;
    return std::sin(t * 3 + phase) * 0.6 + std::sin(t * 7 + phase * 2) * 0.3 +
           std::sin(t * 13 + phase * 3) * 0.1;
}

// Scatters 14 flattened stones between y0 and y1. It draws from the caller's generator, so
// changing the count or the draws in here also moves whatever the caller places with it
// afterwards.
void pebbles(cairo_t* cr, double W, double y0, double y1, double period, Rgba c, Rng& rng) {
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(0, period), y = rng.range(y0, y1);
        const double rx = rng.range(8, 18), ry = rx * 0.6;
        // Each stone is tried twice, one period apart, so that a stone near the left edge shows up
        // again in the strip that the next tile overlaps. With W 480 and period 450, a stone at x
        // 12 is repeated at 462. The random values are drawn before this loop, so a skipped copy
        // does not disturb the sequence.
        for (double shift : {0.0, period}) {
            if (x + shift - rx > W) continue;
            cairo_save(cr);
            cairo_translate(cr, x + shift, y);
            cairo_scale(cr, 1, ry / rx);
            cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
            // The squash is undone before painting: the path keeps its oval shape, but the outline
            // gets the same thickness all round instead of being flattened with it.
            cairo_restore(cr);
            fillAndOutline(cr, y - ry, y + ry, lighter(c, 0.25), c, darker(c, 0.4), 2);
        }
    }
}

}  // namespace

// Builds a tile in layers: the body, stones, crystals in the cave, the top lip, tufts, a dark top
// line and, on the meadow, flowers. Whatever can reach the right-hand overlap is placed by the
// period and not by W, or neighbouring tiles would show different things there.
void racerFloor(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    const double period = W - 30;  // tiles overlap by 30
    // The theme is part of the seed, so a tile of the same name gets a different scatter of stones
    // in the cave and on the meadow.
    Rng rng(stableHash(job.name + (cave ? "cave" : "meadow")));
    // Earth or rock body.
    const Rgba body = cave ? colour("#6d5a8c") : colour("#a66b3c");
    const Rgba bodyDark = cave ? colour("#3f3260") : colour("#6e4220");
    // The body starts at 22 because the lip's wavy edge runs between 23 and 37 (30 plus or minus
    // 7). Starting lower than 23 could leave gaps under the high points of the wave.
    cairo_rectangle(cr, 0, 22, W, H - 22);
    setVerticalGradient(cr, 22, H, body, bodyDark);
    cairo_fill(cr);
    pebbles(cr, W, 55, H - 15, period, cave ? colour("#8f7fb0") : colour("#c98b55"), rng);
    if (cave) {
        // Crystals growing out of the rock.
        for (double x0 : {60.0, 250.0, 430.0}) {
            for (double shift : {0.0, period}) {
                const double x = x0 + shift;
                // A cluster reaches 20 to the left of its centre (12 for the outer spike and 8 for
                // half its width), so beyond W + 20 nothing of it would touch the canvas.
                if (x > W + 20) continue;
                for (int k = -1; k <= 1; ++k) {
                    // The middle spike is the tallest, with its tip at y 70, and its neighbours
                    // stop at 88. They stand 12 apart but are 16 wide, so their feet overlap and
                    // the three read as one cluster.
                    const double bx = x + k * 12, top = 70 + std::abs(k) * 18;
                    cairo_move_to(cr, bx - 8, H - 30);
                    cairo_line_to(cr, bx, top);
                    cairo_line_to(cr, bx + 8, H - 30);
                    cairo_close_path(cr);
                    fillAndOutline(cr, top, H - 30, colour("#b3f0ff"), colour("#4fc3f7"),
                                   colour("#1e5b8a"), 2);
                }
            }
        }
    }
    // The top: grass (or mossy cave stone) with a wavy lower edge, outlined along that edge
    // only, so that neighbouring tiles meet without a line between them.
    const Rgba top = cave ? colour("#9a8cc4") : colour("#8bd24a");
    const Rgba topDark = cave ? colour("#5f4f8f") : colour("#4f9a2a");
    // Adds the wavy lower edge to the current path in 120 steps. From the right it only adds
    // lines, so it continues the shape already begun; from the left it starts a line of its own.
    // Both directions pass through the same points, which keeps the stroke exactly on the edge of
    // the fill.
    auto lipEdge = [&](bool fromRight) {
        for (int i = 0; i <= 120; ++i) {
            const double x = fromRight ? W - W * i / 120.0 : W * i / 120.0;
            const double y = 30 + 7 * periodic(x, period, 0.7);
            if (!fromRight && i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
    };
    cairo_new_path(cr);
    // The fill runs along the top from left to right, so the lip has to come back from the right.
    // Taken from the left, the outline would cross itself.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, W, 0);
    lipEdge(true);
    cairo_close_path(cr);
    setVerticalGradient(cr, 0, 40, top, topDark);
    cairo_fill(cr);
    cairo_new_path(cr);
    lipEdge(false);
    setColour(cr, darker(topDark, 0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Tufts along the top edge.
    for (int i = 0; i < 26; ++i) {
        const double x = period * i / 26.0;
        for (double shift : {0.0, period}) {
            const double tx = x + shift;
            if (tx > W + 10) continue;
            cairo_move_to(cr, tx - 6, 6);
            // The tip's height depends on the index and not on the x position, so both copies of a
            // tuft have the same shape. It varies between -6 and 2.
            cairo_line_to(cr, tx, -2 + 4 * std::sin(i * 1.7));
            cairo_line_to(cr, tx + 6, 6);
            setColour(cr, cave ? colour("#c5b8f0") : colour("#b5e86b"));
            cairo_fill(cr);
        }
    }
    // A highlight along the top and a dark line along the very top.
    cairo_rectangle(cr, 0, 0, W, 3);
    setColour(cr, darker(topDark, 0.35));
    cairo_fill(cr);
    if (!cave) {
        const char* petals[] = {"berry", "sun", "white"};
        for (int i = 0; i < 9; ++i) {
            const double x = rng.range(10, period - 10), y = rng.range(8, 22);
            for (double shift : {0.0, period}) {
                // Copies whose centre is past W - 5 are dropped, so a petal disc of radius 4 is
                // not cut by the canvas edge. As the second copy sits at x + W - 30, only flowers
                // with x up to 25 get one.
                if (x + shift > W - 5) continue;
                cairo_arc(cr, x + shift, y, 4, 0, 2 * M_PI);
                setColour(cr, colour(petals[i % 3]));
                cairo_fill(cr);
                cairo_arc(cr, x + shift, y, 1.6, 0, 2 * M_PI);
                setColour(cr, colour("gold"));
                cairo_fill(cr);
            }
        }
    }
}

// Draws an upright rock between x0 and x1, shaded from light on the left to dark on the right.
// Bottom must lie more than 30 below top, since the sides run from bottom up to top + 30 and the
// rounded crown takes the rest. The same seed and measures give the same rock.
void racerRockColumn(cairo_t* cr, double x0, double x1, double top, double bottom, bool cave,
                     std::uint64_t seed) {
    Rng rng(seed);
    const double w = x1 - x0;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + w * 0.06, bottom);
    // Slightly uneven sides that narrow a little towards the bottom.
    for (int i = 0; i <= 10; ++i) {
        const double y = bottom - (bottom - top - 30) * i / 10.0;
        // The inset from x0 shrinks from a tenth of the width at the bottom to a twentieth at the
        // shoulder, with up to 4 of jitter either way. For a width of 200 that is about 20 at the
        // foot and 10 at the top.
        cairo_line_to(cr, x0 + w * 0.05 + rng.range(-4, 4) + w * 0.05 * (10 - i) / 10.0, y);
    }
    cairo_curve_to(cr, x0, top + 5, x0 + w * 0.2, top, x0 + w * 0.5, top);
    cairo_curve_to(cr, x1 - w * 0.2, top, x1, top + 5, x1 - w * 0.05, top + 30);
    // The right side counts down because the path now travels from the shoulder to the foot. It
    // mirrors the left side's taper but draws its own jitter, so the two sides are not exact
    // reflections.
    for (int i = 10; i >= 0; --i) {
        const double y = bottom - (bottom - top - 30) * i / 10.0;
        cairo_line_to(cr, x1 - w * 0.05 + rng.range(-4, 4) - w * 0.05 * (10 - i) / 10.0, y);
    }
    cairo_close_path(cr);
    // Filling and stroking use up the current path, so a copy is kept to clip the bands and cracks
    // to the same uneven shape. The copy belongs to this function and is destroyed at the end.
    cairo_path_t* outline = cairo_copy_path(cr);
    const Rgba light = cave ? colour("#9b8ac9") : colour("#c9b28f");
    const Rgba dark = cave ? colour("#4a3b78") : colour("#7d6547");
    cairo_pattern_t* side = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(side, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(side, 0.45, lighter(light, 0.15).r, lighter(light, 0.15).g,
                                     lighter(light, 0.15).b);
    cairo_pattern_add_color_stop_rgb(side, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, side);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(side);
    setColour(cr, cave ? colour("#2a1f4d") : colour("#4a3521"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Bands and cracks.
    cairo_save(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    // Bands are spaced 55 to 85 apart, so their number depends on the rock's height. They share
    // the generator with the cracks below, which means that a change of height can also move the
    // cracks.
    for (double y = top + 70; y < bottom; y += rng.range(55, 85)) {
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, x0 + w * 0.3, y + 8, x0 + w * 0.7, y - 8, x1, y + 4);
        setColour(cr, withAlpha(dark, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // A crack starts 60 to 200 below the top and takes four steps down of 15 to 30 each, so it
    // ends 60 to 120 lower. It may wander sideways by up to 40, and the clip trims what leaves the
    // rock.
    for (int i = 0; i < 3; ++i) {
        double x = x0 + rng.range(w * 0.2, w * 0.8), y = top + rng.range(60, 200);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k)
            cairo_line_to(cr, x += rng.range(-10, 10), y += rng.range(15, 30));
        setColour(cr, withAlpha(darker(dark, 0.3), 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_path_destroy(outline);
}

void racerPillar(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    const int type = job.draw.value("type", 1);
    // The rock runs 10 past the canvas so that its bottom outline is not seen, and its top at 8 is
    // hidden under the cap. The seed leaves out the theme, so a pillar of one name keeps its shape
    // in both themes.
    racerRockColumn(cr, 2, W - 2, 8, H + 10, cave, stableHash(job.name));
    // A cap on top: grass on the meadow, glowing moss in the cave.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 24);
    cairo_curve_to(cr, 0, 2, W * 0.2, 0, W / 2, 0);
    cairo_curve_to(cr, W * 0.8, 0, W, 2, W, 24);
    for (int i = 0; i <= 12; ++i) {
        const double x = W - W * i / 12.0;
        // Odd points hang 12 lower, which makes the ragged fringe. Type 1 hangs 6 lower still: its
        // fringe alternates between 36 and 48, that of the other types between 30 and 42.
        cairo_line_to(cr, x, 30 + (i % 2 ? 12 : 0) + (type == 1 ? 6 : 0));
    }
    cairo_close_path(cr);
    fillAndOutline(cr, 0, 45, cave ? colour("#a5f3e0") : colour("#9ee35a"),
                   cave ? colour("#3fa89a") : colour("#4f9a2a"), kInk, 3);
    if (type == 3) {
        // A few flowers or crystals on the widest cap.
        for (double fx : {0.25, 0.5, 0.75}) {
            cairo_arc(cr, W * fx, 12, 5, 0, 2 * M_PI);
            setColour(cr, cave ? colour("#e1f5fe") : colour("berry"));
            cairo_fill(cr);
        }
    }
}

// Draws a tree standing on base and centred on cx, about w wide and h high. In the cave it is a
// pine whatever the kind; on the meadow "small" is a pine, "large" a crown of seven puffs and any
// other kind a crown of five. The trunk comes first so that the leaves hide its upper end. Pines
// use no random values, so the seed matters for round crowns only.
void racerTreeShape(cairo_t* cr, double cx, double base, double w, double h, bool cave,
                    const std::string& kind, std::uint64_t seed) {
    Rng rng(seed);
    const double trunkW = w * 0.16, trunkH = h * 0.38;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - trunkW * 0.8, base);
    cairo_curve_to(cr, cx - trunkW * 0.5, base - trunkH * 0.5, cx - trunkW * 0.5, base - trunkH,
                   cx - trunkW * 0.4, base - trunkH * 1.2);
    cairo_line_to(cr, cx + trunkW * 0.4, base - trunkH * 1.2);
    cairo_curve_to(cr, cx + trunkW * 0.5, base - trunkH, cx + trunkW * 0.5, base - trunkH * 0.5,
                   cx + trunkW * 0.8, base);
    cairo_close_path(cr);
    fillAndOutline(cr, base - trunkH, base, colour("#a1683a"), colour("#6d4322"), kInk, 3);
    const Rgba leafTop = cave ? colour("#7fdbff") : colour("#8fd14f");
    const Rgba leaf = cave ? colour("#2f7fb8") : colour("leaf");
    const double top = base - h + 4;
    if (cave || kind == "small") {
        // A pine: three stacked triangles.
        for (int k = 0; k < 3; ++k) {
            // The tiers are painted from the bottom up, each over the tip of the one below. With h
            // 200 the lowest spans about 53 to 115 above base and the next starts at about 88. The
            // last one is stretched to reach the full height.
            const double y1 = base - trunkH * 0.7 - k * (h - trunkH) * 0.28;
            const double y0 = k == 2 ? top : y1 - (h - trunkH) * 0.5;
            const double half = w * (0.5 - k * 0.11);
            cairo_move_to(cr, cx - half, y1);
            cairo_line_to(cr, cx, y0);
            cairo_line_to(cr, cx + half, y1);
            cairo_curve_to(cr, cx + half * 0.3, y1 + 10, cx - half * 0.3, y1 + 10, cx - half, y1);
            cairo_close_path(cr);
            fillAndOutline(cr, y0, y1, leafTop, leaf, kInk, 3);
        }
        return;
    }
    // A round crown of overlapping puffs.
    const double crownH = h - trunkH * 0.9;
    const double cy = top + crownH * 0.5;
    const int puffs = kind == "large" ? 7 : 5;
    cairo_new_path(cr);
    for (int k = 0; k < puffs; ++k) {
        const double a = 2 * M_PI * k / puffs + rng.range(-0.2, 0.2);
        const double r = std::min(w, crownH) * rng.range(0.22, 0.28);
        // Without a new sub-path, cairo would join each circle to the end of the one before with a
        // straight line.
        cairo_new_sub_path(cr);
        // The ring is drawn in by the puff's own radius and 2 more, so that a puff of any size
        // stays inside the w by crownH box.
        cairo_arc(cr, cx + std::cos(a) * (w * 0.5 - r - 2),
                  cy + std::sin(a) * (crownH * 0.5 - r - 2), r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    // A disc in the middle closes the gap that the ring of puffs can leave there.
    cairo_arc(cr, cx, cy, std::min(w, crownH) * 0.33, 0, 2 * M_PI);
    cairo_path_t* crown = cairo_copy_path(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 6);
    // The stroke goes first and the fill over it. The fill hides the lines where puffs overlap and
    // the inner half of the 6 wide stroke, leaving one outline of about 3 round the whole crown.
    // The other way round, every circle would show.
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, top, top + crownH, leafTop, leaf);
    cairo_fill(cr);
    cairo_path_destroy(crown);
    // Light spots and apples or blossoms.
    for (int k = 0; k < 4; ++k) {
        // Highlights keep to the upper half and mostly to the left, as if the light came from
        // there.
        cairo_arc(cr, cx + rng.range(-w * 0.3, w * 0.1), cy + rng.range(-crownH * 0.3, 0),
                  rng.range(6, 12), 0, 2 * M_PI);
        setColour(cr, withAlpha(lighter(leafTop, 0.4), 0.6));
        cairo_fill(cr);
    }
    for (int k = 0; k < (kind == "large" ? 6 : 4); ++k) {
        const double ax = cx + rng.range(-w * 0.32, w * 0.32),
                     ay = cy + rng.range(-crownH * 0.3, crownH * 0.3);
        cairo_arc(cr, ax, ay, 6, 0, 2 * M_PI);
        fillAndOutline(cr, ay - 6, ay + 6, colour("#ff7a7a"), colour("cherry"), kInk, 1.5);
    }
}

void racerTree(Canvas& c, const PaintJob& job) {
    const double W = c.width(), H = c.height();
    // The margins of 4 at the sides and the foot leave room for the outline. The tree's own
    // allowance puts its highest point at y 4 as well.
    racerTreeShape(c.cr(), W / 2, H - 4, W - 8, H - 4, racerCave(job),
                   job.draw.value("kind", std::string("med")), stableHash(job.name));
}

// Sets one of three figures on a shared plinth: "dragon" (also the default), "egg", or the knight
// for any other value. A misspelt figure therefore gives a knight and no error.
void racerStatue(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    const std::string figure = job.draw.value("figure", std::string("dragon"));
    const Rgba stone = cave ? colour("#b7a8e0") : colour("#d8d2c4");
    const Rgba stoneDark = cave ? colour("#6b5a9e") : colour("#8f887a");
    // The plinth (its lowest tenth stands in the ground).
    const double plinthTop = H * 0.7;
    // The block reaches 6 below the canvas, so its bottom outline is cut off and the stone seems
    // to go on into the ground.
    roundedRect(cr, W * 0.1, plinthTop, W * 0.8, H * 0.3 + 6, 8);
    fillAndOutline(cr, plinthTop, H, stone, stoneDark, kInk, 3);
    roundedRect(cr, W * 0.04, plinthTop - 10, W * 0.92, 18, 6);
    fillAndOutline(cr, plinthTop - 10, plinthTop + 8, lighter(stone, 0.2), stone, kInk, 3);
    // The figures stand on fy, the top of the slab, and measure their heights upwards from it, so
    // moving the plinth moves them along.
    const double cx = W / 2, fy = plinthTop - 10;
    cairo_new_path(cr);
    if (figure == "dragon") {
        // A sitting dragon: body, head, a wing and a curled tail.
        cairo_move_to(cr, cx - W * 0.3, fy);
        cairo_curve_to(cr, cx - W * 0.35, fy - H * 0.25, cx - W * 0.1, fy - H * 0.35, cx,
                       fy - H * 0.42);
        cairo_curve_to(cr, cx + W * 0.05, fy - H * 0.55, cx + W * 0.38, fy - H * 0.6, cx + W * 0.3,
                       fy - H * 0.48);
        cairo_curve_to(cr, cx + W * 0.22, fy - H * 0.42, cx + W * 0.12, fy - H * 0.4, cx + W * 0.16,
                       fy - H * 0.3);
        cairo_curve_to(cr, cx + W * 0.3, fy - H * 0.15, cx + W * 0.3, fy - H * 0.02, cx + W * 0.25,
                       fy);
        cairo_close_path(cr);
        fillAndOutline(cr, fy - H * 0.6, fy, lighter(stone, 0.15), stoneDark, kInk, 3);
        cairo_move_to(cr, cx - W * 0.1, fy - H * 0.3);
        cairo_line_to(cr, cx - W * 0.42, fy - H * 0.52);
        cairo_line_to(cr, cx - W * 0.3, fy - H * 0.3);
        cairo_line_to(cr, cx - W * 0.4, fy - H * 0.22);
        cairo_close_path(cr);
        fillAndOutline(cr, fy - H * 0.5, fy - H * 0.2, stone, stoneDark, kInk, 3);
        cairo_arc(cr, cx + W * 0.18, fy - H * 0.5, 4, 0, 2 * M_PI);
        setColour(cr, kInk);
        cairo_fill(cr);
    } else if (figure == "egg") {
        // A dragon's egg with spots, resting in a nest of stone leaves.
        cairo_save(cr);
        // The centre lies one radius above fy, so the egg just touches the slab. Only its width is
        // squeezed, to 0.78, and the scale is undone before the outline is drawn.
        cairo_translate(cr, cx, fy - H * 0.27);
        cairo_scale(cr, 0.78, 1);
        cairo_arc(cr, 0, 0, H * 0.27, 0, 2 * M_PI);
        cairo_restore(cr);
        fillAndOutline(cr, fy - H * 0.54, fy, lighter(stone, 0.3), stone, kInk, 3);
        for (int k = 0; k < 5; ++k) {
            // Steps of 1.9 radians and three alternating heights scatter the five spots without
            // random values; their radius alternates between 6 and 9.
            cairo_arc(cr, cx + std::cos(k * 1.9) * W * 0.18, fy - H * (0.18 + 0.07 * (k % 3)),
                      6 + k % 2 * 3, 0, 2 * M_PI);
            setColour(cr, withAlpha(stoneDark, 0.7));
            cairo_fill(cr);
        }
        // One leaf is drawn for each side, with side as the mirror sign, and both start from the
        // middle of the egg's foot.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx, fy);
            cairo_curve_to(cr, cx + side * W * 0.2, fy - H * 0.02, cx + side * W * 0.38,
                           fy - H * 0.12, cx + side * W * 0.44, fy - H * 0.2);
            cairo_curve_to(cr, cx + side * W * 0.3, fy - H * 0.04, cx + side * W * 0.15, fy, cx,
                           fy);
            cairo_close_path(cr);
            fillAndOutline(cr, fy - H * 0.2, fy, stone, stoneDark, kInk, 3);
        }
    } else {
        // A knight with a shield and a raised sword.
        roundedRect(cr, cx - W * 0.16, fy - H * 0.42, W * 0.32, H * 0.42, 10);
        fillAndOutline(cr, fy - H * 0.42, fy, lighter(stone, 0.15), stoneDark, kInk, 3);
        cairo_arc(cr, cx, fy - H * 0.5, W * 0.14, 0, 2 * M_PI);
        fillAndOutline(cr, fy - H * 0.6, fy - H * 0.4, lighter(stone, 0.2), stone, kInk, 3);
        cairo_move_to(cr, cx - W * 0.14, fy - H * 0.56);
        cairo_line_to(cr, cx, fy - H * 0.68);
        cairo_line_to(cr, cx + W * 0.14, fy - H * 0.56);
        cairo_close_path(cr);
        fillAndOutline(cr, fy - H * 0.68, fy - H * 0.56, stone, stoneDark, kInk, 3);
        cairo_move_to(cr, cx - W * 0.4, fy - H * 0.35);
        cairo_line_to(cr, cx - W * 0.1, fy - H * 0.35);
        cairo_line_to(cr, cx - W * 0.1, fy - H * 0.2);
        // Both lower curves meet at the same x, a quarter of the width left of the centre, which
        // gives the shield its point.
        cairo_curve_to(cr, cx - W * 0.1, fy - H * 0.1, cx - W * 0.25, fy - H * 0.06, cx - W * 0.25,
                       fy - H * 0.06);
        cairo_curve_to(cr, cx - W * 0.25, fy - H * 0.06, cx - W * 0.4, fy - H * 0.1, cx - W * 0.4,
                       fy - H * 0.2);
        cairo_close_path(cr);
        fillAndOutline(cr, fy - H * 0.35, fy - H * 0.06, stone, stoneDark, kInk, 3);
        cairo_rectangle(cr, cx + W * 0.2, fy - H * 0.68, W * 0.07, H * 0.4);
        fillAndOutline(cr, fy - H * 0.68, fy - H * 0.28, lighter(stone, 0.3), stone, kInk, 2);
    }
    // Moss or crystals at the foot.
    for (int k = 0; k < 5; ++k) {
        cairo_arc(cr, W * (0.15 + k * 0.18), H * 0.97, 6, M_PI, 2 * M_PI);
        setColour(cr, cave ? colour("#7fdbff") : colour("grass"));
        cairo_fill(cr);
    }
}

// The house looks the same in both themes, as the theme is not read. The ground line is H - 30:
// the timber posts and the door end there, while the wall goes on to the canvas edge.
void racerHouse(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    Rng rng(stableHash(job.name));
    const double wallTop = H * 0.42, wallX0 = W * 0.1, wallX1 = W * 0.9;
    // Walls (the lowest 30 stand in the ground).
    cairo_rectangle(cr, wallX0, wallTop, wallX1 - wallX0, H - wallTop);
    fillAndOutline(cr, wallTop, H, colour("#fff3d6"), colour("#f1d6a0"), kInk, 4);
    // Timber frame.
    setColour(cr, colour("#8d5a2b"));
    cairo_set_line_width(cr, 7);
    for (double fx : {0.1, 0.5, 0.9}) {
        cairo_move_to(cr, W * fx, wallTop);
        cairo_line_to(cr, W * fx, H - 30);
    }
    cairo_move_to(cr, wallX0, H * 0.68);
    cairo_line_to(cr, wallX1, H * 0.68);
    cairo_stroke(cr);
    // Thatched roof.
    cairo_move_to(cr, 0, wallTop + 12);
    cairo_line_to(cr, W * 0.5, 8);
    cairo_line_to(cr, W, wallTop + 12);
    cairo_curve_to(cr, W * 0.7, wallTop + 26, W * 0.3, wallTop + 26, 0, wallTop + 12);
    cairo_close_path(cr);
    fillAndOutline(cr, 8, wallTop + 26, colour("#ffd180"), colour("#e09a3e"), kInk, 4);
    for (int i = 1; i < 9; ++i) {
        cairo_move_to(cr, W * 0.5, 14);
        cairo_line_to(cr, W * i / 9.0, wallTop + 16);
    }
    setColour(cr, withAlpha(colour("#b36b1f"), 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Chimney with a puff.
    cairo_rectangle(cr, W * 0.7, H * 0.08, W * 0.08, H * 0.16);
    fillAndOutline(cr, H * 0.08, H * 0.24, colour("#ef8a6f"), colour("#b4533a"), kInk, 3);
    // Door and windows.
    roundedRect(cr, W * 0.58, H * 0.62, W * 0.18, H * 0.38 - 30, 18);
    fillAndOutline(cr, H * 0.62, H - 30, colour("#c0783c"), colour("#7a4420"), kInk, 3);
    cairo_arc(cr, W * 0.72, H * 0.8, 4, 0, 2 * M_PI);
    setColour(cr, colour("gold"));
    cairo_fill(cr);
    // Both windows fit between the left and middle posts (0.1 and 0.5 of the width), and the door
    // has the right half to itself.
    for (double wx : {0.2, 0.36}) {
        roundedRect(cr, W * wx, H * 0.5, W * 0.12, H * 0.13, 6);
        fillAndOutline(cr, H * 0.5, H * 0.63, colour("#bfefff"), colour("#6ec6ff"), kInk, 3);
        cairo_move_to(cr, W * (wx + 0.06), H * 0.5);
        cairo_line_to(cr, W * (wx + 0.06), H * 0.63);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Flower box.
    roundedRect(cr, W * 0.18, H * 0.63, W * 0.32, 12, 4);
    fillAndOutline(cr, H * 0.63, H * 0.63 + 12, colour("wood"), colour("#7a4420"), kInk, 2);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, W * (0.21 + i * 0.065), H * 0.62, 5, 0, 2 * M_PI);
        setColour(cr, colour(i % 2 ? "berry" : "sun"));
        cairo_fill(cr);
    }
    (void)rng;
}

// The job's "posts" are x positions and need at least two entries, the left one first, because the
// strip and the banner are measured from the first two. Heights hang on the fixed surface at y
// 270, so the canvas has to be taller than that.
void racerFinishLine(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool cave = racerCave(job);
    const auto posts = job.draw.value("posts", std::vector<double>{389, 612});
    const double postTop = job.draw.value("postTop", 150.0);
    const double surface = 270;  // where the basket and the racers stand
    // The island: a rounded mound of earth (or rock) with a flat grassy top.
    cairo_new_path(cr);
    cairo_move_to(cr, 10, H);
    cairo_curve_to(cr, 0, surface + 20, 30, surface - 6, 90, surface - 8);
    cairo_line_to(cr, W - 90, surface - 8);
    cairo_curve_to(cr, W - 30, surface - 6, W, surface + 20, W - 10, H);
    cairo_close_path(cr);
    fillAndOutline(cr, surface, H, cave ? colour("#8a7ab8") : colour("#b57b45"),
                   cave ? colour("#43356e") : colour("#6e4220"), kInk, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, surface + 14);
    cairo_curve_to(cr, 30, surface - 8, 60, surface - 12, 90, surface - 12);
    cairo_line_to(cr, W - 90, surface - 12);
    cairo_curve_to(cr, W - 60, surface - 12, W - 30, surface - 8, W - 20, surface + 14);
    cairo_curve_to(cr, W * 0.6, surface + 26, W * 0.4, surface + 26, 20, surface + 14);
    cairo_close_path(cr);
    fillAndOutline(cr, surface - 12, surface + 26, cave ? colour("#a5f3e0") : colour("#9ee35a"),
                   cave ? colour("#3fa89a") : colour("#4f9a2a"), kInk, 3);
    // Checkered start strip on the ground.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 2; ++j) {
            // Twelve columns fill the space between the posts, less 4 at each end. With the
            // default 389 and 612 the strip runs from 393 to 608 in squares about 17.9 wide, over
            // two rows from y 262 to 278.
            cairo_rectangle(cr, posts[0] + 4 + i * (posts[1] - posts[0] - 8) / 12.0,
                            surface - 8 + j * 8, (posts[1] - posts[0] - 8) / 12.0, 8);
            setColour(cr, (i + j) % 2 ? colour("white") : kInk);
            cairo_fill(cr);
        }
    // Two posts with the flags on top, and the banner between them.
    for (double px : posts) {
        roundedRect(cr, px - 9, postTop, 18, surface - postTop, 6);
        fillAndOutline(cr, postTop, surface, colour("#e8b07a"), colour("#9b5e2c"), kInk, 3);
        cairo_arc(cr, px, postTop, 11, 0, 2 * M_PI);
        fillAndOutline(cr, postTop - 11, postTop + 11, colour("#fff59d"), colour("gold"), kInk, 3);
    }
    const double by = postTop + 22;
    // The banner starts 6 inside each post's centre line, and posts are 9 wide to each side, so
    // the cloth overlaps them and seems fastened on. Both edges sag by 18 in the middle: with
    // postTop 150 the cloth spans 190 to 234 there, round the writing centred at 206.
    cairo_move_to(cr, posts[0] + 6, by);
    cairo_curve_to(cr, posts[0] + 60, by + 24, posts[1] - 60, by + 24, posts[1] - 6, by);
    cairo_line_to(cr, posts[1] - 6, by + 44);
    cairo_curve_to(cr, posts[1] - 60, by + 68, posts[0] + 60, by + 68, posts[0] + 6, by + 44);
    cairo_close_path(cr);
    fillAndOutline(cr, by, by + 68, colour("#ff7a7a"), colour("cherry"), kInk, 3);
    TextStyle style;
    style.size = 30;
    style.fill = colour("white");
    style.outline = colour("#8e1b1b");
    style.outlineWidth = 3;
    drawTextCentred(cr, "FINISH", (posts[0] + posts[1]) / 2, by + 34, posts[1] - posts[0] - 40, 40,
                    style);
    // Bushes (or crystals) at both ends.
    for (double bx : {60.0, W - 60}) {
        if (cave) {
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, bx + k * 16 - 10, surface);
                cairo_line_to(cr, bx + k * 16, surface - 50 + std::abs(k) * 15);
                cairo_line_to(cr, bx + k * 16 + 10, surface);
                cairo_close_path(cr);
                fillAndOutline(cr, surface - 50, surface, colour("#b3f0ff"), colour("#4fc3f7"),
                               colour("#1e5b8a"), 2);
            }
        } else {
            for (int k = -1; k <= 1; ++k) {
                cairo_arc(cr, bx + k * 22, surface - 18 - (k == 0 ? 10 : 0), 22, 0, 2 * M_PI);
                fillAndOutline(cr, surface - 50, surface, colour("#8fd14f"), colour("leaf"), kInk,
                               3);
            }
        }
    }
}

void racerFlag(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const Rgba cloth = colourOr(job.draw, "colour", "cherry");
    // One full turn is spread over the frames, so the frame after the last would equal frame 0 and
    // the clip loops without a jump. With 8 frames each step is an eighth of a turn. The lower
    // limit of 1 avoids dividing by zero when no frame count is given.
    const double phase = 2 * M_PI * job.frame / std::max(1, job.frames);
    // The pole from top to bottom at the left.
    roundedRect(cr, 4, 6, 7, H - 6, 3);
    fillAndOutline(cr, 6, H, colour("#eeeeee"), colour("#9e9e9e"), kInk, 2);
    cairo_arc(cr, 7.5, 6, 5, 0, 2 * M_PI);
    fillAndOutline(cr, 1, 11, colour("#fff59d"), colour("gold"), kInk, 2);
    // The cloth waves as a travelling sine.
    const double x0 = 11, y0 = 12, fh = H * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0, x = x0 + t * (W - x0 - 4);
        // The wave is multiplied by t, so the cloth stays still at the pole (t 0) and swings by up
        // to 6 at the free end. The slope of t * 6 here and its opposite on the lower edge narrow
        // the cloth by 12 towards that end.
        cairo_line_to(cr, x, y0 + t * 6 + std::sin(phase + t * 5) * 6 * t);
    }
    // The lower edge runs back to the pole with the same wave as the upper one, so the cloth moves
    // as a whole and does not swell and shrink.
    for (int i = 20; i >= 0; --i) {
        const double t = i / 20.0, x = x0 + t * (W - x0 - 4);
        cairo_line_to(cr, x, y0 + fh - t * 6 + std::sin(phase + t * 5) * 6 * t);
    }
    cairo_close_path(cr);
    fillAndOutline(cr, y0, y0 + fh, lighter(cloth, 0.25), cloth, kInk, 2.5);
    // The dot sits a little under halfway along, where the cloth's wave is at about phase + 2.2
    // with a swing near 3, so it rides with the cloth.
    cairo_arc(cr, x0 + (W - x0) * 0.45, y0 + fh / 2 + std::sin(phase + 2.2) * 3, 7, 0, 2 * M_PI);
    setColour(cr, colour("white"));
    cairo_fill(cr);
}

}  // namespace assetgen::art
