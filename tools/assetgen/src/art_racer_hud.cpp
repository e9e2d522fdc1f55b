// The race's HUD: the start meter and its four stage knobs, the lap panel and the place
// badge, the position markers' circles, the sheep counters and their pop-ups, the tap hint
// and the lap and finish banners.
#include "tools/assetgen/src/art_racer_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/art_racer_dragons.h"

namespace assetgen::art {
namespace {

// Runs colour during static initialisation, before main, so that function must already work at
// that point.
const Rgba kInk = colour("ink");

// The place colours: gold, silver, bronze and sky blue for 1st to 4th.
Rgba placeColour(int place) {
    // The callers pass 1 to 4; 4 takes the default branch, and so would a number outside that
    // range.
    switch (place) {
        case 1:
            return colour("gold");
        case 2:
            return colour("#b0bec5");
        case 3:
            return colour("#d08a4f");
        default:
            return colour("sky");
    }
}

// A missing place counts as 1st, and the clamp keeps the number in step with the colours and
// suffixes: 0 becomes 1 and 9 becomes 4.
int placeOf(const PaintJob& job) {
    return std::clamp(job.draw.value("place", 1), 1, 4);
}

// Right for 1 to 4 alone; a larger place such as 21 would come out with "th".
const char* suffixOf(int place) {
    switch (place) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

// The outline grows with the letter size but keeps a floor of 2: size 24 gives 2.16, while sizes
// below about 22 stay at 2.
TextStyle bold(double size, Rgba fill, Rgba outline) {
    TextStyle ts;
    ts.font = "Kinghorn";
    ts.size = size;
    ts.fill = lighter(fill, 0.25);
    ts.fill2 = fill;
    ts.outline = outline;
    ts.outlineWidth = std::max(2.0, size * 0.09);
    return ts;
}

// Paints from back to front: a shadow 4 lower, the outlined body, then a fading gloss over the
// upper part. The shadow falls outside the given box, so callers must leave at least 4 free below
// y + h.
void plate(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    roundedRect(cr, x, y + 4, w, h, h * 0.32);
    setColour(cr, {0.1, 0.05, 0.2, 0.3});
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, h * 0.32);
    fillAndOutline(cr, y, y + h, lighter(c, 0.2), darker(c, 0.15), kInk, 4);
    roundedRect(cr, x + 8, y + 6, w - 16, h * 0.38, h * 0.2);
    setVerticalGradient(cr, y + 6, y + 6 + h * 0.38, {1, 1, 1, 0.35}, {1, 1, 1, 0.03});
    cairo_fill(cr);
}

// A sheep picture (the race's own painter) at (x, y), w x h.
void sheepAt(cairo_t* cr, double x, double y, double w, double h, bool black) {
    Canvas sheep(static_cast<int>(w), static_cast<int>(h));
    PaintJob job{"hudSheep", {{"painter", "racer_sheep"}, {"black", black}}};
    racerSheep(sheep, job);
    paintImage(cr, sheep.toImage(), x, y, 1);
}

}  // namespace

void racerTapMeter(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // These heights are fixed pixels and do not follow H. The track spans y 63 to 93 and the
    // labels are centred at 42 above it, so H must be over 99 for the plate, which ends at H - 6,
    // to reach past the track.
    const double trackY = 78, trackH = 30, maxCharge = W - 20, minimum = 20;
    plate(cr, 4, 18, W - 8, H - 24, colour("plum"));
    // The track, in four parts: the places the start meter gives, 4th at the left to 1st.
    for (int stage = 0; stage < 4; ++stage) {
        // Each part starts at a quarter of maxCharge, not of the visible track, shifted by
        // minimum. With W = 420, maxCharge is 400 and the parts start at 20, 120, 220 and 320. The
        // last must be cut at 400, since a full quarter would end at 420, so it is 20 shorter than
        // the others. The ticks below use the same formula and must change with it.
        const double x0 = minimum + maxCharge * 0.25 * stage;
        const double x1 = stage == 3 ? maxCharge : minimum + maxCharge * 0.25 * (stage + 1);
        cairo_rectangle(cr, x0, trackY - trackH / 2, x1 - x0, trackH);
        const Rgba seg = placeColour(4 - stage);
        setVerticalGradient(cr, trackY - trackH / 2, trackY + trackH / 2, lighter(seg, 0.3),
                            darker(seg, 0.1));
        cairo_fill(cr);
        // The place number over its part of the track.
        TextStyle ts = bold(24, colour("white"), kInk);
        drawTextCentred(cr, std::to_string(4 - stage) + suffixOf(4 - stage), (x0 + x1) / 2, 42,
                        x1 - x0 - 8, 28, ts);
    }
    roundedRect(cr, minimum, trackY - trackH / 2, maxCharge - minimum, trackH, 8);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Ticks between the parts.
    for (int k = 1; k < 4; ++k) {
        const double x = minimum + maxCharge * 0.25 * k;
        cairo_move_to(cr, x, trackY - trackH / 2);
        cairo_line_to(cr, x, trackY + trackH / 2);
    }
    // The ticks share one stroke and still use the ink set for the frame; just the line width
    // changes.
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void racerMeterKnob(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const int stage = std::clamp(job.draw.value("stage", 1), 1, 4);
    // Stages count up while places count down: stage 1 is 4th place in sky blue, stage 4 is 1st in
    // gold. The number on the knob uses the same 5 - stage.
    const Rgba tint = placeColour(5 - stage);
    const double cx = W / 2, cy = H / 2, r = W * 0.3;
    // A flame that grows with the stage, over a round knob sitting on the track.
    const double fh = std::min(H * 0.49, r * (1.2 + 0.25 * stage));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.8, cy);
    cairo_curve_to(cr, cx - r * 0.9, cy - fh * 0.6, cx - r * 0.2, cy - fh * 0.7, cx, cy - fh);
    cairo_curve_to(cr, cx + r * 0.3, cy - fh * 0.6, cx + r * 0.9, cy - fh * 0.55, cx + r * 0.8, cy);
    cairo_close_path(cr);
    const Rgba flame = stage == 1   ? colour("#90caf9")
                       : stage == 2 ? colour("lime")
                       : stage == 3 ? colour("tangerine")
                                    : colour("cherry");
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, cy - fh, cy, colour("#fffde7"), flame, kInk, 3);
    // The knob goes on after the flame to hide its flat base, which reaches 0.8 r to each side of
    // the centre and so lies inside the circle.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r, lighter(tint, 0.35), darker(tint, 0.1), kInk, 4);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    setColour(cr, withAlpha(colour("white"), 0.35));
    cairo_fill(cr);
    TextStyle ts = bold(r * 0.9, colour("white"), kInk);
    drawTextCentred(cr, std::to_string(5 - stage), cx, cy, r * 1.4, r * 1.4, ts);
}

void racerLapHolder(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    plate(cr, 4, 6, W - 8, H - 14, colour("plum"));
    // Chequered flags at both ends.
    for (int side = 0; side < 2; ++side) {
        // The right flag mirrors the left: its cloth starts at fx with the pole beyond it, so both
        // cloths point inwards. They end at x = 62 and W - 62, leaving the middle clear.
        const double fx = side == 0 ? 22 : W - 62, fy = 22;
        cairo_rectangle(cr, fx + (side == 0 ? 0 : 38), fy, 4, H - 48);
        setColour(cr, colour("#eeeeee"));
        cairo_fill(cr);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) {
                cairo_rectangle(cr, fx + (side == 0 ? 4 : 0) + k * 9, fy + r * 9, 9, 9);
                setColour(cr, (r + k) % 2 ? colour("black") : colour("white"));
                cairo_fill(cr);
            }
        // The frame must match the cloth: four squares of 9 across make 36, three down make 27.
        cairo_rectangle(cr, fx + (side == 0 ? 4 : 0), fy, 36, 27);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void racerPlaceHolder(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    cairo_new_path(cr);
    cairo_move_to(cr, 4, H);
    cairo_line_to(cr, 4, H * 0.35);
    // Both control points sit on the same corner, which pulls the curve into a rounded top corner.
    // The bottom corners stay square on the canvas edge.
    cairo_curve_to(cr, 4, 4, 4, 4, W * 0.3, 4);
    cairo_line_to(cr, W * 0.7, 4);
    cairo_curve_to(cr, W - 4, 4, W - 4, 4, W - 4, H * 0.35);
    cairo_line_to(cr, W - 4, H);
    cairo_close_path(cr);
    fillAndOutline(cr, 0, H, colour("cream"), colour("sand"), kInk, 4);
    // Both stars are filled by the single call below, so starPath has to add to the current path
    // rather than replace it.
    starPath(cr, 18, 18, 9, 4, 5, 0);
    starPath(cr, W - 18, 18, 9, 4, 5, 0);
    setColour(cr, colour("gold"));
    cairo_fill(cr);
}

// Measures the digit and its smaller suffix, then places them side by side as one centred group,
// shrunk together when too wide.
void racerPlaceText(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const int place = placeOf(job);
    TextStyle big = bold(H * 0.95, placeColour(place), kInk);
    TextStyle small = bold(H * 0.42, placeColour(place), kInk);
    double dw = 0, dh = 0, sw = 0, sh = 0;
    const std::string digit = std::to_string(place);
    measureText(cr, digit, big, &dw, &dh);
    measureText(cr, suffixOf(place), small, &sw, &sh);
    // Shrinks but does not enlarge: with W = 124 and a joint width of 150, the scale is 120 / 150
    // = 0.8; a joint width of 100 stays at 1.
    const double scale = std::min(1.0, (W - 4) / (dw + sw));
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_scale(cr, scale, scale);
    const double left = -(dw + sw) / 2;
    // Coordinates here are in scaled units, so the height is divided by scale to stand for the
    // full canvas: H = 100 at 0.8 is 125 units, or 100 pixels.
    drawTextCentred(cr, digit, left + dw / 2, 0, dw + 4, H / scale, big);
    drawTextCentred(cr, suffixOf(place), left + dw + sw / 2, -H * 0.22, sw + 4, H / scale, small);
    cairo_restore(cr);
}

void racerPlaceCircle(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const Rgba ring = placeColour(placeOf(job));
    // A round frame with a pointer on its left: the marker at the left edge points to the
    // rival behind; the race mirrors it at the right edge.
    const double r = H / 2 - 5, cx = W / 2 + 6, cy = H / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, 3, cy);
    // The base corners lie about 0.83 r from the centre, inside the ring drawn next, so just the
    // tip shows.
    cairo_line_to(cr, cx - r * 0.55, cy - r * 0.62);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.62);
    cairo_close_path(cr);
    fillAndOutline(cr, cy - r, cy + r, lighter(ring, 0.2), darker(ring, 0.15), kInk, 4);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r, lighter(ring, 0.3), darker(ring, 0.15), kInk, 4);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r, colour("#e3f6ff"), colour("#9ad7f0"), darker(ring, 0.4), 3);
}

void racerSheepCounter(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const bool netted = job.draw.value("netted", false);
    plate(cr, 4, 6, W - 8, H - 14, netted ? colour("#2e6b4f") : colour("plum"));
    sheepAt(cr, 6, H * 0.5 - 30, 64, 57, false);
    if (netted) {  // the banked sheep sit in the basket's net
        cairo_save(cr);
        cairo_arc(cr, 40, H * 0.5 - 2, 34, 0, 2 * M_PI);
        cairo_clip(cr);
        setColour(cr, withAlpha(colour("#6d4a1f"), 0.9));
        cairo_set_line_width(cr, 2.5);
        // Each step adds two crossing slanted lines over the full height. Starting at -80 makes
        // the lines that lean in from the left reach the circle too; the clip trims whatever falls
        // outside it.
        for (double d = -80; d < 80; d += 11) {
            cairo_move_to(cr, d, 0);
            cairo_line_to(cr, d + 80, H);
            cairo_move_to(cr, d + 80, 0);
            cairo_line_to(cr, d, H);
        }
        cairo_stroke(cr);
        // The clip must go before the rim is stroked, or the outer half of its 4-wide line would
        // be cut off.
        cairo_restore(cr);
        cairo_arc(cr, 40, H * 0.5 - 2, 34, 0, 2 * M_PI);
        setColour(cr, colour("#8d6328"));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void racerSheepPopup(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // A missing sign means plus, and any other text than "+" gives the red minus version.
    const bool plus = job.draw.value("sign", std::string("+")) == "+";
    const int count = job.draw.value("count", 1);
    const Rgba tint = plus ? colour("lime") : colour("cherry");
    starPath(cr, W * 0.3, H / 2, H * 0.48, H * 0.34, 10, 0.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, 0, H, lighter(tint, 0.45), tint, kInk, 3);
    // A count of exactly 3 shows the black sheep, whatever the sign.
    sheepAt(cr, W * 0.3 - 36, H / 2 - 34, 72, 64, count == 3);
    TextStyle ts = bold(H * 0.55, plus ? colour("lime") : colour("cherry"), kInk);
    drawTextCentred(cr, std::string(plus ? "+" : "\u2212") + std::to_string(count), W * 0.75, H / 2,
                    W * 0.46, H * 0.8, ts);
}

void racerTapHint(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Runs from 0 up to just below 1, so the last frame leads into the first without repeating it:
    // 8 frames end at 0.875. The max avoids dividing by zero when frames is 0.
    const double t = static_cast<double>(job.frame) / std::max(1, job.frames);
    const double press = std::sin(M_PI * t);  // the finger goes down and up once
    const double tipX = W * 0.42, tipY = H * 0.22 + press * 10;
    // Rings spreading from the tapped spot.
    for (int k = 0; k < 2; ++k) {
        // The two rings are half a cycle apart: at t = 0.25 they stand at 0.25 and 0.75. Each has
        // faded to nothing as it nears 1, which hides its jump back to the small radius.
        const double rr = std::fmod(t + k * 0.5, 1.0);
        cairo_arc(cr, tipX, H * 0.24, 10 + rr * W * 0.32, 0, 2 * M_PI);
        setColour(cr, withAlpha(kInk, 0.8 * (1 - rr)));
        cairo_set_line_width(cr, 8);
        // The path is kept so the thinner yellow line lands on the same circle, leaving 2 of ink
        // on either side.
        cairo_stroke_preserve(cr);
        setColour(cr, withAlpha(colour("sun"), 1 - rr));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // A friendly hand pointing down at it.
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_new_path(cr);
    // The finger, fist and knuckles must gather in one path, so that a single outline and fill
    // make them one hand.
    roundedRect(cr, -10, 0, 20, H * 0.38, 10);               // the finger
    roundedRect(cr, -12, H * 0.28, W * 0.42, H * 0.34, 18);  // the fist
    for (int k = 0; k < 3; ++k) roundedRect(cr, 6 + k * 12, H * 0.24, 14, H * 0.2, 7);
    cairo_restore(cr);
    // Copied after the restore, because the copy holds coordinates of the current transform; taken
    // before it, the hand would come back without its shift to the fingertip. The copy is needed
    // since the stroke clears the path, and it must be destroyed once used.
    cairo_path_t* hand = cairo_copy_path(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, hand);
    // The outline runs around each piece, so the fill goes on top to cover the seams where pieces
    // overlap, leaving ink just around the whole hand. The winding rule keeps those overlaps
    // filled; even-odd would punch holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setVerticalGradient(cr, tipY, tipY + H * 0.6, colour("#ffe0c2"), colour("#f0b489"));
    cairo_fill(cr);
    cairo_path_destroy(hand);
    cairo_arc(cr, tipX, tipY + 8, 5, M_PI, 2 * M_PI);  // the fingernail
    setColour(cr, colour("#fff3ea"));
    cairo_fill(cr);
}

void racerBanner(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const std::string text = job.draw.value("text", std::string());
    const Rgba tint = colourOr(job.draw, "colour", "cherry");
    if (job.draw.value("stars", false)) {
        for (int k = 0; k < 7; ++k) {
            // The seven stars go from 1.05 to 1.95 pi, an arch over the ribbon with its peak at k
            // = 3, where the angle is 1.5 pi.
            const double a = M_PI * (1.05 + k * 0.9 / 6);
            starPath(cr, W / 2 + std::cos(a) * W * 0.42, H * 0.62 + std::sin(a) * H * 0.5,
                     H * (k % 2 ? 0.1 : 0.14), H * 0.05, 5, a);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillAndOutline(cr, 0, H, colour("#fff59d"), colour("gold"), kInk, 2.5);
        }
    }
    if (job.draw.value("flags", false)) {
        for (int side = 0; side < 2; ++side) {
            cairo_save(cr);
            cairo_translate(cr, side == 0 ? H * 0.45 : W - H * 0.45, H * 0.5);
            // Mirrors the left flag. As the flip is set before the rotation, the tilt is mirrored
            // as well, and both flags lean and fly outwards.
            cairo_scale(cr, side == 0 ? -1 : 1, 1);
            cairo_rotate(cr, 0.25);
            cairo_rectangle(cr, -3, -H * 0.42, 6, H * 0.84);
            setColour(cr, colour("wood"));
            cairo_fill(cr);
            const double s = H * 0.11;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 4; ++k) {
                    cairo_rectangle(cr, 3 + k * s, -H * 0.42 + r * s, s, s);
                    setColour(cr, (r + k) % 2 ? colour("black") : colour("white"));
                    cairo_fill(cr);
                }
            cairo_rectangle(cr, 3, -H * 0.42, 4 * s, 3 * s);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // The ribbon is drawn last, over the stars and poles, and is narrower beside flags: with W =
    // 400 it is 248 wide instead of 280.
    const double bw = W * (job.draw.value("flags", false) ? 0.62 : 0.7);
    ribbon(cr, W / 2, H * 0.5, bw, H * 0.52, tint, text, H * 0.34);
}

}  // namespace assetgen::art
