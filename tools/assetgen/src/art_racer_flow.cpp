// The dragon choice and the load screen's how-to-play picture: pictures a child of five reads
// without reading, the words only for the grown-up beside them.
#include "tools/assetgen/src/art_racer_flow.h"

#include <cmath>

#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

const Rgba kInk = colour("ink");

Rgba dragonBody(const std::string& who) {
    return who == "Thornglide" ? colour("ocean") : colour("grape");
}
Rgba dragonBelly(const std::string& who) {
    return who == "Thornglide" ? colour("mint") : colour("sun");
}

void skyAndHills(cairo_t* cr, double W, double H) {
    cairo_rectangle(cr, 0, 0, W, H);
    setVerticalGradient(cr, 0, H, colour("#7fd3ff"), colour("#d9f4ff"));
    cairo_fill(cr);
    cloud(cr, 300, 250, 90);
    cloud(cr, 1080, 230, 75);
    cloud(cr, 720, 330, 50);
    // Two rolling hills, the near one darker.
    for (int k = 0; k < 2; ++k) {
        const double top = H * (k == 0 ? 0.70 : 0.80);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, top);
        cairo_curve_to(cr, W * 0.3, top - 90 + k * 40, W * 0.6, top + 60, W, top - 40);
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        const Rgba g = k == 0 ? colour("#8fd46b") : colour("grass");
        fillAndOutline(cr, top - 90, H, lighter(g, 0.15), darker(g, 0.1), darker(g, 0.4), 4);
    }
}

}  // namespace

void racerFlowSheep(cairo_t* cr, double x, double y, double scale, bool black) {
    Canvas sheep(90, 80);
    PaintJob job;
    job.name = black ? "BlackSheep" : "WhiteSheep";
    job.draw = {{"painter", "racer_sheep"}, {"black", black}};
    racerSheep(sheep, job);
    paintImage(cr, sheep.toImage(), x, y, scale);
}

void racerFlowHand(cairo_t* cr, double x, double y, double s) {
    // A pointing hand, finger up, its tip at (x, y); s is its height.
    const Rgba skin = colour("#ffd2a8"), outline = colour("#8a5a3c");
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_new_path(cr);
    roundedRect(cr, -s * 0.11, 0, s * 0.22, s * 0.62, s * 0.11);  // the finger
    fillAndOutline(cr, 0, s * 0.6, lighter(skin, 0.2), skin, outline, s * 0.025);
    cairo_new_path(cr);
    roundedRect(cr, -s * 0.2, s * 0.42, s * 0.5, s * 0.5, s * 0.16);  // the fist
    fillAndOutline(cr, s * 0.42, s * 0.92, lighter(skin, 0.1), darker(skin, 0.08), outline,
                   s * 0.025);
    for (int k = 0; k < 2; ++k) {  // curled fingers
        cairo_move_to(cr, s * 0.04, s * (0.58 + 0.12 * k));
        cairo_line_to(cr, s * 0.26, s * (0.58 + 0.12 * k));
    }
    setColour(cr, outline);
    cairo_set_line_width(cr, s * 0.02);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, s * 0.1, s * 0.06, M_PI, 2 * M_PI);  // the nail
    setColour(cr, colour("#fff0e0"));
    cairo_fill(cr);
    cairo_restore(cr);
}

void racerFlowArrow(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgba fill) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -w * 0.3);
    cairo_line_to(cr, len - w, -w * 0.3);
    cairo_line_to(cr, len - w, -w * 0.7);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, len - w, w * 0.7);
    cairo_line_to(cr, len - w, w * 0.3);
    cairo_line_to(cr, 0, w * 0.3);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, darker(fill, 0.5));
    cairo_set_line_width(cr, w * 0.12);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void racerFlowSelectBackground(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    skyAndHills(cr, W, H);
    // A spotlight and a round stage under each of the two dragons (buttons at x 232 and 715,
    // y 228, 420 square).
    for (double cx : {442.0, 925.0}) {
        glow(cr, cx, 430, 260, {1, 1, 0.8, 0.7});
        cairo_save(cr);
        cairo_translate(cr, cx, 640);
        cairo_scale(cr, 1, 0.28);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 230, 0, 2 * M_PI);
        cairo_restore(cr);
        fillAndOutline(cr, 576, 704, colour("#ffe08a"), colour("#e0a040"), colour("#8a5a20"), 5);
    }
    // The title on a ribbon across the top, inside the band every screen shows.
    ribbon(cr, W / 2, 110, 640, 110, colour("cherry"), "Pick your dragon!", 58);
    // Little arrows pointing at both dragons.
    racerFlowArrow(cr, 560, 150, 500, 215, 40, colour("sun"));
    racerFlowArrow(cr, 806, 150, 866, 215, 40, colour("sun"));
}

void racerFlowDragonButton(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const std::string who = job.draw.value("dragon", std::string("Sablewing"));
    const bool pressed = job.draw.value("state", std::string("normal")) == "pressed";
    const Rgba body = dragonBody(who), belly = dragonBelly(who);
    const double cx = W / 2, cy = H * 0.45, r = W * 0.42;
    if (pressed) glow(cr, cx, cy, r * 1.2, {1, 0.95, 0.4, 0.9});
    // The badge: a round medal in the dragon's colour, lighter in the middle.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    const Rgba ring = pressed ? lighter(body, 0.15) : body;
    fillAndOutline(cr, cy - r, cy + r, lighter(ring, 0.55), lighter(ring, 0.2), darker(body, 0.5),
                   8);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    setColour(cr, withAlpha(colour("white"), pressed ? 0.55 : 0.35));
    cairo_fill(cr);
    // Sparkles round the badge.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3 + 0.3;
        starPath(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95, 14, 6, 4, a);
        setColour(cr, colour(pressed ? "white" : "sun"));
        cairo_fill(cr);
    }
    // The dragon, a little lower and bigger when pressed, as if it jumps at the child.
    drawDragon(cr, cx - W * 0.02, cy + (pressed ? 14 : 6), r * (pressed ? 1.32 : 1.25), body, belly,
               who == "Thornglide");
    // The name plate.
    const double py = H * 0.86;
    cairo_new_path(cr);
    roundedRect(cr, W * 0.12, py - 34, W * 0.76, 68, 30);
    fillAndOutline(cr, py - 34, py + 34, colour(pressed ? "sun" : "cream"),
                   colour(pressed ? "gold" : "#f0d9a0"), colour("#8a5a20"), 5);
    TextStyle ts;
    ts.size = 40;
    ts.fill = darker(body, 0.2);
    ts.outline = colour("white");
    ts.outlineWidth = 3;
    drawTextCentred(cr, who, W / 2, py, W * 0.7, 60, ts);
}

void racerFlowInstructions(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    skyAndHills(cr, W, H);
    ribbon(cr, W / 2, 70, 560, 96, colour("ocean"), "How to race", 50);
    const Rgba body = colour("grape"), belly = colour("sun");
    // Three cards in the band every screen shows (x 171 to 1195): hold to fly up, swipe down
    // to dive, catch sheep and fly them home.
    const double cardW = 318, cardH = 430, top = 135;
    const double xs[3] = {185, 524, 863};
    const char* colours[3] = {"#fff3c4", "#d6f5ff", "#e4ffd6"};
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        roundedRect(cr, xs[k], top, cardW, cardH, 30);
        fillAndOutline(cr, top, top + cardH, colour(colours[k]), darker(colour(colours[k]), 0.08),
                       colour("#8a5a20"), 6);
        // The step's number in a circle at the corner.
        cairo_new_path(cr);
        cairo_arc(cr, xs[k] + 38, top + 38, 28, 0, 2 * M_PI);
        fillAndOutline(cr, top + 10, top + 66, colour("tangerine"),
                       darker(colour("tangerine"), 0.2), kInk, 4);
        TextStyle num;
        num.size = 38;
        num.fill = colour("white");
        drawTextCentred(cr, std::to_string(k + 1), xs[k] + 38, top + 38, 50, 50, num);
    }
    // 1: a finger holds the screen; the dragon climbs along a big up arrow.
    {
        const double cx = xs[0] + cardW / 2;
        racerFlowArrow(cr, cx + 70, top + 330, cx + 70, top + 90, 60, colour("grass"));
        cairo_save(cr);
        cairo_translate(cr, cx - 30, top + 180);
        cairo_rotate(cr, -0.45);
        drawDragon(cr, 0, 0, 150, body, belly);
        cairo_restore(cr);
        // Rings round the fingertip: the finger stays down.
        for (int r = 0; r < 3; ++r) {
            cairo_new_path(cr);
            cairo_arc(cr, cx - 40, top + 330, 18 + r * 14, 0, 2 * M_PI);
            setColour(cr, withAlpha(colour("cherry"), 0.8 - r * 0.22));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        racerFlowHand(cr, cx - 40, top + 330, 120);
    }
    // 2: a finger swipes down; the dragon dives along a down arrow.
    {
        const double cx = xs[1] + cardW / 2;
        racerFlowArrow(cr, cx + 80, top + 90, cx + 80, top + 330, 60, colour("cherry"));
        cairo_save(cr);
        cairo_translate(cr, cx - 30, top + 220);
        cairo_rotate(cr, 0.6);
        drawDragon(cr, 0, 0, 140, body, belly);
        cairo_restore(cr);
        // Speed lines behind the dive.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, cx - 130 + k * 26, top + 80 - k * 8);
            cairo_line_to(cr, cx - 100 + k * 26, top + 120 - k * 8);
        }
        setColour(cr, colour("white"));
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The swipe: a fading trail above the finger and a small arrow beside it.
        cairo_pattern_t* trail = cairo_pattern_create_linear(0, top + 230, 0, top + 330);
        cairo_pattern_add_color_stop_rgba(trail, 0, 0.9, 0.2, 0.3, 0);
        cairo_pattern_add_color_stop_rgba(trail, 1, 0.9, 0.2, 0.3, 0.7);
        cairo_move_to(cr, cx - 90, top + 230);
        cairo_line_to(cr, cx - 90, top + 330);
        cairo_set_source(cr, trail);
        cairo_set_line_width(cr, 22);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_pattern_destroy(trail);
        racerFlowArrow(cr, cx - 20, top + 300, cx - 20, top + 370, 30, colour("cherry"));
        racerFlowHand(cr, cx - 90, top + 330, 110);
    }
    // 3: the dragon catches sheep and flies them to the basket: plus one each.
    {
        const double cx = xs[2] + cardW / 2;
        racerFlowSheep(cr, cx - 140, top + 80, 0.95, false);
        racerFlowSheep(cr, cx - 60, top + 60, 0.95, false);
        racerFlowArrow(cr, cx - 80, top + 160, cx - 60, top + 210, 34, colour("sun"));
        drawDragon(cr, cx - 40, top + 270, 130, body, belly);
        racerFlowSheep(cr, cx - 40, top + 270, 0.6, false);
        racerFlowArrow(cr, cx + 40, top + 280, cx + 95, top + 330, 34, colour("sun"));
        PaintJob basket;
        basket.name = "Sablewing_Basket";
        basket.draw = {{"painter", "racer_basket"}, {"colour", "grape"}};
        Canvas b(140, 90);
        racerBasket(b, basket);
        paintImage(cr, b.toImage(), cx + 40, top + 330, 0.8);
        TextStyle plus;
        plus.size = 56;
        plus.fill = colour("grass");
        plus.outline = colour("white");
        plus.outlineWidth = 4;
        drawTextCentred(cr, "+1", cx + 95, top + 110, 120, 70, plus);
    }
}

void racerFlowLoadingText(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool tap = job.draw.value("tap", false);
    cairo_new_path(cr);
    roundedRect(cr, 6, 6, W - 12, H - 12, (H - 12) / 2);
    const Rgba fill = tap ? colour("grass") : colour("ocean");
    fillAndOutline(cr, 6, H - 6, lighter(fill, 0.25), fill, darker(fill, 0.5), 5);
    TextStyle ts;
    ts.size = 44;
    ts.fill = colour("white");
    ts.outline = darker(fill, 0.55);
    ts.outlineWidth = 3;
    if (tap) {
        // A tapping finger in front of the words.
        for (int r = 0; r < 2; ++r) {
            cairo_new_path(cr);
            cairo_arc(cr, 62, 26, 12 + r * 9, 0, 2 * M_PI);
            setColour(cr, withAlpha(colour("sun"), 0.9 - r * 0.35));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        racerFlowHand(cr, 62, 26, 62);
        drawTextCentred(cr, "Tap to start!", W / 2 + 40, H / 2, W - 150, H - 24, ts);
    } else {
        drawTextCentred(cr, "Loading", W / 2 - 30, H / 2, W - 160, H - 24, ts);
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, W / 2 + 100 + k * 24, H / 2 + 12, 7, 0, 2 * M_PI);
            setColour(cr, colour("sun"));
            cairo_fill(cr);
        }
    }
}

}  // namespace assetgen::art
