// Buttons, labels, knobs, tabs, signs and the progress bar.
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// A missing key gives the fallback, but a key that holds something other than a string makes
// value() throw, as does a p that is not a JSON object.
std::string str(const nlohmann::json& p, const char* key, const char* fallback = "") {
    return p.value(key, std::string(fallback));
}
// The double fallback fixes the result type, so a JSON integer such as 1 is accepted too and
// converted.
double num(const nlohmann::json& p, const char* key, double fallback) {
    return p.value(key, fallback);
}

// Replaces the current path with the body shape and leaves it there for the caller to fill or
// stroke. The circle fills its box, so it becomes an ellipse when w and h differ. Rounded corners
// take 28% of the shorter side: a 100 x 50 box gets a radius of 14.
void bodyPath(cairo_t* cr, bool circle, double x, double y, double w, double h) {
    cairo_new_path(cr);
    if (circle) {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Cairo does not save or restore the path, so the shape survives while the scale is
        // dropped. A stroke made under the scale would have a distorted pen.
        cairo_restore(cr);
    } else {
        roundedRect(cr, x, y, w, h, std::min(w, h) * 0.28);
    }
}

// Little four-point twinkles around a lit control.
void twinkles(cairo_t* cr, double w, double h, int n, std::uint64_t seed) {
    std::uint64_t s = seed;
    for (int i = 0; i < n; ++i) {
        // One step of a linear congruential generator, which relies on unsigned 64-bit wraparound.
        // The value is taken from the upper bits because the low bits of such a generator repeat
        // quickly. The same seed therefore gives the same stars.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const double fx = static_cast<double>((s >> 33) % 1000) / 1000.0;
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const double fy = static_cast<double>((s >> 33) % 1000) / 1000.0;
        // Even stars land 5 to 20% across and odd ones 80 to 95%, which keeps the middle free for
        // the icon or text.
        const double x = (i % 2 == 0) ? w * (0.05 + 0.15 * fx) : w * (0.8 + 0.15 * fx);
        const double y = h * (0.1 + 0.8 * fy);
        starPath(cr, x, y, std::min(w, h) * 0.07, std::min(w, h) * 0.02, 4, 0);
        setColour(cr, {1, 1, 0.85, 0.95});
        cairo_fill(cr);
    }
}

}  // namespace

// Paints from back to front: lit ring, shadow, body, gloss, content, twinkles. All sizes derive
// from the shorter side, so a button keeps its look at different sizes. A state other than
// "pressed" or "lit" paints as normal.
void button(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    const bool circle = str(p, "shape", "rounded") == "circle";
    const std::string state = str(p, "state", "normal");
    const bool pressed = state == "pressed", lit = state == "lit";
    Rgba base = colourOr(p, "colour", "tangerine");
    if (pressed) base = darker(base, 0.18);
    if (lit) base = lighter(base, 0.18);
    const Rgba outline = darker(base, 0.55);
    const double m = std::min(W, H) * 0.07;
    const double drop = std::min(W, H) * 0.06;
    // The height also gives up the drop, to leave room for the shadow. On a 200 x 100 canvas m is
    // 7 and drop is 6, so the body is 186 x 80 and starts at y = 7, or at 11.5 when pressed.
    const double bx = m, bw = W - 2 * m, bh = H - 2 * m - drop;
    const double by = m + (pressed ? drop * 0.75 : 0);
    if (lit) {
        bodyPath(cr, circle, bx - m * 0.6, by - m * 0.6, bw + m * 1.2, bh + m * 1.2);
        setColour(cr, {1, 0.95, 0.45, 0.75});
        cairo_set_line_width(cr, m * 0.9);
        cairo_stroke(cr);
    }
    // Shadow under the body.
    bodyPath(cr, circle, bx, m + drop, bw, bh);
    // The shadow stays at m + drop in every state. Only the body moves down when pressed, so less
    // of the shadow shows and the button seems to sink.
    setColour(cr, {0.1, 0.05, 0.2, pressed ? 0.25 : 0.35});
    cairo_fill(cr);
    // Body.
    bodyPath(cr, circle, bx, by, bw, bh);
    fillAndOutline(cr, by, by + bh, lighter(base, 0.35), darker(base, 0.1), outline,
                   std::max(2.0, m * 0.45));
    // Gloss on the upper half (a pressed button has a shaded top instead).
    cairo_save(cr);
    // The gloss reuses the body shape, inset by 8% at the sides and ending at half height, so it
    // follows a circle as well as a rounded box.
    bodyPath(cr, circle, bx + bw * 0.08, by + bh * 0.05, bw * 0.84, bh * 0.45);
    if (pressed)
        setVerticalGradient(cr, by, by + bh * 0.5, {0, 0, 0, 0.22}, {0, 0, 0, 0});
    else
        setVerticalGradient(cr, by, by + bh * 0.5, {1, 1, 1, lit ? 0.65 : 0.5}, {1, 1, 1, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
    // Content: icon and/or label.
    const std::string icon = str(p, "icon");
    const std::string text = str(p, "label");
    const double cx = bx + bw / 2, cy = by + bh / 2;
    const Rgba iconFill = colourOr(p, "iconColour", "white");
    if (!icon.empty() && !text.empty()) {
        // The icon is centred 0.55 bh from the left and is 0.62 bh wide, so at scale 1 it ends at
        // 0.86 bh, just before the text area that starts at 0.9 bh. The text may use that area
        // less 0.1 bh on each side. With bw = 186 and bh = 80 the text gets 98 pixels.
        drawIcon(cr, icon, bx + bh * 0.55, cy, bh * 0.62 * num(p, "iconScale", 1.0), iconFill,
                 outline);
        TextStyle ts;
        ts.size = bh * 0.42;
        ts.outline = outline;
        ts.outlineWidth = std::max(2.0, bh * 0.05);
        // The defaults go in as the starting style and the result replaces ts, so they must be set
        // before this call. A field set after it would override what the job asked for.
        ts = textStyleFrom(p, ts);
        drawTextCentred(cr, text, bx + bh * 0.9 + (bw - bh * 0.9) / 2, cy, bw - bh * 1.1, bh * 0.7,
                        ts);
    } else if (!icon.empty()) {
        drawIcon(cr, icon, cx, cy, std::min(bw, bh) * 0.72 * num(p, "iconScale", 1.0), iconFill,
                 outline);
    } else if (!text.empty()) {
        TextStyle ts;
        ts.size = bh * 0.5;
        ts.outline = outline;
        ts.outlineWidth = std::max(2.0, bh * 0.06);
        ts = textStyleFrom(p, ts);
        drawTextCentred(cr, text, cx, cy, bw * 0.86, bh * 0.8, ts);
    }
    // Seeding from the job name gives differently named buttons their own star pattern, while one
    // name repeats its pattern under the same standard library.
    if (lit) twinkles(cr, W, H, 4, std::hash<std::string>{}(job.name) & 0xFFFF);
}

// Unlike button, this uses fixed pixel margins and radii, so the frame keeps its thickness on
// cards of different sizes. "pressed" counts as lit here and also moves the card down 4 pixels,
// half the depth of the shadow.
void card(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    const std::string state = str(p, "state", "normal");
    const bool lit = state == "lit" || state == "pressed";
    Rgba base = colourOr(p, "colour", "sky");
    if (lit) base = lighter(base, 0.15);
    const Rgba outline = darker(base, 0.6);
    const double m = 12, drop = 8;
    const double x = m, y = m + (state == "pressed" ? 4 : 0), w = W - 2 * m, h = H - 2 * m - drop;
    const double r = 30;
    if (lit) {
        // The path runs 6 pixels outside the card and the pen is 10 wide, so the ring covers 1 to
        // 11 pixels beyond the edge and stays inside the 12-pixel margin.
        roundedRect(cr, x - 6, y - 6, w + 12, h + 12, r + 6);
        setColour(cr, {1, 0.93, 0.35, 0.9});
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    roundedRect(cr, x, m + drop, w, h, r);
    setColour(cr, {0.1, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    // White frame, then the coloured picture area.
    roundedRect(cr, x, y, w, h, r);
    fillAndOutline(cr, y, y + h, colour("white"), colour("cream"), outline, 5);
    const double ix = x + 12, iy = y + 12, iw = w - 24, ih = h - 24;
    cairo_save(cr);
    // From here to the matching restore everything is clipped to the picture area, so the rays and
    // hills can be drawn oversized without spilling onto the white frame.
    roundedRect(cr, ix, iy, iw, ih, r - 10);
    cairo_clip(cr);
    setVerticalGradient(cr, iy, iy + ih, lighter(base, 0.45), base);
    cairo_paint(cr);
    // Rays behind the picture.
    cairo_translate(cr, ix + iw / 2, iy + ih / 2);
    // Twelve wedges of 15 degrees, one every 30 degrees, leave gaps as wide as the rays. The
    // radius is the full picture width, twice the distance to the sides, and the clip trims the
    // excess.
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, iw, i * M_PI / 6, i * M_PI / 6 + M_PI / 12);
        cairo_close_path(cr);
    }
    setColour(cr, {1, 1, 1, lit ? 0.25 : 0.15});
    cairo_fill(cr);
    // Undoes the move to the picture's centre, since the hills use canvas coordinates. It resets
    // the whole matrix, so a scale set on cr beforehand would not apply to the hills either. The
    // clip stays in force.
    cairo_identity_matrix(cr);
    // Hills at the bottom of the picture.
    cairo_new_path(cr);
    cairo_move_to(cr, ix, iy + ih * 0.8);
    cairo_curve_to(cr, ix + iw * 0.3, iy + ih * 0.68, ix + iw * 0.6, iy + ih * 0.92, ix + iw,
                   iy + ih * 0.75);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_line_to(cr, ix, iy + ih);
    cairo_close_path(cr);
    setColour(cr, withAlpha(darker(base, 0.25), 0.6));
    cairo_fill(cr);
    // Ending the clip here lets the icon and dragon overlap the frame.
    cairo_restore(cr);
    const std::string icon = str(p, "icon", "star");
    drawIcon(cr, icon, ix + iw / 2, iy + ih * 0.47, std::min(iw, ih) * 0.85,
             colourOr(p, "iconColour", "white"), colour("ink"));
    if (p.value("dragon", false)) {
        drawDragon(cr, ix + iw * 0.8, iy + ih * 0.68, ih * 0.5, colour("grass"), colour("sun"));
    }
    // Glossy top edge.
    roundedRect(cr, x + 6, y + 4, w - 12, h * 0.25, r - 6);
    // Painted after the icon and dragon, so the shine lies over them like glass.
    setVerticalGradient(cr, y, y + h * 0.25, {1, 1, 1, 0.45}, {1, 1, 1, 0});
    cairo_fill(cr);
    if (lit) twinkles(cr, W, H, 6, std::hash<std::string>{}(job.name) & 0xFFFF);
}

// Draws text alone, with no body behind it. Size, outline and shadow scale with the canvas height:
// at H = 50 the text size is 40, the default outline 4.5 and the shadow offset 3. Without a "text"
// entry the job's name is drawn.
void label(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    TextStyle ts;
    ts.size = H * 0.8;
    ts.fill = colourOr(p, "textColour", "white");
    ts.fill2 = colourOr(p, "textColour2", "sun");
    ts.outline = colourOr(p, "outlineColour", "ink");
    // The minimum of 2 applies only to the default; an outlineWidth given in the job is used as it
    // stands.
    ts.outlineWidth = num(p, "outlineWidth", std::max(2.0, H * 0.09));
    ts.shadow = {0.1, 0.05, 0.2, 0.45};
    ts.shadowOffset = std::max(2.0, H * 0.06);
    ts.font = str(p, "font", "VagRounded");
    drawTextCentred(cr, str(p, "text", job.name.c_str()), W / 2, H / 2, W, H, ts);
}

void knob(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const Rgba base = colourOr(job.draw, "colour", "berry");
    // The 3-pixel inset leaves room for the shadow and outline. On a 60 x 60 canvas r is 27, so
    // the shadow, centred 2 pixels low, ends at y = 59.
    const double r = std::min(W, H) / 2 - 3;
    // cairo_arc draws a joining line from any current point, so each circle here needs an empty
    // path. cairo_fill clears the path for the next one.
    cairo_arc(cr, W / 2, H / 2 + 2, r, 0, 2 * M_PI);
    setColour(cr, {0.1, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    cairo_arc(cr, W / 2, H / 2 - 1, r - 1, 0, 2 * M_PI);
    fillAndOutline(cr, 0, H, lighter(base, 0.45), darker(base, 0.15), darker(base, 0.55), 3);
    cairo_arc(cr, W / 2, H / 2 - 1, r * 0.45, 0, 2 * M_PI);
    // The gradient runs dark to light, the reverse of the body's, which makes the centre look
    // hollowed out.
    setVerticalGradient(cr, H * 0.3, H * 0.7, darker(base, 0.2), lighter(base, 0.3));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, W / 2 - r * 0.3, H / 2 - r * 0.45);
    cairo_scale(cr, 1.4, 0.8);
    cairo_arc(cr, 0, 0, r * 0.25, 0, 2 * M_PI);
    // Only the path is built under the stretch. The highlight is an ellipse with half-axes of 0.35
    // r and 0.2 r.
    cairo_restore(cr);
    setColour(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void tab(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    const bool glowing = p.value("glow", false);
    const Rgba base = colourOr(p, "colour", "deepsky");
    if (glowing) {
        // A 6-pixel pen on a path 3 pixels in covers the outer 6 pixels exactly, so the glow is
        // not cut off by the canvas edge.
        roundedRect(cr, 3, 3, W - 6, H - 6, H * 0.4);
        setColour(cr, {1, 0.92, 0.3, 0.85});
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    roundedRect(cr, 8, 8, W - 16, H - 16, H * 0.35);
    const Rgba c = glowing ? lighter(base, 0.25) : darker(base, 0.1);
    fillAndOutline(cr, 8, H - 8, lighter(c, 0.3), c, darker(base, 0.55), 3);
    TextStyle ts;
    ts.size = H * 0.36;
    ts.fill = glowing ? colour("white") : colour("cream");
    // Giving both fills the same cream makes the text of an unlit tab flat, while a glowing one
    // shades from white to sun.
    ts.fill2 = glowing ? colour("sun") : colour("cream");
    ts.outline = darker(base, 0.6);
    ts.outlineWidth = 3;
    drawTextCentred(cr, str(p, "text", "Tab"), W / 2, H / 2, W - 40, H - 24, ts);
    // The seed is fixed, so glowing tabs of the same size share the same star positions.
    if (glowing) twinkles(cr, W, H, 2, 7);
}

void sign(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    // Any state but "normal" lights the sign, "pressed" included.
    const bool lit = str(p, "state", "normal") != "normal";
    const Rgba wood = lit ? lighter(colour("wood"), 0.15) : colour("wood");
    const Rgba outline = darker(wood, 0.6);
    // Two posts to the ground.
    for (double x : {W * 0.25, W * 0.75}) {
        cairo_rectangle(cr, x - 9, H * 0.5, 18, H * 0.5);
        fillAndOutline(cr, H * 0.5, H, darker(wood, 0.05), darker(wood, 0.3), outline, 3);
    }
    const double bx = 8, by = 10, bw = W - 16, bh = H * 0.62;
    if (lit) {
        roundedRect(cr, bx - 4, by - 4, bw + 8, bh + 8, 26);
        setColour(cr, {1, 0.93, 0.35, 0.9});
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    roundedRect(cr, bx, by, bw, bh, 22);
    fillAndOutline(cr, by, by + bh, lighter(wood, 0.3), wood, outline, 4);
    setColour(cr, withAlpha(darker(wood, 0.3), 0.35));
    cairo_set_line_width(cr, 2);
    // Three grain lines at the quarter heights tilt 3 pixels alternately down and up. They share
    // one path and one stroke.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, bx + 14, by + bh * i / 4.0);
        cairo_line_to(cr, bx + bw - 14, by + bh * i / 4.0 + (i % 2 ? 3 : -3));
    }
    cairo_stroke(cr);
    // The trophy on the left, the words beside it as large as the board allows, one word a line.
    const double iconSize = bh * 0.72;
    drawIcon(cr, str(p, "icon", "trophy"), bx + 12 + iconSize / 2, by + bh / 2, iconSize,
             colour("sun"), colour("ink"));
    // With one word a line, "High Scores" becomes two short lines, which can be drawn larger in
    // the narrow space beside the icon.
    std::string words = str(p, "text", "High Scores");
    for (auto& c : words)
        if (c == ' ') c = '\n';
    TextStyle ts;
    ts.size = bh * 0.36;
    ts.fill = colour("white");
    ts.fill2 = colour("sun");
    ts.outline = colour("ink");
    ts.outlineWidth = 4;
    ts.lineSpacing = 0.9;
    // On a 300 x 200 canvas the icon is about 89 pixels wide, so the text runs from about 113 to
    // 282 and may be about 169 wide.
    const double textLeft = bx + 12 + iconSize + 4, textRight = bx + bw - 10;
    drawTextCentred(cr, words, (textLeft + textRight) / 2, by + bh / 2, textRight - textLeft,
                    bh * 0.86, ts);
    // Passing 60% of the height keeps the stars on the board and off the posts.
    if (lit) twinkles(cr, W, H * 0.6, 4, 11);
}

void placeholder(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    const Rgba base = colourOr(p, "colour", "grape");
    roundedRect(cr, 6, 6, W - 12, H - 12, 28);
    fillAndOutline(cr, 0, H, lighter(base, 0.4), base, darker(base, 0.55), 5);
    // The stars stand at 12, 31, 50, 69 and 88% of the width, alternately low and high, starting
    // low, each turned 0.2 radians further than the last.
    for (int i = 0; i < 5; ++i) {
        starPath(cr, W * (0.12 + 0.19 * i), H * (i % 2 ? 0.22 : 0.8), H * 0.07, H * 0.03, 5,
                 0.2 * i);
        setColour(cr, {1, 1, 0.8, 0.8});
        cairo_fill(cr);
    }
    TextStyle ts;
    ts.size = H * 0.22;
    ts.outline = darker(base, 0.6);
    ts.outlineWidth = 3;
    ts.fill2 = colour("sun");
    drawTextCentred(cr, str(p, "text", "Coming soon!"), W / 2, H / 2, W - 40, H * 0.5, ts);
}

void progressFrame(Canvas& canvas, const PaintJob&) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    // The inset is half the 3-pixel pen, so the whole outline stays on the canvas. A radius of
    // half the height makes the ends full semicircles.
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, (H - 3) / 2);
    fillAndOutline(cr, 0, H, colour("white"), colour("cream"), colour("ink"), 3);
    roundedRect(cr, 5, 5, W - 10, H - 10, (H - 10) / 2);
    setVerticalGradient(cr, 5, H - 5, colour("#5b4a7a"), colour("#8a78a8"));
    cairo_fill(cr);
}

void progressBar(Canvas& canvas, const PaintJob&) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    // Square ends: the bar is scaled horizontally from its left edge, so rounded ends would
    // stretch.
    cairo_rectangle(cr, 0, 0, W, H);
    setVerticalGradient(cr, 0, H, colour("#b8f06a"), colour("#43a047"));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_clip(cr);
    // Each stripe is 0.6 H wide, leans right by 0.6 H and repeats every 1.2 H, so stripes and gaps
    // are equal. At H = 20 that is 12 pixels in every 24. Starting at -H covers the top left
    // corner, which a leaning stripe starting at 0 would leave bare.
    for (double x = -H; x < W + H; x += H * 1.2) {
        cairo_move_to(cr, x, H);
        cairo_line_to(cr, x + H * 0.6, H);
        cairo_line_to(cr, x + H * 1.2, 0);
        cairo_line_to(cr, x + H * 0.6, 0);
        cairo_close_path(cr);
    }
    setColour(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, W, H * 0.4);
    setVerticalGradient(cr, 0, H * 0.4, {1, 1, 1, 0.55}, {1, 1, 1, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
}

void sparkle(Canvas& canvas, const PaintJob&) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    // Nearly white, so that the emitter's colours tint it; a warm rim keeps it visible on white.
    glow(cr, W / 2, H / 2, W / 2, {1, 0.9, 0.55, 0.75});
    starPath(cr, W / 2, H / 2, W * 0.48, W * 0.06, 4, 0);
    setColour(cr, {1, 1, 0.95, 0.95});
    cairo_fill(cr);
    // A smaller star turned 45 degrees puts short rays between the four long ones. The radii
    // follow the width alone, so a canvas lower than it is wide would cut the vertical rays.
    starPath(cr, W / 2, H / 2, W * 0.28, W * 0.05, 4, M_PI / 4);
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
}

}  // namespace assetgen::art
