// The help page and the credits page (full-stage pictures with spots the help panel makes
// touchable).
#include <algorithm>
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints two full-stage pages on a shared backdrop: the help page with four topic cards, and the
// credits page with a running column of text. Both pages first scale the canvas to the 1366 x 768
// stage, and the later drawing relies on it, since clouds, cards and text sit at fixed stage
// positions. The buttons come from spots in the job's data, so picture and touch areas share one
// source. The backdrop paints the whole surface and has to come first.
void pageBackground(cairo_t* cr, double W, double H) {
    setVerticalGradient(cr, 0, H, colour("#b3e5fc"), colour("#e1f5fe"));
    cairo_paint(cr);
    cloud(cr, 120, 90, 70);
    cloud(cr, 1260, 110, 60);
    cloud(cr, 90, 640, 50);
    cloud(cr, 1280, 660, 55);
    panelBody(cr, 190, 30, W - 380, H - 50, colour("deepsky"), colour("#fffdf5"),
              colour("#fff3d6"));
}

// Draws a button inside the spot r, given as x, y, width and height in stage units. A missing or
// non-numeric entry throws. The body is inset by m on each side, so the touchable spot is a little
// larger than what is seen.
void spotButton(cairo_t* cr, const nlohmann::json& r, const std::string& icon,
                const std::string& text, Rgba c) {
    const double x = r.at(0).get<double>(), y = r.at(1).get<double>(), w = r.at(2).get<double>(),
                 h = r.at(3).get<double>();
    const double m = 8;
    if (text.empty()) {
        // Without a text the button is a circle sized from the width alone: a spot 80 wide gives a
        // radius of 32. The shadow is the same circle, 3 lower.
        cairo_arc(cr, x + w / 2, y + h / 2 + 3, w / 2 - m, 0, 2 * M_PI);
        setColour(cr, {0.1, 0.05, 0.2, 0.3});
        cairo_fill(cr);
        cairo_arc(cr, x + w / 2, y + h / 2, w / 2 - m, 0, 2 * M_PI);
        fillAndOutline(cr, y, y + h, lighter(c, 0.35), c, darker(c, 0.5), 4);
        drawIcon(cr, icon, x + w / 2, y + h / 2, w * 0.55, colour("white"), darker(c, 0.5));
        return;
    }
    roundedRect(cr, x + m, y + m + 4, w - 2 * m, h - 2 * m, 30);
    setColour(cr, {0.1, 0.05, 0.2, 0.3});
    cairo_fill(cr);
    roundedRect(cr, x + m, y + m, w - 2 * m, h - 2 * m, 30);
    fillAndOutline(cr, y, y + h, lighter(c, 0.35), c, darker(c, 0.5), 4);
    drawIcon(cr, icon, x + m + 42, y + h / 2, 54, colour("white"), darker(c, 0.5));
    TextStyle ts;
    ts.size = 36;
    ts.outline = darker(c, 0.55);
    ts.outlineWidth = 3;
    // The label is centred in what the icon leaves free. For a spot 200 wide the centre is x + 139
    // and the limit 88, so the text stays between x + 95 and x + 183, inside the body's edge at x
    // + 192.
    drawTextCentred(cr, text, x + m + 84 + (w - 2 * m - 90) / 2, y + h / 2, w - 2 * m - 96, h - 30,
                    ts);
}

TextStyle heading(double size, const char* c) {
    TextStyle ts;
    ts.font = "Kinghorn";
    ts.size = size;
    ts.fill = colour(c);
    ts.fill2 = darker(colour(c), 0.2);
    ts.outline = colour("white");
    // The outline grows with the letters: size 64 gets 3.84, size 34 gets 2.04.
    ts.outlineWidth = size * 0.06;
    return ts;
}

TextStyle body(double size) {
    TextStyle ts;
    ts.font = "Corbel";
    ts.size = size;
    ts.fill = colour("ink");
    ts.lineSpacing = 1.1;
    return ts;
}

}  // namespace

void helpPage(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    // Laid out on the 1366 x 768 stage; a smaller picture is the same page scaled down.
    const double W = 1366, H = 768;
    // The two axes scale separately, so a canvas of another shape than 1366 x 768 stretches the
    // page.
    cairo_scale(cr, canvas.width() / W, canvas.height() / H);
    pageBackground(cr, W, H);
    drawTextCentred(cr, "How to Play", 580, 92, 600, 90, heading(64, "deepsky"));
    // The credits spot reaches x 1200, past the frame's right edge (1176) and nearly to the
    // edge a 4:3 screen shows (1195): the button is drawn inside the frame, over the spot's
    // left part.
    nlohmann::json credits = p.at("creditsSpot");
    const double frameRight = W - 190 - 18;
    const double spotX = credits.at(0).get<double>();
    // The 8 makes up for the inset in spotButton. A spot at x 1000 and 200 wide is cut to 166, and
    // its body then ends at 1000 + 166 - 8 = 1158, which is frameRight. Only the local copy
    // changes.
    credits[2] = std::min(credits.at(2).get<double>(), frameRight - spotX + 8);
    spotButton(cr, credits, "star", "Credits", colour("grape"));
    spotButton(cr, p.at("closeSpot"), "back", "", colour("tangerine"));
    struct Topic {
        const char* icon;
        const char* colour;
        const char* title;
        const char* text;
    };
    const Topic topics[] = {
        {"book", "deepsky", "Storybook",
         "Listen to the story and watch the words light up. Tap any word to hear it again."},
        {"palette", "berry", "Coloring",
         "Pick a page, choose a color and paint! Add stickers, zoom in and save your picture."},
        {"target", "cherry", "Dragon Hunters",
         "Tap the targets as they pop up. Watch out for the wrong ones and aim for the top score!"},
        {"flag", "leaf", "Dragon Racing",
         "Choose your dragon and race three laps. Collect sheep and grab the speed boosts!"},
    };
    for (int i = 0; i < 4; ++i) {
        // Column is i % 2 and row is i / 2, so the cards start at x 250 or 690 and y 165 or 385.
        // The lower row ends at 590, just above the tip at 620; a third row would run into it.
        const double x = 250 + (i % 2) * 440, y = 165 + (i / 2) * 220;
        const Rgba c = colour(topics[i].colour);
        roundedRect(cr, x, y, 420, 205, 28);
        fillAndOutline(cr, y, y + 205, lighter(c, 0.85), lighter(c, 0.7), lighter(c, 0.2), 3);
        cairo_arc(cr, x + 62, y + 66, 46, 0, 2 * M_PI);
        fillAndOutline(cr, y + 20, y + 112, lighter(c, 0.3), c, darker(c, 0.5), 3);
        drawIcon(cr, topics[i].icon, x + 62, y + 66, 64, colour("white"), darker(c, 0.5));
        TextStyle title = heading(34, topics[i].colour);
        drawTextCentred(cr, topics[i].title, x + 265, y + 50, 290, 50, title);
        drawParagraph(cr, topics[i].text, x + 122, y + 84, 285, body(19));
    }
    TextStyle tip = body(22);
    tip.fill = colour("plum");
    drawParagraph(cr, "Tap the gear on the menu to set the music, sound and voice volumes.", 400,
                  620, 680, tip, 0);
}

void creditsPage(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    // Laid out on the 1366 x 768 stage; a smaller picture is the same page scaled down.
    const double W = 1366, H = 768;
    cairo_scale(cr, canvas.width() / W, canvas.height() / H);
    pageBackground(cr, W, H);
    spotButton(cr, p.at("closeSpot"), "back", "", colour("tangerine"));
    drawTextCentred(cr, "Credits", W / 2, 92, 600, 90, heading(64, "grape"));
    drawDragon(cr, 1040, 250, 170, colour("grass"), colour("sun"));
    double y = 170;
    // Lines are stacked: y moves down by the height that drawParagraph returns plus a gap that
    // depends on the kind.
    for (const auto& line : p.at("lines")) {
        const std::string kind = line.at(0).get<std::string>(),
                          text = line.at(1).get<std::string>();
        if (kind == "title") {
            y += drawParagraph(cr, text, 300, y, 640, heading(36, "deepsky"), 0) + 4;
        } else if (kind == "text") {
            y += drawParagraph(cr, text, 300, y, 640, body(24), 0) + 14;
        } else {
            // Any other kind is small print. An empty text draws nothing and moves y by 12 in all,
            // as the 10 belongs to the other branch.
            y += text.empty() ? 12 : drawParagraph(cr, text, 300, y, 640, body(18), 0) + 10;
        }
    }
    // The panel writes the version number at its spot: keep a clear, light place for it.
    const auto& v = p.at("versionSpot");
    roundedRect(cr, v.at(0).get<double>() - 8, v.at(1).get<double>() - 6,
                v.at(2).get<double>() + 16, v.at(3).get<double>() + 12, 14);
    setColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
}

}  // namespace assetgen::art
