// Full-stage backdrops, the coloring book's loading picture and shared panel pieces.
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"
#include "tools/assetgen/src/util.h"

namespace assetgen::art {
namespace {

// Composes whole pictures from small cairo helpers: hills, castle, clouds, flowers and lettering.
// scene() picks a variant and layers the helpers from the sky forwards, with text and dragons near
// the end, since each fill covers what lies under it. Its random details come from one Rng seeded
// with the job's name and variant and handed on to the helpers, so the order of the calls is part
// of the result. cloud, panelBody and ribbon stand outside the unnamed namespace and can be used
// by other painters; they depend on nothing but their arguments.
void sky(cairo_t* cr, double H, Rgba top, Rgba bottom) {
    setVerticalGradient(cr, 0, H, top, bottom);
    cairo_paint(cr);
}

void sun(cairo_t* cr, double x, double y, double r) {
    glow(cr, x, y, r * 2.2, {1, 0.95, 0.6, 0.6});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    for (int i = 0; i < 14; ++i) {
        // The rotation adds up: 14 steps of pi / 7 make one full turn. Points are fixed under the
        // matrix in force when they are added, so all rays can share the single fill below.
        cairo_rotate(cr, M_PI / 7);
        // Rays start at 1.1 r, just off the disc, and end at 1.55 r. For r = 46 that is from about
        // 51 to 71.
        cairo_move_to(cr, r * 1.1, -r * 0.12);
        cairo_line_to(cr, r * 1.55, 0);
        cairo_line_to(cr, r * 1.1, r * 0.12);
    }
    setColour(cr, colour("sun"));
    cairo_fill(cr);
    // Undoes both the move and the rotation, so the disc can be placed with x and y directly.
    cairo_restore(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillAndOutline(cr, y - r, y + r, colour("#fff59d"), colour("gold"), colour("#f57f17"), 4);
}

// Draws a wavy ridge across the full width and fills down to the canvas bottom, hiding whatever
// was painted there before. Callers therefore draw hills from far to near, with a larger baseY for
// each.
void hill(cairo_t* cr, double W, double H, double baseY, double amp, double phase, Rgba top,
          Rgba bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    for (int i = 0; i <= 60; ++i) {
        const double x = W * i / 60.0;
        // The waves follow x / W, so the ridge keeps its form at any width. Together they move it
        // by at most 1.4 amp: an amp of 30 gives up to 42 units either side of baseY. Different
        // phases stop stacked hills from looking alike.
        const double y = baseY - amp * std::sin(phase + x / W * 2.6 * M_PI) -
                         amp * 0.4 * std::sin(phase * 2 + x / W * 6);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    fillAndOutline(cr, baseY - amp, H, top, bottom, darker(bottom, 0.35), 4);
}

void flowers(cairo_t* cr, double W, double y0, double y1, int n, Rng& rng) {
    const char* colours[] = {"berry", "sun", "white", "grape", "cherry"};
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(0, W), y = rng.range(y0, y1), r = rng.range(5, 9);
        // Colours go round in turn, so 40 flowers get 8 of each. The 5 must match the length of
        // the list.
        setColour(cr, colour(colours[i % 5]));
        for (int k = 0; k < 5; ++k) {
            // 1.2566 radians is a fifth of a turn, which spaces the five petals evenly. The centre
            // is filled after them to cover the place where they meet.
            cairo_arc(cr, x + r * std::cos(k * 1.2566), y + r * std::sin(k * 1.2566), r * 0.6, 0,
                      2 * M_PI);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
        setColour(cr, colour("gold"));
        cairo_fill(cr);
    }
}

// Draws a castle standing on the line `base` and centred on x, with all its sizes taken from s. It
// is wider and taller than s: the side roofs reach about 0.64 s from the centre and the middle
// roof about 1.24 s above the base, so s = 125 needs roughly 161 by 155 units.
void castle(cairo_t* cr, double x, double base, double s) {
    const Rgba wall = colour("#f3e5f5"), roof = colour("berry"), line = colour("plum");
    // Captures the colours, base line and scale, so each tower needs just its centre, width and
    // wall height. The roof adds 1.1 w on top of h and overhangs the wall by 0.15 w on each side.
    auto tower = [&](double tx, double w, double h) {
        cairo_rectangle(cr, tx - w / 2, base - h, w, h);
        fillAndOutline(cr, base - h, base, wall, colour("#d1c4e9"), line, 3);
        cairo_move_to(cr, tx - w * 0.65, base - h);
        cairo_line_to(cr, tx, base - h - w * 1.1);
        cairo_line_to(cr, tx + w * 0.65, base - h);
        cairo_close_path(cr);
        fillAndOutline(cr, base - h - w, base - h, lighter(roof, 0.3), roof, line, 3);
        roundedRect(cr, tx - w * 0.15, base - h * 0.7, w * 0.3, w * 0.4, w * 0.15);
        setColour(cr, colour("night"));
        cairo_fill(cr);
    };
    cairo_rectangle(cr, x - s * 0.5, base - s * 0.45, s, s * 0.45);
    fillAndOutline(cr, base - s * 0.45, base, wall, colour("#d1c4e9"), line, 3);
    roundedRect(cr, x - s * 0.1, base - s * 0.25, s * 0.2, s * 0.25, s * 0.1);
    setColour(cr, colour("wood"));
    cairo_fill(cr);
    // The side towers cover the ends of the wall, so they come after it. The middle tower is the
    // tallest and is painted last.
    tower(x - s * 0.5, s * 0.22, s * 0.7);
    tower(x + s * 0.5, s * 0.22, s * 0.7);
    tower(x, s * 0.26, s * 0.95);
}

void starrySky(cairo_t* cr, double W, double H, Rng& rng, int n) {
    for (int i = 0; i < n; ++i) {
        // Stars keep to the upper 60% of the canvas, where a hill drawn later is less likely to
        // hide them.
        const double x = rng.range(0, W), y = rng.range(0, H * 0.6), r = rng.range(3, 9);
        starPath(cr, x, y, r, r * 0.4, 5, rng.range(0, 1));
        setColour(cr, {1, 1, 0.8, rng.range(0.5, 1)});
        cairo_fill(cr);
    }
}

void logo(cairo_t* cr, double cx, double cy, double size) {
    TextStyle ts;
    ts.font = "Kinghorn";
    ts.size = size;
    ts.fill = colour("#fff59d");
    ts.fill2 = colour("tangerine");
    ts.outline = colour("plum");
    // Outline and shadow scale with the size to keep the look the same: at 112 both are about 7.8,
    // and the text box is 560 by 179.
    ts.outlineWidth = size * 0.07;
    ts.shadow = {0.15, 0.05, 0.3, 0.5};
    ts.shadowOffset = size * 0.07;
    drawTextCentred(cr, "Vardel2", cx, cy, size * 5, size * 1.6, ts);
}

}  // namespace

// Joins three circles and a rounded bar whose lower edges all reach y + 0.5 s, which gives the
// cloud its flat base. It is about 1.85 s wide and s high, so s = 70 covers roughly 130 by 70.
void cloud(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s * 0.5, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + s * 0.55, y + s * 0.1, s * 0.4, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - s * 0.55, y + s * 0.15, s * 0.35, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    roundedRect(cr, x - s * 0.85, y + s * 0.05, s * 1.75, s * 0.45, s * 0.22);
    setColour(cr, {1, 1, 1, 0.92});
    // A single fill keeps the slightly transparent white even where the parts overlap.
    cairo_fill(cr);
}

// Stacks a shadow, a frame in the border colour and an inner field. The shadow reaches 4 units
// past the right edge and 10 below the bottom, so the caller must leave room for it.
void panelBody(cairo_t* cr, double x, double y, double w, double h, Rgba border, Rgba top,
               Rgba bottom) {
    roundedRect(cr, x + 4, y + 10, w, h, 40);
    setColour(cr, {0.1, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 40);
    fillAndOutline(cr, y, y + h, lighter(border, 0.3), border, darker(border, 0.55), 5);
    // The inner field is 28 units smaller each way, so a 400 by 300 panel keeps 372 by 272 for its
    // content. Its corner radius is smaller than the frame's, so the border stays fairly even
    // round the corners.
    roundedRect(cr, x + 14, y + 14, w - 28, h - 28, 30);
    fillAndOutline(cr, y + 14, y + h - 14, top, bottom, darker(border, 0.35), 3);
}

// Draws the two tails first and the front band over their inner ends, then the text. The tails add
// 0.6 h on each side: w = 400 and h = 60 give a total width of 472.
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgba c, const std::string& text,
            double textSize) {
    const Rgba line = darker(c, 0.55);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        const double ex = cx + side * w / 2;
        // Multiplying by `side` mirrors the tail. It starts 0.4 h inside the band's end, so no gap
        // shows, and hangs 0.2 h below the band.
        cairo_move_to(cr, ex - side * h * 0.4, cy - h * 0.3);
        cairo_line_to(cr, ex + side * h * 0.6, cy - h * 0.3);
        // The outer edge turns back in to 0.3 h halfway down, which cuts the swallowtail notch.
        cairo_line_to(cr, ex + side * h * 0.3, cy + h * 0.2);
        cairo_line_to(cr, ex + side * h * 0.6, cy + h * 0.7);
        cairo_line_to(cr, ex - side * h * 0.4, cy + h * 0.7);
        cairo_close_path(cr);
        fillAndOutline(cr, cy - h * 0.3, cy + h * 0.7, darker(c, 0.1), darker(c, 0.3), line, 3);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, cy - h / 2);
    // Top and bottom edges both bow upwards by about 0.11 h in the middle, so the band keeps its
    // height while it curves.
    cairo_curve_to(cr, cx - w / 4, cy - h * 0.65, cx + w / 4, cy - h * 0.65, cx + w / 2,
                   cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy + h / 2);
    cairo_curve_to(cr, cx + w / 4, cy + h * 0.35, cx - w / 4, cy + h * 0.35, cx - w / 2,
                   cy + h / 2);
    cairo_close_path(cr);
    fillAndOutline(cr, cy - h / 2, cy + h / 2, lighter(c, 0.35), c, line, 4);
    TextStyle ts;
    ts.size = textSize;
    ts.fill = colour("white");
    ts.fill2 = colour("#fff3b0");
    ts.outline = line;
    ts.outlineWidth = textSize * 0.09;
    // The text is moved up a little to follow the bow, and its box is 90% of the band.
    drawTextCentred(cr, text, cx, cy - h * 0.06, w * 0.9, h * 0.9, ts);
}

// Paints a full backdrop for the "variant" in the job, which is "menu" if none is given. An
// unknown name throws before anything is drawn, and the message names the job.
void scene(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const std::string variant = job.draw.value("variant", std::string("menu"));
    Rng rng(stableHash(job.name + variant));
    if (variant == "menu" || variant == "title") {
        sky(cr, H, colour("#5fc8ff"), colour("#d6f4ff"));
        // Clouds drift across the sky but leave the sun free.
        const double clouds[][3] = {{230, 95, 70},  {600, 55, 55},   {790, 120, 75},
                                    {1010, 60, 60}, {1330, 250, 55}, {95, 285, 50}};
        for (const auto& c : clouds) cloud(cr, c[0], c[1], c[2]);
        sun(cr, W * 0.88, H * 0.14, 46);
        if (variant == "menu")
            castle(cr, 215, H * 0.62, 125);  // beside the dragon, inside the 4:3 band
        else
            castle(cr, W * 0.14, H * 0.62, 170);
        // The castle's base is on this hill's 0.62 H line. The hill is painted afterwards, so the
        // parts of the castle's foot below the ridge disappear behind it.
        hill(cr, W, H, H * 0.62, 30, 0.4, colour("#aed581"), colour("#7cb342"));
        hill(cr, W, H, H * 0.76, 26, 2.1, colour("#9ccc65"), colour("#558b2f"));
        flowers(cr, W, H * 0.8, H * 0.98, 40, rng);
        if (variant == "menu") {
            // Title and the dragon mascot on the left, away from the activity buttons.
            logo(cr, 420, 130, 112);
            TextStyle ts;
            ts.size = 30;
            ts.outline = colour("plum");
            ts.outlineWidth = 3;
            drawTextCentred(cr, "Stories, colors and dragon games!", 420, 215, 460, 50, ts);
            drawDragon(cr, 470, 465, 300, colour("grass"), colour("sun"));
        } else {
            logo(cr, W / 2, 170, 150);
            TextStyle ts;
            ts.size = 40;
            ts.outline = colour("plum");
            ts.outlineWidth = 4;
            drawTextCentred(cr, "A dragon adventure", W / 2, 275, 700, 60, ts);
            drawDragon(cr, W / 2 - 40, 430, 260, colour("grass"), colour("sun"));
            drawDragon(cr, W * 0.82, 250, 130, colour("grape"), colour("rose"), true);
        }
    } else if (variant == "loading") {
        sky(cr, H, colour("#3949ab"), colour("#f48fb1"));
        // Stars come before the clouds and the hill, which can then pass in front of them.
        starrySky(cr, W, H, rng, 60);
        for (int i = 0; i < 4; ++i)
            cloud(cr, rng.range(100, W - 100), rng.range(H * 0.55, H * 0.75), rng.range(60, 100));
        hill(cr, W, H, H * 0.86, 20, 1.2, colour("#7e57c2"), colour("#4527a0"));
        drawDragon(cr, W / 2, H * 0.36, 240, colour("grass"), colour("sun"));
        TextStyle ts;
        ts.font = "Kinghorn";
        ts.size = 96;
        ts.fill = colour("white");
        ts.fill2 = colour("sun");
        ts.outline = colour("plum");
        ts.outlineWidth = 7;
        ts.shadow = {0.1, 0.0, 0.2, 0.5};
        ts.shadowOffset = 6;
        drawTextCentred(cr, "Loading...", W / 2, H * 0.68, 800, 140, ts);
    } else if (variant == "celebration") {
        // The colour change starts 50 units from the centre and ends at 0.7 W.
        cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 50, W / 2, H / 2, W * 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.35, 0.9);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.1, 0.45);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        for (int i = 0; i < 24; ++i) {
            cairo_move_to(cr, 0, 0);
            // Each wedge is pi / 24 wide and the next starts pi / 12 further on, so light and gap
            // are equal, 7.5 degrees each. A radius of W carries the rays past the corners on a
            // landscape canvas.
            cairo_arc(cr, 0, 0, W, i * M_PI / 12, i * M_PI / 12 + M_PI / 24);
            cairo_close_path(cr);
        }
        setColour(cr, {1, 1, 1, 0.07});
        cairo_fill(cr);
        cairo_restore(cr);
        const char* confetti[] = {"sun", "berry", "mint", "sky", "tangerine", "rose"};
        for (int i = 0; i < 140; ++i) {
            cairo_save(cr);
            // Moving first and rotating second turns each piece about its own centre. The save and
            // restore stop one piece's matrix from adding to the next.
            cairo_translate(cr, rng.range(0, W), rng.range(0, H));
            cairo_rotate(cr, rng.range(0, M_PI));
            // Every third piece is a star, 47 of the 140. As the colours repeat every six pieces,
            // stars come out as "sun" or "sky" and strips take the other four.
            if (i % 3 == 0)
                starPath(cr, 0, 0, 9, 4, 5, 0);
            else
                cairo_rectangle(cr, -7, -3, 14, 6);
            setColour(cr, withAlpha(colour(confetti[i % 6]), 0.85));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        throw std::runtime_error(job.name + ": unknown scene variant " + variant);
    }
}

void coloringLoading(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    // The inset of 4 leaves room for the outer half of the 6 unit outline.
    roundedRect(cr, 4, 4, W - 8, H - 8, 36);
    fillAndOutline(cr, 0, H, colour("#fffbe6"), colour("#ffe9b3"), colour("wood"), 6);
    const char* crayons[] = {"cherry", "tangerine", "sun", "grass", "deepsky", "grape", "berry"};
    for (int i = 0; i < 7; ++i) {
        // Seven crayons in a row, with centres from 0.14 W to 0.86 W. The loop's count must match
        // the list of colours.
        const double x = W * 0.14 + i * W * 0.12;
        cairo_save(cr);
        cairo_translate(cr, x, H * 0.33);
        // Each crayon turns a quarter about its own centre, because the icon is drawn at 0, 0
        // after the move.
        cairo_rotate(cr, M_PI / 2);
        drawIcon(cr, "crayon", 0, 0, H * 0.38, colour(crayons[i]), colour("ink"));
        cairo_restore(cr);
    }
    drawIcon(cr, "palette", W * 0.82, H * 0.72, H * 0.36, colour("cream"), colour("ink"));
    TextStyle ts;
    ts.font = "Kinghorn";
    ts.size = H * 0.15;
    ts.fill = colour("berry");
    ts.fill2 = colour("grape");
    ts.outline = colour("white");
    ts.outlineWidth = 4;
    // The caption comes from the job's "text" if it has one. Its box spans 0.07 W to 0.77 W, left
    // of the palette's centre at 0.82 W.
    drawTextCentred(cr, job.draw.value("text", std::string("Loading...")), W * 0.42, H * 0.72,
                    W * 0.7, H * 0.3, ts);
}

}  // namespace assetgen::art
