// The three rival dragons' frame clips (hovering and flying) and every dragon's face, drawn
// from the same parts as the player dragons.
#include <cmath>
#include <functional>

#include "tools/assetgen/src/art_racer_dragons.h"

namespace assetgen::art {
namespace {

// Draws fn(w, h) with the box's pivot (px, py) at (x, y), turned by deg and scaled.
void placed(cairo_t* cr, double x, double y, double w, double h, double px, double py, double deg,
            double sx, double sy, const std::function<void(double, double)>& fn) {
    // Cairo applies the last transform to the points first: the pivot moves to the origin, then
    // comes the scaling, then the turn, then the move to (x, y). The pivot therefore stays put
    // whatever the angle or scale, which keeps joints attached.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, deg * M_PI / 180);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -px, -py);
    fn(w, h);
    cairo_restore(cr);
}

// Angles are in degrees, positive being clockwise on the canvas. The defaults give a level dragon
// with its wing fully open, so a caller sets just what differs.
struct Pose {
    double bob = 0, bodyDeg = 0, headDeg = 0, tailDeg = 0, legDeg = 0;
    // The scale acts on the wing's height alone. A negative value flips the wing to the other side
    // of its shoulder.
    double wingDeg = 0, wingScale = 1;
    std::string eyes = "open";
};

// One whole rival, its body's centre at (bx, by), s times the parts' size.
void wholeDragon(cairo_t* cr, double bx, double by, double s, const DragonLook& L, const Pose& p) {
    // Parts go from far to near: far wing, tail, far legs, body, near legs, second head, near
    // wing, main head. The bob is added before the scaling, so it counts in canvas units and does
    // not shrink with s.
    cairo_save(cr);
    cairo_translate(cr, bx, by + p.bob);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, p.bodyDeg * M_PI / 180);
    const bool stocky = L.crest == "plates";
    const double bw = stocky ? 140 : 128, bh = 100, ww = 122, wh = 116;
    auto wing = [&](bool far) {
        // The far flag is captured by value because it is a parameter of the outer lambda and is
        // gone by the time the returned one runs. The references are to things that live as long
        // as this call.
        return [&, far](double w, double h) { dragonWing(cr, w, h, L, far); };
    };
    auto leg = [&](bool far) {
        return [&, far](double w, double h) { dragonLeg(cr, w, h, L, far); };
    };
    // The far wing shares the near wing's pivot and motion, but is 12 degrees further back and at
    // 0.92 of the size, which sets it apart behind the body.
    placed(cr, 20, -28, ww, wh, ww * 0.84, wh - 7, p.wingDeg - 12, 0.92, p.wingScale * 0.92,
           wing(true));
    // The pivot is near the right end of the tail's box, at half height, so the tail swings from
    // where it meets the body.
    placed(cr, -52, 10, 120, 62, 116, 31, p.tailDeg, 1, 1,
           [&](double w, double h) { dragonTail(cr, w, h, L); });
    placed(cr, 36, 26, 30, 44, 15, 6, p.legDeg, 1, 1, leg(true));
    placed(cr, -28, 30, 30, 44, 15, 6, p.legDeg, 1, 1, leg(true));
    placed(cr, 0, -10, bw, bh, bw / 2, bh / 2, 0, 1, 1,
           [&](double w, double h) { dragonBody(cr, w, h, L); });
    placed(cr, 26, 30, 32, 46, 16, 6, p.legDeg, 1, 1, leg(false));
    placed(cr, -40, 32, 32, 46, 16, 6, p.legDeg, 1, 1, leg(false));
    if (L.heads == 2)
        placed(cr, 30, -40, 96, 84, 17, 76, p.headDeg - 34, 0.9, 0.9,
               [&](double w, double h) { dragonHead(cr, w, h, L, p.eyes, true); });
    placed(cr, 4, -26, ww, wh, ww * 0.84, wh - 7, p.wingDeg, 1, p.wingScale, wing(false));
    placed(cr, 50, -8, 100, 86, 18, 78, p.headDeg, 1, 1,
           [&](double w, double h) { dragonHead(cr, w, h, L, p.eyes); });
    cairo_restore(cr);
}

}  // namespace

void racerRival(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const DragonLook look = dragonLook(dragonOf(job));
    const bool flying = job.draw.value("mode", std::string("idle")) == "flying";
    // The phase makes one full turn over the clip, and the pose depends on it through sines and
    // cosines, so the last frame leads back into the first.
    const double phase = 2 * M_PI * job.frame / std::max(1, job.frames);
    Pose p;
    if (flying) {  // strong flaps, legs tucked back, leaning into the race
        // The scale runs from 1 down to -0.4. Below zero the wing is mirrored under the shoulder,
        // which gives the bottom of a strong flap.
        p.wingScale = 0.3 + 0.7 * std::cos(phase);
        p.wingDeg = -22 * std::sin(phase) - 8;
        p.bob = 7 * std::sin(phase);
        p.bodyDeg = -4;
        p.headDeg = -3 + 3 * std::sin(phase);
        p.tailDeg = 10 * std::sin(phase + 1);
        p.legDeg = 40;
    } else {  // hovering with slow flaps and a blink
        // Here the scale stays between 0.44 and 1, so a hovering wing never folds past its
        // shoulder.
        p.wingScale = 0.72 + 0.28 * std::cos(phase);
        p.wingDeg = -10 * std::sin(phase);
        p.bob = 4 * std::sin(phase);
        p.headDeg = 4 * std::sin(phase);
        p.tailDeg = 6 * std::sin(phase);
        p.legDeg = 5 * std::sin(phase);
        // The blink lasts one frame, the last but one: frame 6 of 8.
        if (job.frame == job.frames - 2) p.eyes = "blink";
    }
    // The parts are laid out for a picture 300 wide, so a width of 150 halves them.
    const double s = W / 300;
    wholeDragon(cr, W * 0.44, H * 0.56, s, look, p);
}

void racerFace(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    const DragonLook look = dragonLook(dragonOf(job));
    const std::string eyes = job.draw.value("eyes", std::string("open"));
    if (job.draw.value("round", false)) {  // on a disc of its belly colour, clipped to it
        cairo_arc(cr, W / 2, H / 2, W / 2 - 2, 0, 2 * M_PI);
        setVerticalGradient(cr, 0, H, lighter(look.belly, 0.5), look.belly);
        cairo_fill(cr);
        // Filling used up the circle, so it is traced again for the clip. The clip stays in force
        // for the heads below.
        cairo_arc(cr, W / 2, H / 2, W / 2 - 2, 0, 2 * M_PI);
        cairo_clip(cr);
    }
    // The second head is painted first, higher and to the left, so the main one overlaps it. Both
    // are at 0.8 of the size, and this layout is the same with or without the disc.
    if (look.heads == 2) {
        cairo_save(cr);
        cairo_translate(cr, -W * 0.12, -H * 0.1);
        cairo_scale(cr, 0.8, 0.8);
        dragonHead(cr, W, H, look, eyes, true);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, W * 0.14, H * 0.18);
        cairo_scale(cr, 0.8, 0.8);
        dragonHead(cr, W, H, look, eyes);
        cairo_restore(cr);
        return;
    }
    const bool round = job.draw.value("round", false);
    cairo_save(cr);
    // Without the disc the head fills 0.02 to 0.98 of the picture each way, an even margin. On the
    // disc it is smaller and sits lower, from 0.1 H to 0.98 H.
    cairo_translate(cr, round ? -W * 0.02 : W * 0.02, round ? H * 0.1 : H * 0.02);
    cairo_scale(cr, round ? 0.88 : 0.96, round ? 0.88 : 0.96);
    dragonHead(cr, W, H, look, eyes);
    cairo_restore(cr);
}

}  // namespace assetgen::art
