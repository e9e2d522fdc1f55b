// The volume panel's frame and the high-score board's panels. Panels are centred on the stage;
// the layout parameters of the manifest are in stage units and are turned into panel units here.
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Draws the frames behind two kinds of panel: the volume sliders, and a general board whose parts
// are each optional. The board's job gives positions on the stage, so its painter works out where
// the canvas's top left corner lies when the canvas is centred on this point, and subtracts that
// offset from each position. The slider panel does no such shift: its rows and groove ends are
// used directly as canvas positions. Later parts are painted over earlier ones, so the order of
// the blocks matters.
constexpr double kStageCentreX = 683, kStageCentreY = 384;

struct Rect {
    double x, y, w, h;
};
// Moves a stage rectangle into the panel by subtracting the panel's corner ox, oy. Width and
// height stay as they are, because stage and panel units have the same size. Entries after the
// fourth are ignored, which lets a tab carry its label there.
Rect rectFrom(const nlohmann::json& a, double ox, double oy) {
    return {a.at(0).get<double>() - ox, a.at(1).get<double>() - oy, a.at(2).get<double>(),
            a.at(3).get<double>()};
}

void plate(cairo_t* cr, Rect r, Rgba c) {
    // The corner radius is half the height up to 24: a plate 40 high gets 20 and is fully round at
    // the ends, one 60 high gets 24.
    roundedRect(cr, r.x, r.y, r.w, r.h, std::min(r.h / 2, 24.0));
    fillAndOutline(cr, r.y, r.y + r.h, darker(c, 0.1), lighter(c, 0.1), darker(c, 0.45), 3);
    roundedRect(cr, r.x + 4, r.y + 3, r.w - 8, r.h * 0.35, std::min(r.h / 2, 20.0));
    setColour(cr, {0, 0, 0, 0.12});
    cairo_fill(cr);
}

}  // namespace

void settingsFrame(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    panelBody(cr, 4, 30, W - 8, H - 40, colour("deepsky"), colour("#f4fbff"), colour("#d8eefc"));
    ribbon(cr, W / 2, 36, W * 0.5, 56, colour("berry"), p.value("title", std::string("Settings")),
           34);
    // One row per slider: icon and word on the left, the groove from startX to endX.
    const double startX = p.value("startX", 185.0), endX = p.value("endX", 490.0);
    const auto rows = p.at("rows");
    for (const auto& row : rows) {
        const double y = row.at("y").get<double>();
        const std::string icon = row.at("icon").get<std::string>();
        const std::string word = row.at("text").get<std::string>();
        const Rgba c = colour(row.at("colour").get<std::string>());
        drawIcon(cr, icon, 50, y, 42, colour("white"), darker(c, 0.5));
        TextStyle ts;
        ts.size = 22;
        ts.fill = darker(c, 0.35);
        drawTextCentred(cr, word, 114, y, 84, 40, ts);
        // The groove, with a wedge in the row's colour that grows from quiet to loud.
        roundedRect(cr, startX - 14, y - 11, endX - startX + 28, 22, 11);
        fillAndOutline(cr, y - 11, y + 11, colour("#b0bec5"), colour("#eceff1"), colour("#546e7a"),
                       2);
        // The wedge is 3 high at the quiet end and 14 at the loud end, and stays inside the
        // groove's 22.
        cairo_move_to(cr, startX - 6, y + 4);
        cairo_line_to(cr, endX + 8, y - 7);
        cairo_line_to(cr, endX + 8, y + 7);
        cairo_line_to(cr, startX - 6, y + 7);
        cairo_close_path(cr);
        // The gradient spans startX to endX only; cairo extends the end colours over the few units
        // of wedge beyond them.
        cairo_pattern_t* g = cairo_pattern_create_linear(startX, 0, endX, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this gives up only the one from
        // the create call; without it each row would leak a pattern.
        cairo_pattern_destroy(g);
        // Quiet and loud badges under both ends: a minus and a plus a child can read.
        for (const double x : {startX, endX}) {
            // The badge covers y + 15 to y + 39, which keeps it clear of the groove's lower edge
            // at y + 11.
            const double by = y + 27, r = 12;
            cairo_arc(cr, x, by, r, 0, 2 * M_PI);
            fillAndOutline(cr, by - r, by + r, lighter(c, 0.35), c, darker(c, 0.5), 2);
            setColour(cr, colour("white"));
            cairo_set_line_width(cr, 4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, x - 6, by);
            cairo_line_to(cr, x + 6, by);
            // Comparing doubles exactly works here because x is a copy of endX. Both badges get
            // the level bar; this one adds the upright that turns the minus into a plus.
            if (x == endX) {
                cairo_move_to(cr, x, by - 6);
                cairo_line_to(cr, x, by + 6);
            }
            cairo_stroke(cr);
        }
    }
}

// Draws the board's body and ribbon, then just those parts whose key is in the job. The contains
// checks must stay in front of the p[...] lookups, because reading a missing key that way from a
// const json object is undefined.
void panel(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    // Stage position of the canvas's top left corner. A canvas of 800 x 600 gives ox 283 and oy
    // 84, so the stage centre lands on 400, 300.
    const double ox = kStageCentreX - W / 2, oy = kStageCentreY - H / 2;
    const Rgba border = colourOr(p, "colour", "grape");
    panelBody(cr, 6, 40, W - 12, H - 50, border, colour("#fffaf0"), colour("#ffe8c2"));
    ribbon(cr, W / 2, 46, W * 0.56, 70, colourOr(p, "ribbonColour", "berry"),
           p.value("title", std::string("")), 40);
    if (p.contains("slots")) {
        const double s = p.value("slotSize", 170.0);
        for (const auto& slot : p["slots"]) {
            // A slot holds its top left corner, and half the slot size is added to reach the
            // centre. With ox 283 and size 170, a slot at x 400 has its centre at 202.
            const double cx = slot.at(0).get<double>() - ox + s / 2,
                         cy = slot.at(1).get<double>() - oy + s / 2;
            glow(cr, cx, cy, s * 0.6, {1, 0.85, 0.4, 0.35});
            starPath(cr, cx, cy + s * 0.03, s * 0.42, s * 0.19, 5, 0);
            setColour(cr, {0.45, 0.3, 0.2, 0.2});
            cairo_fill_preserve(cr);
            setColour(cr, {0.45, 0.3, 0.2, 0.45});
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
    if (p.contains("plates"))
        for (const auto& r : p["plates"]) plate(cr, rectFrom(r, ox, oy), colour("plum"));
    if (p.contains("field")) {
        Rect r = rectFrom(p["field"], ox, oy);
        // The frame is drawn 6 outside the field on each side, so its border leaves the field's
        // own area free.
        roundedRect(cr, r.x - 6, r.y - 6, r.w + 12, r.h + 12, 20);
        fillAndOutline(cr, r.y, r.y + r.h, colour("#7e57c2"), colour("#5e35b1"), colour("plum"), 3);
        TextStyle ts;
        ts.size = 26;
        ts.fill = colour("plum");
        drawTextCentred(cr, p.value("fieldCaption", std::string("Type your name:")), r.x + r.w / 2,
                        r.y - 28, r.w, 40, ts);
    }
    if (p.contains("rows")) {
        const auto& rows = p["rows"];
        const double x = rows.at("x").get<double>() - ox, w = rows.at("width").get<double>();
        const double h = rows.at("height").get<double>();
        int rank = 1;
        for (const auto& yy : rows.at("y")) {
            const double y = yy.get<double>() - oy;
            // The pill is 3 shorter than the row at top and bottom, so rows spaced by their height
            // show a gap of 6.
            roundedRect(cr, x, y + 3, w, h - 6, (h - 6) / 2);
            setColour(cr, rank % 2 ? colour("#f3e5f5") : colour("#ede7f6"));
            cairo_fill_preserve(cr);
            setColour(cr, colour("#b39ddb"));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            const char* medal = rank == 1   ? "gold"
                                : rank == 2 ? "#cfd8dc"
                                : rank == 3 ? "#d7a26c"
                                            : "sky";
            // The medal has a fixed radius of 22 and starts 6 in from the row's left end; it does
            // not shrink with h.
            cairo_arc(cr, x + 28, y + h / 2, 22, 0, 2 * M_PI);
            fillAndOutline(cr, y, y + h, lighter(colour(medal), 0.4), colour(medal), colour("plum"),
                           3);
            TextStyle ts;
            ts.size = 26;
            ts.fill = colour("white");
            ts.outline = colour("plum");
            ts.outlineWidth = 3;
            drawTextCentred(cr, std::to_string(rank), x + 28, y + h / 2, 36, 36, ts);
            ++rank;
        }
        // The score column sits on a darker band so that its gold numbers read well: the right
        // end of each row, inside the row's own rounded outline.
        if (rows.contains("scoreColumn")) {
            const double sx = rows["scoreColumn"].at(0).get<double>() - ox;
            for (const auto& yy : rows.at("y")) {
                const double y = yy.get<double>() - oy;
                // A cairo clip can only get smaller, so each row needs its own save and restore.
                // Without them the second row's clip would meet the first one's and leave nothing
                // to paint.
                cairo_save(cr);
                roundedRect(cr, x + 2, y + 5, w - 4, h - 10, (h - 10) / 2);
                cairo_clip(cr);
                // The band starts 10 left of the score column and runs to the row's end. With x
                // 100, w 600 and sx 560 it is 150 wide.
                cairo_rectangle(cr, sx - 10, y, x + w - (sx - 10), h);
                setColour(cr, {0.37, 0.17, 0.49, 0.8});
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    }
    if (p.contains("tabs")) {
        for (const auto& t : p["tabs"]) {
            Rect r = rectFrom(t, ox, oy);
            roundedRect(cr, r.x + 8, r.y + 8, r.w - 16, r.h - 16, (r.h - 16) * 0.35);
            fillAndOutline(cr, r.y, r.y + r.h, colour("#90a4ae"), colour("#607d8b"),
                           colour("#37474f"), 3);
            TextStyle ts;
            ts.size = r.h * 0.32;
            ts.fill = colour("#eceff1");
            ts.outline = colour("#37474f");
            ts.outlineWidth = 2.5;
            drawTextCentred(cr, t.at(4).get<std::string>(), r.x + r.w / 2, r.y + r.h / 2, r.w - 40,
                            r.h - 24, ts);
        }
    }
}

}  // namespace assetgen::art
