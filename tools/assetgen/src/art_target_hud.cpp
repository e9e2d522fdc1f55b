// The target game's HUD, screens and effects: the score and misses holders, the miss mark, the
// endless sign, the praise and try-again banners, the banana, the shot's orb and impact, the
// difficulty screen with its three buttons (and their pressed pictures) and the loading dragon.
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_target.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Paints one HUD, screen or effect picture with cairo per call of targetHud, which picks a painter
// by the job's shape string and hands it the canvas size. Painters that vary also take the job and
// read their text, colour, flags or frame number from it. Nearly every picture is built back to
// front: a path, then a fill and an outline, then smaller parts over it, so the order of the calls
// decides what covers what. The painters share no state besides the ink colour and the cairo
// context, whose path is used up by each plain fill or stroke.
const Rgba kInk = colour("ink");

// Strokes the current path and uses it up: cairo_stroke clears the path, so a caller that needs
// the same line again must copy it first. Width, caps and joins stay set on the context
// afterwards.
void strokeWith(cairo_t* cr, Rgba c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Outline and shadow grow with the type size but have floors that keep them visible on small text.
// Size 50 gives an outline of 4 and a shadow offset of 3; size 20 would give 1.6 and 1.2, so the
// floors of 3 and 2 apply.
TextStyle bigText(double size, Rgba fill, Rgba fill2, Rgba outline) {
    TextStyle ts;
    ts.font = "Kinghorn";
    ts.size = size;
    ts.fill = fill;
    ts.fill2 = fill2;
    ts.outline = outline;
    ts.outlineWidth = std::max(3.0, size * 0.08);
    ts.shadow = {0.1, 0.05, 0.2, 0.45};
    ts.shadowOffset = std::max(2.0, size * 0.06);
    return ts;
}

// A wooden plank panel with a purple rim, the HUD's holders.
void holder(cairo_t* cr, double w, double h, int slots) {
    roundedRect(cr, 4, 6, w - 8, h - 8, h * 0.3);
    setColour(cr, {0.1, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    roundedRect(cr, 3, 3, w - 6, h - 10, h * 0.3);
    fillAndOutline(cr, 0, h, colour("#8e5bd8"), colour("#5e2b7e"), kInk, 4);
    roundedRect(cr, 10, 9, w - 20, h - 22, h * 0.22);
    fillAndOutline(cr, 9, h - 13, colour("#d7995b"), colour("#9c6232"), colour("#4a2c17"), 3);
    // Seams at one and two thirds of the plank panel, which starts at y 9 and is h - 22 high. For
    // h = 88 the step is 22, giving 31 and 53; the next, 75, is past the limit of 74, so no seam
    // falls on the panel's lower edge.
    for (double y = 9 + (h - 22) / 3; y < h - 14; y += (h - 22) / 3) {
        cairo_move_to(cr, 14, y);
        cairo_line_to(cr, w - 14, y);
        strokeWith(cr, withAlpha(colour("#6d4427"), 0.5), 2);
    }
    glow(cr, w * 0.2, h * 0.3, h * 0.5, {1, 1, 1, 0.25});
    // Empty sockets where the miss marks will go (x 16, then 45 apart; y 23; 40 across).
    for (int i = 0; i < slots; ++i) {
        cairo_new_path(cr);
        // The added 20 is half of a mark's 40, which turns its corner into its centre: the first
        // socket sits at 36, 43 and the fifth at 216, 43.
        cairo_arc(cr, 16 + i * 45 + 20, 23 + 20, 17, 0, 2 * M_PI);
        setColour(cr, withAlpha(colour("#4a2c17"), 0.45));
        cairo_fill_preserve(cr);
        strokeWith(cr, withAlpha(colour("#f0c48e"), 0.8), 2);
    }
}

void strike(cairo_t* cr, double w, double h) {
    // Both bars are stroked in ink before either is painted red. Doing one whole bar at a time
    // would lay the second bar's ink edge across the first bar's red at the crossing. At w = 40
    // the ink is 12 wide and the red 7.2, which leaves an edge of 2.4 on each side.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, w * 0.18, k ? h * 0.82 : h * 0.18);
            cairo_line_to(cr, w * 0.82, k ? h * 0.18 : h * 0.82);
        }
        if (pass == 0) {
            strokeWith(cr, kInk, w * 0.3);
        } else {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.45, 0.4);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.1, 0.1);
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, w * 0.18);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        }
    }
    glow(cr, w * 0.35, h * 0.3, w * 0.15, {1, 1, 1, 0.7});
}

void infinity(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    const double cx = w / 2, cy = h / 2, rx = w * 0.36, ry = h * 0.32;
    // Traces a figure eight: x swings once while y swings twice per turn, so the line passes the
    // centre at t = 0 and again at t = pi. The rightmost point comes at t = pi / 2, where sin(2t)
    // is 0. Step 80 returns to the start, so the loop has no gap.
    for (int i = 0; i <= 80; ++i) {
        const double t = 2 * M_PI * i / 80;
        const double x = cx + rx * std::sin(t), y = cy + ry * std::sin(2 * t);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    // Each stroke clears the path, so a copy is kept and appended again for the gold and the white
    // line. The copy belongs to us and is freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    strokeWith(cr, kInk, h * 0.34);
    cairo_append_path(cr, path);
    strokeWith(cr, colour("#ffce49"), h * 0.2);
    cairo_append_path(cr, path);
    cairo_translate(cr, 0, -h * 0.04);
    strokeWith(cr, withAlpha(colour("white"), 0.6), h * 0.06);
    cairo_path_destroy(path);
}

// A big word on a bursting badge with stars: praise, or a kind "try again".
void banner(cairo_t* cr, double w, double h, const PaintJob& job) {
    const std::string text = job.draw.value("text", std::string("Great Job!"));
    const Rgba c = colourOr(job.draw, "colour", "gold");
    const bool sad = job.draw.value("sad", false);
    // Seeded from the job's name alone, so the turns of the small stars do not depend on which
    // pictures were painted before.
    Rng rng(stableHash(job.name));
    const double cx = w / 2, cy = h * 0.55;
    if (!sad) {
        starPath(cr, cx, cy, std::min(w * 0.5, h * 0.62) - 4, std::min(w, h) * 0.4, 16, 0);
        fillAndOutline(cr, 0, h, lighter(c, 0.5), c, kInk, 5);
    } else {
        cloud(cr, cx - w * 0.25, cy - h * 0.05, h / 200.0);
        cloud(cr, cx + w * 0.2, cy - h * 0.1, h / 190.0);
        cloud(cr, cx, cy + h * 0.05, h / 170.0);
    }
    ribbon(cr, cx, cy, w * 0.72, h * 0.34, sad ? colour("ocean") : colour("cherry"), text, h * 0.2);
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * M_PI * (i / 6.0 + 0.08);
        const double x = cx + std::cos(a) * w * 0.4, y = cy + std::sin(a) * h * 0.36;
        starPath(cr, x, y, h * 0.07, h * 0.03, 5, rng.range(0, 1));
        fillAndOutline(cr, y - h * 0.07, y + h * 0.07, colour("#fff59d"),
                       sad ? colour("#90caf9") : colour("gold"), kInk, 2.5);
    }
    if (sad) {
        // A little dizzy sheep face peeking under the banner.
        const double fx = cx, fy = h * 0.84, r = h * 0.13;
        cairo_new_path(cr);
        cairo_arc(cr, fx, fy, r, 0, 2 * M_PI);
        fillAndOutline(cr, fy - r, fy + r, colour("#5d4e63"), colour("#3a2f40"), kInk, 3);
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            cairo_arc(cr, fx + s * r * 0.4, fy - r * 0.15, r * 0.25, 0, 2 * M_PI);
            setColour(cr, colour("white"));
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, fx + s * r * 0.4, fy - r * 0.1, r * 0.12, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        // Angles from pi to 2 pi run over the top of a circle here because y grows downwards, so
        // this arc is an arch and the mouth turns down.
        cairo_arc(cr, fx, fy + r * 0.55, r * 0.25, M_PI * 1.15, M_PI * 1.85);
        strokeWith(cr, colour("white"), 3);
    }
}

void banana(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.08, h * 0.3);
    cairo_curve_to(cr, w * 0.2, h * 0.95, w * 0.8, h * 0.95, w * 0.94, h * 0.2);
    cairo_curve_to(cr, w * 0.75, h * 0.6, w * 0.3, h * 0.65, w * 0.08, h * 0.3);
    cairo_close_path(cr);
    fillAndOutline(cr, 0, h, colour("#fff176"), colour("#fbc02d"), kInk, 3);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.93, h * 0.2, w * 0.04, 0, 2 * M_PI);
    setColour(cr, colour("#6d4427"));
    cairo_fill(cr);
}

// The dragon's shot: a glowing ball at the bottom with its trail above it.
void orb(cairo_t* cr, double w, double h) {
    const double r = w * 0.4, cx = w / 2, cy = h - r - 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, cy);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.6, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.3, 0.9);
    cairo_move_to(cr, cx, 0);
    cairo_curve_to(cr, cx + r * 0.3, cy * 0.5, cx + r, cy * 0.8, cx + r, cy);
    cairo_line_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r, cy * 0.8, cx - r * 0.3, cy * 0.5, cx, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    glow(cr, cx, cy, r * 1.25, {1, 0.55, 0.9, 0.9});
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r, colour("white"), colour("#ffd54f"), colour("#e65100"), 2);
}

// One frame of the shot's impact: a starry "pow" that bursts out and fades.
void impact(cairo_t* cr, double w, double h, const PaintJob& job) {
    // Takes the middle of the frame's time slot, so t stays between 0 and 1 for frames 0 to frames
    // - 1. Five frames give 0.1, 0.3, 0.5, 0.7 and 0.9. The max keeps a frame count of 0 from
    // dividing by zero.
    const double t = (job.frame + 0.5) / std::max(1, job.frames);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    // Solid for the first 60 percent, then a straight fade. With five frames the opacity runs 1,
    // 1, 1, 0.75, 0.25, so even the last frame still shows something.
    const double a = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
    const double grow = 0.35 + 0.65 * std::sqrt(t);
    glow(cr, cx, cy, r * grow, {1, 0.95, 0.6, 0.9 * a});
    starPath(cr, cx, cy, r * grow, r * grow * 0.5, 10, t * 0.6);
    fillAndOutline(cr, 0, h, withAlpha(colour("#fff59d"), a), withAlpha(colour("tangerine"), a),
                   withAlpha(kInk, a), 4);
    starPath(cr, cx, cy, r * grow * 0.55, r * grow * 0.28, 8, -t);
    fillAndOutline(cr, 0, h, withAlpha(colour("white"), a), withAlpha(colour("#ffd54f"), a),
                   withAlpha(colour("cherry"), a), 3);
    for (int i = 0; i < 6; ++i) {
        const double ang = 2 * M_PI * i / 6 + 0.3;
        const double d = r * (0.4 + 0.55 * t);
        const double x = cx + std::cos(ang) * d, y = cy + std::sin(ang) * d;
        starPath(cr, x, y, r * 0.12, r * 0.05, 5, ang);
        fillAndOutline(cr, y - 8, y + 8, withAlpha(colour("sun"), a), withAlpha(colour("gold"), a),
                       withAlpha(kInk, a), 2);
    }
}

// The difficulty screen behind the three buttons: a training ground under the sky.
void difficultyBackground(cairo_t* cr, double w, double h) {
    setVerticalGradient(cr, 0, h * 0.7, colour("#4fc3f7"), colour("#e1f5fe"));
    cairo_paint(cr);
    for (int i = 0; i < 4; ++i) cloud(cr, 120 + i * 360, 60 + (i % 2) * 40, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 0.72);
    cairo_curve_to(cr, w * 0.3, h * 0.62, w * 0.7, h * 0.8, w, h * 0.68);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillAndOutline(cr, h * 0.62, h, colour("#9ccc65"), colour("#558b2f"), kInk, 5);
    // Target boards on posts along the meadow.
    for (double x : {110.0, 1250.0}) {
        cairo_rectangle(cr, x - 8, h * 0.5, 16, h * 0.3);
        fillAndOutline(cr, h * 0.5, h * 0.8, colour("#a1714f"), colour("#6d4427"), kInk, 3);
        // Painted from the largest disc to the smallest, since each covers the middle of the one
        // before: white 72, cherry 54, white 36 and a cherry centre of 18.
        for (int ring = 4; ring >= 1; --ring) {
            cairo_new_path(cr);
            cairo_arc(cr, x, h * 0.5, ring * 18, 0, 2 * M_PI);
            setColour(cr, colour(ring % 2 ? "cherry" : "white"));
            cairo_fill_preserve(cr);
            strokeWith(cr, kInk, 3);
        }
    }
    ribbon(cr, w / 2, 130, 760, 120, colour("grape"), "Choose your level!", 70);
}

// A level button: a tall shield with a dragon badge, its stars and its name; pressed, it is
// smaller and darker, sunk into the screen.
void difficultyButton(cairo_t* cr, double w, double h, const PaintJob& job) {
    const int level = job.draw.value("level", 1);
    const bool pushed = job.draw.value("pushed", false);
    const std::string text = job.draw.value("text", std::string("Easy"));
    const Rgba base = colourOr(job.draw, "colour", "grass");
    const Rgba top = pushed ? darker(base, 0.15) : lighter(base, 0.3);
    const Rgba bottom = pushed ? darker(base, 0.35) : base;
    const double p = 6;
    // Only a raised button has a shadow. It ends at h - 4 and the body at h - 12, so 8 units of
    // shadow show beneath; the right edges coincide.
    if (!pushed) {
        roundedRect(cr, p + 3, p + 8, w - 2 * p - 3, h - 2 * p - 6, 40);
        setColour(cr, {0.1, 0.05, 0.2, 0.35});
        cairo_fill(cr);
    }
    roundedRect(cr, p, p, w - 2 * p, h - 2 * p - 6, 40);
    fillAndOutline(cr, 0, h, top, bottom, kInk, 6);
    roundedRect(cr, p + 12, p + 12, w - 2 * p - 24, h * 0.5, 30);
    setColour(cr, withAlpha(colour("white"), pushed ? 0.15 : 0.3));
    cairo_fill(cr);
    // The badge: a dragon egg with spots, bigger for harder levels.
    const double ex = w / 2, ey = h * 0.38, er = w * (0.2 + 0.03 * level);
    cairo_new_path(cr);
    // The unit circle is added under a scaled matrix and becomes an ellipse with radii 0.8 er and
    // er. The matrix goes back before the outline is drawn, or the line would be stretched too;
    // the path itself is not part of the saved state and survives the restore.
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, er * 0.8, er);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillAndOutline(cr, ey - er, ey + er, colour("cream"), colour("#e8d3b0"), kInk, 4);
    // The seed depends on the level alone, so the raised and the pressed picture of one level get
    // their spots in the same places and do not jump when swapped.
    Rng rng(static_cast<std::uint64_t>(level) * 7919u);
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, ex + rng.range(-0.5, 0.5) * er, ey + rng.range(-0.6, 0.6) * er, er * 0.12, 0,
                  2 * M_PI);
        setColour(cr, darker(base, 0.1));
        cairo_fill(cr);
    }
    // A crack with a little dragon peeking out on the harder levels.
    if (level >= 2) {
        cairo_move_to(cr, ex - er * 0.7, ey - er * 0.2);
        for (int i = 1; i <= 6; ++i)
            cairo_line_to(cr, ex - er * 0.7 + i * er * 0.23, ey - er * (i % 2 ? 0.4 : 0.15));
        strokeWith(cr, kInk, 3);
    }
    if (level == 3) {
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, ex + s * er * 0.25, ey - er * 0.35);
            cairo_line_to(cr, ex + s * er * 0.45, ey - er * 0.95);
            cairo_line_to(cr, ex + s * er * 0.05, ey - er * 0.45);
            cairo_close_path(cr);
            fillAndOutline(cr, ey - er, ey, colour("#b388ff"), colour("grape"), kInk, 3);
        }
    }
    for (int i = 0; i < level; ++i) {
        // Centres the row whatever the count: level 2 puts stars at 0.4 w and 0.6 w, level 3 at
        // 0.3 w, 0.5 w and 0.7 w. Dividing by 2.0 keeps the half step that whole-number division
        // would lose.
        const double sx = w / 2 + (i - (level - 1) / 2.0) * w * 0.2, sy = h * 0.68;
        starPath(cr, sx, sy, w * 0.085, w * 0.038, 5, 0);
        fillAndOutline(cr, sy - 20, sy + 20, colour("#fff59d"), colour("gold"), kInk, 3);
    }
    TextStyle ts = bigText(h * 0.11, colour("white"), colour("#fff3b0"), kInk);
    drawTextCentred(cr, text, w / 2, h * 0.84, w * 0.84, h * 0.16, ts);
}

// Stacks body, belly and head in that order. The figure's parts are placed relative to cx, cy and
// r, so it scales with the smaller side of the picture, while the type size follows the height.
void loadingDragon(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h * 0.42, r = std::min(w, h) * 0.3;
    // Curled tail and body.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.3, r, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r * 1.3, colour("#b388ff"), colour("grape"), kInk, 5);
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 0.05, cy + r * 0.55, r * 0.55, 0, 2 * M_PI);
    fillAndOutline(cr, cy, cy + r * 1.1, colour("#fff3e0"), colour("#ffcc80"), kInk, 3);
    // Head with sleepy eyes.
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.55, cy - r * 0.35, r * 0.5, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy, colour("#b388ff"), colour("grape"), kInk, 4);
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx - r * 0.55 + s * r * 0.2, cy - r * 0.45, r * 0.1, M_PI * 0.1, M_PI * 0.9);
        strokeWith(cr, kInk, 3);
    }
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.55 + s * r * 0.2, cy - r * 0.75);
        cairo_line_to(cr, cx - r * 0.55 + s * r * 0.35, cy - r * 1.1);
        cairo_line_to(cr, cx - r * 0.55 + s * r * 0.05, cy - r * 0.8);
        cairo_close_path(cr);
        fillAndOutline(cr, cy - r * 1.1, cy - r * 0.7, colour("cream"), colour("#e8d3b0"), kInk, 3);
    }
    TextStyle ts = bigText(h * 0.14, colour("white"), colour("#e1bee7"), colour("plum"));
    drawTextCentred(cr, "Loading...", cx, h * 0.88, w * 0.95, h * 0.2, ts);
    // A few z's of a dragon nap.
    TextStyle z = bigText(h * 0.08, colour("white"), colour("white"), colour("plum"));
    drawTextCentred(cr, "z", cx + r * 0.5, cy - r * 0.9, 40, 40, z);
    drawTextCentred(cr, "z", cx + r * 0.8, cy - r * 1.2, 40, 40, z);
}

// A soft round spark for the particles, in the given colour.
void spark(cairo_t* cr, double w, double h, const PaintJob& job) {
    const Rgba c = colourOr(job.draw, "colour", "white");
    glow(cr, w / 2, h / 2, std::min(w, h) / 2, c);
    starPath(cr, w / 2, h / 2, std::min(w, h) * 0.32, std::min(w, h) * 0.1, 4, 0);
    // The star is white whatever the job says; the given colour shows in the glow behind it.
    setColour(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

}  // namespace

void targetHud(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const std::string shape = job.draw.value("shape", std::string());
    // A shape that matches no branch ends in the throw at the bottom, so a misspelt job raises an
    // error instead of leaving a blank picture. A new painter needs a branch here.
    if (shape == "score_holder") {
        holder(cr, w, h, 0);
    } else if (shape == "misses_holder") {
        holder(cr, w, h, 5);
    } else if (shape == "strike") {
        strike(cr, w, h);
    } else if (shape == "infinity") {
        infinity(cr, w, h);
    } else if (shape == "banner") {
        banner(cr, w, h, job);
    } else if (shape == "banana") {
        banana(cr, w, h);
    } else if (shape == "orb") {
        orb(cr, w, h);
    } else if (shape == "impact") {
        impact(cr, w, h, job);
    } else if (shape == "difficulty_bg") {
        difficultyBackground(cr, w, h);
    } else if (shape == "difficulty_button") {
        difficultyButton(cr, w, h, job);
    } else if (shape == "loading_dragon") {
        loadingDragon(cr, w, h);
    } else if (shape == "spark") {
        spark(cr, w, h, job);
    } else {
        throw std::runtime_error("target_hud: unknown shape \"" + shape + "\"");
    }
}

}  // namespace assetgen::art
