// The maker's splash film: a quill flies in, draws a golden swirl, the studio's name pops up
// letter by letter and a few stars twinkle; the last half second fades to cream.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen::art {
namespace {

constexpr const char* kStudio = "Quillane";

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
double easeOutBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

// The swirl the quill draws: a spiral opening out from the badge's centre, as a point at u in [0,
// 1].
void swirlPoint(double u, double cx, double cy, double r, double* x, double* y) {
    const double a = -M_PI * 0.9 + u * M_PI * 2.6;
    const double rr = r * (0.55 + 0.45 * u);
    *x = cx + rr * std::cos(a);
    *y = cy + rr * 0.62 * std::sin(a);
}

void backdrop(cairo_t* cr, double W, double H) {
    setVerticalGradient(cr, 0, H, colour("#fff3d6"), colour("#ffd9b8"));
    cairo_paint(cr);
    glow(cr, W * 0.5, H * 0.46, H * 0.62, {1, 0.95, 0.7, 0.8});
    // Soft rolling hills at the bottom, as in the rest of the pack.
    for (int layer = 0; layer < 2; ++layer) {
        const double base = H * (0.86 + 0.06 * layer);
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, base);
        for (int i = 0; i <= 8; ++i) {
            const double x = W * i / 8.0;
            cairo_line_to(cr, x, base - H * 0.03 * std::sin(i * 1.3 + layer * 2.0));
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        fillAndOutline(cr, base - H * 0.05, H, layer ? colour("#8bd07a") : colour("#b5e39a"),
                       layer ? colour("#5da84f") : colour("#8fcf74"), colour("#4c8a3f"), 3);
    }
}

void swirl(cairo_t* cr, double drawn, double cx, double cy, double r) {
    if (drawn <= 0) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        const int steps = 120;
        for (int i = 0; i <= steps * drawn; ++i) {
            double x, y;
            swirlPoint(static_cast<double>(i) / steps, cx, cy, r, &x, &y);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        if (pass == 0) {
            setColour(cr, colour("#b86a00"));
            cairo_set_line_width(cr, r * 0.085);
        } else {
            setColour(cr, colour("#ffc43d"));
            cairo_set_line_width(cr, r * 0.05);
        }
        cairo_stroke(cr);
    }
}

void quill(cairo_t* cr, double x, double y, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The vane: a long leaf shape, nib at the origin, pointing up and to the right.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, size * 0.15, -size * 0.35, size * 0.55, -size * 0.9, size * 0.35,
                   -size * 1.25);
    cairo_curve_to(cr, size * 0.05, -size * 0.95, -size * 0.25, -size * 0.55, 0, 0);
    cairo_close_path(cr);
    fillAndOutline(cr, -size * 1.25, 0, colour("#c08bff"), colour("#7a3fc8"), colour("#3b2a55"),
                   std::max(2.0, size * 0.035));
    // Barbs and the shaft.
    setColour(cr, {1, 1, 1, 0.55});
    cairo_set_line_width(cr, std::max(1.5, size * 0.02));
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        cairo_move_to(cr, size * 0.12 * t * 2, -size * 1.1 * t);
        cairo_line_to(cr, size * (0.12 * t * 2 + 0.16), -size * (1.1 * t + 0.1));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, size * 0.1, -size * 0.4, size * 0.25, -size * 0.8, size * 0.33, -size * 1.2);
    setColour(cr, colour("#3b2a55"));
    cairo_set_line_width(cr, std::max(2.0, size * 0.03));
    cairo_stroke(cr);
    // A golden nib.
    cairo_move_to(cr, -size * 0.05, -size * 0.05);
    cairo_line_to(cr, 0, size * 0.12);
    cairo_line_to(cr, size * 0.06, -size * 0.04);
    cairo_close_path(cr);
    fillAndOutline(cr, -size * 0.05, size * 0.12, colour("#ffe08a"), colour("#ffb300"),
                   colour("#3b2a55"), 2);
    cairo_restore(cr);
}

void letters(cairo_t* cr, double t, double cx, double cy, double size) {
    TextStyle style;
    style.size = size;
    style.fill = colour("#b06cff");
    style.fill2 = colour("#6a2fb8");
    style.outline = colour("#ffffff");
    style.outlineWidth = size * 0.07;
    style.shadow = {0.23, 0.16, 0.33, 0.35};
    style.shadowOffset = size * 0.05;
    const std::string word = kStudio;
    double total = 0, h = 0;
    std::vector<double> widths;
    for (char c : word) {
        double w = 0;
        measureText(cr, std::string(1, c), style, &w, &h);
        widths.push_back(w);
        total += w;
    }
    double x = cx - total / 2;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const double start = 0.12 * static_cast<double>(i);
        const double p = clamp01((t - start) / 0.35);
        if (p > 0) {
            const double s = std::max(0.01, easeOutBack(p));
            cairo_save(cr);
            cairo_translate(cr, x + widths[i] / 2, cy);
            cairo_scale(cr, s, s);
            cairo_rotate(cr, (1 - p) * (i % 2 ? 0.4 : -0.4));
            drawTextCentred(cr, std::string(1, word[i]), 0, 0, widths[i] * 2, h * 2, style);
            cairo_restore(cr);
        }
        x += widths[i];
    }
}

}  // namespace

void splashFilm(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    const double fps = job.draw.value("fps", 25.0);
    const double t = job.frame / fps;  // seconds into the film
    const double length = job.frames / fps;
    const double cx = W * 0.5, cy = H * 0.45, r = H * 0.36;

    backdrop(cr, W, H);

    // 0.2 - 1.6 s: the quill draws the swirl, then rests by the name.
    const double drawn = easeInOut(clamp01((t - 0.2) / 1.4));
    swirl(cr, drawn, cx, cy, r);

    // Twinkling stars once the swirl is there.
    const double starsIn = clamp01((t - 1.4) / 0.6);
    if (starsIn > 0) {
        const double spots[][3] = {{0.18, 0.22, 0.05}, {0.82, 0.2, 0.06}, {0.12, 0.62, 0.04},
                                   {0.88, 0.6, 0.05},  {0.3, 0.1, 0.035}, {0.7, 0.82, 0.04}};
        for (int i = 0; i < 6; ++i) {
            const double tw = 0.75 + 0.25 * std::sin(t * 7 + i * 1.7);
            const double sr = H * spots[i][2] * starsIn * tw;
            starPath(cr, W * spots[i][0], H * spots[i][1], sr, sr * 0.45, 5, t * 0.8 + i);
            fillAndOutline(cr, H * spots[i][1] - sr, H * spots[i][1] + sr, colour("#fff3a0"),
                           colour("#ffb300"), colour("#b86a00"), 2);
        }
    }

    // 1.4 - 2.8 s: the name pops up letter by letter.
    letters(cr, t - 1.4, cx, cy, H * 0.2);

    // The subtitle fades in.
    const double sub = clamp01((t - 2.8) / 0.6);
    if (sub > 0) {
        TextStyle style;
        style.size = H * 0.065;
        style.fill = withAlpha(colour("#3b2a55"), sub);
        style.outline = withAlpha(colour("#ffffff"), sub);
        style.outlineWidth = 3;
        drawTextCentred(cr, "little stories, big dreams", cx, cy + H * 0.19, W * 0.8, H * 0.1,
                        style);
    }

    // The quill: flies in along the swirl, then hops over to dot the name and rests.
    double qx, qy, angle = -0.3;
    if (t < 1.6) {
        swirlPoint(drawn, cx, cy, r, &qx, &qy);
        if (t < 0.2) qx -= (0.2 - t) / 0.2 * W * 0.5;
    } else {
        double ex, ey;
        swirlPoint(1.0, cx, cy, r, &ex, &ey);
        const double hop = easeInOut(clamp01((t - 1.6) / 0.8));
        qx = ex + (cx + H * 0.42 - ex) * hop;
        qy = ey + (cy + H * 0.02 - ey) * hop - std::sin(hop * M_PI) * H * 0.12;
        angle = -0.3 + 0.25 * std::sin(t * 3);
    }
    quill(cr, qx, qy, H * 0.25, angle);

    // The last half second fades to the backdrop's cream.
    const double fade = clamp01((t - (length - 0.5)) / 0.5);
    if (fade > 0) {
        setColour(cr, withAlpha(colour("#fff6df"), fade));
        cairo_paint(cr);
    }
}

}  // namespace assetgen::art
