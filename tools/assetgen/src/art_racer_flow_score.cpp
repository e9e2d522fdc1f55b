// The score tally's pictures: the results board and the two column icons. The player's
// highlight is the race's own second-place circle.
#include <cmath>

#include "tools/assetgen/src/art_racer_flow.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// The rows' y (as the tally places them) and their height.
constexpr double kRowY[4] = {206, 288, 368, 446};
constexpr double kRowH = 80;

}  // namespace

void racerFlowScoreBackground(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Evening sky with stars and a ring of bunting.
    cairo_rectangle(cr, 0, 0, W, H);
    setVerticalGradient(cr, 0, H, colour("#2b2f77"), colour("#6a4fb0"));
    cairo_fill(cr);
    for (int k = 0; k < 40; ++k) {
        const double x = std::fmod(k * 337.0, W), y = std::fmod(k * 191.0, H * 0.9);
        starPath(cr, x, y, 6 + (k % 3) * 3, 2.5, 4, k * 0.4);
        setColour(cr, withAlpha(colour("#fff7c2"), 0.7));
        cairo_fill(cr);
    }
    for (int k = 0; k < 15; ++k) {
        const double x0 = 171 + k * 70;
        cairo_move_to(cr, x0, 12);
        cairo_line_to(cr, x0 + 70, 12);
        cairo_line_to(cr, x0 + 35, 56);
        cairo_close_path(cr);
        const char* flags[4] = {"cherry", "sun", "grass", "sky"};
        setColour(cr, colour(flags[k % 4]));
        cairo_fill_preserve(cr);
        setColour(cr, colour("ink"));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // The wooden results board behind the rows (x 340 to 1190).
    cairo_new_path(cr);
    roundedRect(cr, 340, 180, 850, 370, 34);
    fillAndOutline(cr, 180, 550, colour("#c98a4b"), colour("#9a5f2c"), colour("#4e2e12"), 8);
    // A slot for each row, lighter; a medal at its left for the place written over it: a
    // ring in the medal's colour round a dark middle, so that the yellow place reads on it.
    // Its middle is under the place and its suffix (x 440 to about 492); the faces end
    // before x 440.
    const char* medals[4] = {"gold", "#d8dde6", "#e09b5a", "#8fb3c9"};
    for (int k = 0; k < 4; ++k) {
        const double y = kRowY[k] + 1;
        cairo_new_path(cr);
        roundedRect(cr, 360, y, 810, kRowH - 4, 22);
        // Dark slots, so that the rows' yellow writing stands out.
        fillAndOutline(cr, y, y + kRowH, colour("#5b3f8f"), colour("#3d2a66"), colour("#f7e1b5"),
                       4);
        const double mx = 467, my = y + kRowH / 2 - 2;
        cairo_new_path(cr);
        cairo_arc(cr, mx, my, 33, 0, 2 * M_PI);
        fillAndOutline(cr, y, y + kRowH, lighter(colour(medals[k]), 0.3), colour(medals[k]),
                       colour("#5a3a14"), 4);
        cairo_new_path(cr);
        cairo_arc(cr, mx, my, 26, 0, 2 * M_PI);
        fillAndOutline(cr, y, y + kRowH, colour("#3d2a66"), colour("#2a1c4a"),
                       darker(colour(medals[k]), 0.3), 2);
    }
    // The title with a trophy, left of where the bonus column's icon comes in (x 855 to
    // 1025, y 90).
    ribbon(cr, 585, 125, 430, 96, colour("cherry"), "Race results", 48);
    drawIcon(cr, "trophy", 300, 115, 120, colour("sun"), colour("ink"));
    drawIcon(cr, "flag", 1120, 115, 100, colour("white"), colour("ink"));
}

void racerFlowScoreIcon(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const std::string what = job.draw.value("icon", std::string("sheep"));
    // A round tag that the column hangs from.
    cairo_new_path(cr);
    roundedRect(cr, 4, 4, W - 8, H - 8, 26);
    const Rgba tag = what == "sheep" ? colour("grass") : colour("ocean");
    fillAndOutline(cr, 4, H - 4, lighter(tag, 0.3), tag, darker(tag, 0.5), 5);
    TextStyle plus;
    plus.size = 46;
    plus.fill = colour("sun");
    plus.outline = colour("ink");
    plus.outlineWidth = 3;
    if (what == "sheep") {
        // Sheep brought home: a sheep with a big plus.
        racerFlowSheep(cr, 14, H / 2 - 42, 1.05, false);
        drawTextCentred(cr, "+", W - 38, H / 2, 60, 70, plus);
    } else {
        // Points from race 1: a flag with a "1" on it.
        drawIcon(cr, "flag", W * 0.32, H / 2, H * 0.7, colour("white"), colour("ink"));
        drawTextCentred(cr, "1", W * 0.32 + 6, H / 2 - 10, 40, 40, plus);
        drawTextCentred(cr, "+", W - 38, H / 2, 60, 70, plus);
    }
}

}  // namespace assetgen::art
