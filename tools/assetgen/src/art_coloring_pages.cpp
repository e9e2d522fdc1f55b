// The six coloring pages, drawn as outlines a child fills in: a dragon on a hill, a castle,
// a sheep meadow, a boat at sea, a crystal cave and a village. Shapes go back to front.
#include "tools/assetgen/src/art_coloring_pages.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::coloring {
namespace {

// Composes a numbered page by handing shapes to a Page as regions, lines and ink. drawPage makes
// the page and runs one scene function; each scene lays down the sky first, then works from the
// far ground to the near figures. Helpers such as tree, sheep and house place a whole figure from
// an anchor point and a size. Coordinates are page units with y growing downwards, and since call
// order is depth, moving a call changes what overlaps what.
constexpr double kW = 1366, kH = 768;

// Gives a door shape as SVG path data, where h is the full height including the half circle of
// radius w / 2, so h should be at least w / 2. For example arch(663, 300, 40, 60) becomes M663,360
// V320 A20 20 0 0 1 703,320 V360 Z.
Path arch(double x, double y, double w, double h) {
    const double r = w / 2;
    Path p;
    // The path is only text, so its bounds are recorded by hand from two opposite corners. Keep
    // them in step with the path below.
    p.box.add(x, y);
    p.box.add(x + w, y + h);
    // Coordinates are rounded to whole units, so an arch can differ from its box by up to half a
    // unit.
    auto n = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
    p.d = "M" + n(x) + "," + n(y + h) + " V" + n(y + r) + " A" + n(r) + " " + n(r) + " 0 0 1 " +
          n(x + w) + "," + n(y + r) + " V" + n(y + h) + " Z";
    return p;
}

// Covers x 8 to 1358 and y 8 to 760. The scenes use the same limits for hills and waves, so
// changing this inset means changing them too.
void sky(Page& page) {
    page.region(rect(8, 8, kW - 16, kH - 16, 18));
}

// Ten rays, 36 degrees apart, run from r + 14 to r + 40, so a gap stays between them and the disc.
// With r 62 the sun needs 102 units around its centre.
void sun(Page& page, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        double a = 2 * 3.14159265358979 * i / 10;
        page.line(curve({{cx + (r + 14) * std::cos(a), cy + (r + 14) * std::sin(a)},
                         {cx + (r + 40) * std::cos(a), cy + (r + 40) * std::sin(a)}}),
                  5);
    }
    page.region(circle(cx, cy, r));
    page.line(
        curve({{cx - r * 0.45, cy + r * 0.2}, {cx, cy + r * 0.5}, {cx + r * 0.45, cy + r * 0.2}}));
    page.ink(circle(cx - r * 0.35, cy - r * 0.2, 6));
    page.ink(circle(cx + r * 0.35, cy - r * 0.2, 6));
}

void flower(Page& page, double x, double y, double r) {
    // The stem would be 3.2 r long but stops at 756, just above the sky's lower edge at 760. A
    // flower at y 700 with r 30 would reach 796 and is cut there. The bloom is added afterwards,
    // over the top of the stem.
    const double stemEnd = std::min(y + r * 3.2, kH - 12);
    page.line(curve({{x, y}, {x + 4, (y + stemEnd) / 2}, {x - 2, stemEnd}}), 4);
    page.region(petals(x, y, r, 6));
    page.region(circle(x, y, r * 0.42));
}

// The trunk begins 1.5 sizes above the ground and ends 0.1 below it, so it does not float on a
// sloping hill. For ground 560 and size 110 it spans 395 to 571, and the crown, centred at 367.5,
// is laid over its top.
void tree(Page& page, double x, double ground, double size) {
    page.region(rect(x - size * 0.2, ground - size * 1.5, size * 0.4, size * 1.6, 8));
    page.region(cloud(x, ground - size * 1.75, size * 0.85, size * 0.7, 11));
}

// Page 1: a friendly dragon sitting on a flowery hill under the sun.
void dragonOnAHill(Page& page) {
    sky(page);
    sun(page, 1130, 135, 62);
    page.region(cloud(330, 120, 100, 42, 10));
    page.region(cloud(820, 95, 75, 30, 8));
    page.region(
        hill({{8, 520}, {300, 440}, {600, 490}, {900, 420}, {1200, 470}, {1358, 450}}, 760));
    // Placed between the two hills, so the nearer hill can cover anything that reaches below its
    // crest.
    tree(page, 250, 560, 110);
    page.region(hill({{8, 650}, {400, 575}, {700, 560}, {1000, 590}, {1358, 630}}, 760));
    flower(page, 330, 660, 40);
    flower(page, 1090, 655, 36);
    flower(page, 1220, 700, 30);
    // The dragon.
    page.region(blob(
        {{830, 520}, {940, 505}, {1010, 440}, {1035, 380}, {1030, 450}, {975, 540}, {860, 575}}));
    page.region(polygon({{1015, 395}, {1062, 330}, {1050, 410}}));
    page.region(
        blob({{660, 420}, {630, 320}, {650, 250}, {700, 230}, {705, 290}, {740, 300}, {720, 400}}));
    // The three back plates are 54 wide in steps of 55, and each tip is 10 higher than the one
    // before: 338, 328, 318. They come before the body, which overlaps them where they meet.
    for (int i = 0; i < 3; ++i) {
        double x = 615 + i * 55;
        page.region(polygon({{x, 412 - i * 8}, {x + 27, 338 - i * 10}, {x + 54, 405 - i * 10}}));
    }
    // The legs go in before the body, which hides their upper ends; the feet show down to 622.
    page.region(rect(610, 540, 62, 82, 24));
    page.region(rect(780, 540, 62, 82, 24));
    page.region(ellipse(725, 485, 145, 98));
    page.region(ellipse(700, 515, 88, 58));
    page.line(curve({{630, 500}, {700, 492}, {770, 500}}));
    page.line(curve({{640, 530}, {700, 524}, {765, 532}}));
    // The horns stand behind the head: their bases at about 300 lie below its top edge at 288 and
    // are covered by it.
    page.region(polygon({{530, 310}, {515, 240}, {565, 295}}));
    page.region(polygon({{585, 300}, {600, 232}, {620, 300}}));
    page.region(circle(565, 360, 72));
    page.region(ellipse(495, 392, 55, 38));
    page.ink(circle(475, 380, 5));
    page.ink(circle(500, 378, 5));
    page.line(curve({{470, 408}, {500, 418}, {530, 410}}));
    page.region(circle(580, 338, 20));
    page.ink(circle(585, 340, 9));
    // The wing comes last so that it lies over the body.
    page.region(
        blob({{740, 430}, {800, 300}, {870, 255}, {915, 300}, {870, 330}, {905, 370}, {840, 400}}));
}

// Page 2: a castle with towers, flags and a drawbridge path.
void castle(Page& page) {
    sky(page);
    sun(page, 230, 130, 58);
    page.region(cloud(560, 110, 85, 34, 9));
    page.region(cloud(1120, 150, 95, 38, 10));
    page.region(hill({{8, 610}, {400, 580}, {683, 570}, {1000, 580}, {1358, 610}}, 760));
    // The path starts at 620, and the wall drawn later reaches down to 622, so no gap shows at the
    // gate.
    page.region(polygon({{640, 620}, {726, 620}, {800, 760}, {566, 760}}));
    // Both towers lie 213 from x 683, the middle of the page; keep the distances equal if they
    // move. The pole ends at 190, below the roof's tip at 175, so the roof must follow it to hide
    // its foot.
    for (double x : {470.0, 896.0}) {
        page.line(curve({{x, 190}, {x, 120}}), 4);
        page.region(polygon({{x, 122}, {x + 48, 138}, {x, 156}}));
        page.region(polygon({{x - 80, 300}, {x, 175}, {x + 80, 300}}));
        page.region(rect(x - 62, 300, 124, 322, 4));
        page.region(arch(x - 20, 360, 40, 62));
    }
    page.line(curve({{683, 200}, {683, 125}}), 4);
    page.region(polygon({{683, 127}, {735, 142}, {683, 160}}));
    page.region(polygon({{590, 270}, {683, 185}, {776, 270}}));
    // The middle tower ends at 410, behind the wall, whose notches go down to 400.
    page.region(rect(605, 270, 156, 140, 4));
    page.region(arch(663, 300, 40, 60));
    std::vector<Pt> wall = {{534, 622}, {534, 400}};
    // Each pass adds a raised block 25 wide at 370 and a notch 25 wide at 400. The first adds
    // (534,370), (559,370), (559,400) and (584,400); six passes of 50 cover 534 to 834.
    for (int i = 0; i < 6; ++i) {
        double x = 534 + i * 50;
        wall.push_back({x, 370});
        wall.push_back({x + 25, 370});
        wall.push_back({x + 25, 400});
        wall.push_back({x + 50, 400});
    }
    wall.push_back({834, 370});
    wall.push_back({834, 622});
    page.region(polygon(wall));
    page.region(arch(628, 490, 110, 132));
    page.line(curve({{683, 490}, {683, 622}}));
    page.region(arch(560, 440, 36, 52));
    page.region(arch(772, 440, 36, 52));
    page.region(cloud(330, 620, 90, 45, 9));
    page.region(cloud(1040, 625, 95, 45, 9));
}

// The centre of the wool is the anchor. Facing mirrors only the head, ear, eye and mouth through
// dir; legs and wool stay where they are. All lengths grow with s, but the mouth line stays 3
// wide. The feet end 85 s below the centre, which is 685 for the sheep at 600.
void sheep(Page& page, double cx, double cy, double s, bool facingLeft) {
    const double dir = facingLeft ? -1 : 1;
    page.region(rect(cx - 45 * s, cy + 25 * s, 22 * s, 60 * s, 9 * s));
    page.region(rect(cx + 25 * s, cy + 25 * s, 22 * s, 60 * s, 9 * s));
    page.region(cloud(cx, cy, 80 * s, 50 * s, 12));
    page.region(ellipse(cx + dir * 90 * s, cy - 18 * s, 34 * s, 28 * s));
    page.region(ellipse(cx + dir * 72 * s, cy - 44 * s, 18 * s, 9 * s));
    page.ink(circle(cx + dir * 100 * s, cy - 24 * s, 5 * s));
    page.line(curve({{cx + dir * 92 * s, cy - 2 * s},
                     {cx + dir * 104 * s, cy + 2 * s},
                     {cx + dir * 114 * s, cy - 4 * s}}),
              3);
}

// Page 3: sheep in a meadow behind a wooden fence.
void sheepMeadow(Page& page) {
    sky(page);
    sun(page, 1150, 120, 55);
    page.region(cloud(300, 110, 90, 36, 9));
    page.region(cloud(700, 140, 70, 28, 8));
    page.region(hill({{8, 420}, {350, 360}, {700, 400}, {1050, 350}, {1358, 400}}, 760));
    tree(page, 1265, 470, 90);
    page.region(hill({{8, 520}, {500, 480}, {900, 500}, {1358, 470}}, 760));
    // Posts stand at 175 to 1135 in steps of 240. The rails come after them and run past the outer
    // posts on both sides.
    for (int i = 0; i < 5; ++i) page.region(rect(175 + i * 240, 430, 34, 150, 6));
    page.region(rect(150, 460, 1066, 24, 6));
    page.region(rect(150, 525, 1066, 24, 6));
    // The sheep follow the fence and so stand in front of it; the one lowest on the page comes
    // last.
    sheep(page, 420, 600, 1.0, false);
    sheep(page, 900, 590, 1.1, true);
    sheep(page, 660, 680, 0.8, false);
    flower(page, 240, 670, 34);
    flower(page, 1140, 680, 36);
}

void fish(Page& page, double cx, double cy, double s, bool left) {
    // d points to the head, and the tail goes the other way. The tail's tip at 40 s lies inside
    // the body, which is 50 s long on each side, so the body hides the joint. For s 0.9 at x 300,
    // facing right, the fish spans 232.5 to 345.
    const double d = left ? -1 : 1;
    page.region(polygon(
        {{cx - d * 40 * s, cy}, {cx - d * 75 * s, cy - 28 * s}, {cx - d * 75 * s, cy + 28 * s}}));
    page.region(ellipse(cx, cy, 50 * s, 28 * s));
    page.ink(circle(cx + d * 28 * s, cy - 6 * s, 5 * s));
    page.line(
        curve({{cx - d * 5 * s, cy - 24 * s}, {cx + d * 8 * s, cy}, {cx - d * 5 * s, cy + 24 * s}}),
        3);
}

// Page 4: a sailing boat on the waves, an island with a palm tree.
void seaWithBoat(Page& page) {
    sky(page);
    sun(page, 240, 130, 60);
    page.region(cloud(640, 105, 90, 34, 9));
    page.region(cloud(1050, 150, 80, 30, 8));
    page.line(curve({{820, 220}, {840, 205}, {860, 220}}), 4);
    page.line(curve({{860, 220}, {880, 205}, {900, 220}}), 4);
    page.line(curve({{930, 260}, {945, 248}, {960, 260}}), 4);
    page.line(curve({{960, 260}, {975, 248}, {990, 260}}), 4);
    // The island runs down to 520 so that the wave band at 470 can cover its foot. The boat goes
    // over that band, and the later bands at 560 and 680 go over what is already there.
    page.region(hill({{980, 470}, {1080, 410}, {1200, 400}, {1358, 440}}, 520));
    page.region(
        blob({{1135, 420}, {1150, 330}, {1170, 250}, {1190, 255}, {1170, 335}, {1158, 420}}));
    // All four leaves start at (1180,255), the head of the trunk; move them together with it.
    page.region(blob({{1180, 255}, {1120, 215}, {1050, 235}, {1020, 290}, {1090, 262}}));
    page.region(blob({{1180, 255}, {1250, 210}, {1320, 225}, {1345, 285}, {1265, 260}}));
    page.region(blob({{1180, 255}, {1140, 190}, {1090, 160}, {1120, 140}, {1185, 190}}));
    page.region(blob({{1180, 255}, {1220, 180}, {1285, 150}, {1300, 175}, {1235, 215}}));
    page.region(waveBand(8, 1358, 470, 12, 6, 760));
    page.region(polygon({{690, 170}, {690, 430}, {480, 430}}));
    page.region(polygon({{715, 210}, {715, 430}, {850, 430}}));
    // The mast follows the sails and ends at 450, exactly on the hull's upper edge.
    page.region(rect(690, 150, 22, 300, 6));
    page.region(polygon({{712, 150}, {770, 168}, {712, 186}}));
    page.region(polygon({{420, 450}, {960, 450}, {880, 560}, {500, 560}}));
    page.region(polygon({{455, 480}, {935, 480}, {915, 508}, {478, 508}}));
    page.region(circle(560, 532, 13));
    page.region(circle(820, 532, 13));
    page.region(waveBand(8, 1358, 560, 14, 7, 760, 1.2));
    fish(page, 300, 640, 0.9, false);
    page.region(waveBand(8, 1358, 680, 12, 8, 760, 2.4));
    fish(page, 1000, 625, 1.0, true);
}

// Two facets share the middle edge. Lean shifts that edge and the shoulders but not the outer base
// corners. crystal(430, 620, 70, 170, -8) has its tip at (422,450), shoulders at 387 and 457, and
// outer corners at 395 and 465.
void crystal(Page& page, double x, double base, double w, double h, double lean) {
    const double top = base - h;
    page.region(polygon({{x - w / 2, base},
                         {x - w / 2 + lean, top + w * 0.5},
                         {x + lean, top},
                         {x + lean, base + 6}}));
    page.region(polygon({{x + lean, top},
                         {x + w / 2 + lean, top + w * 0.5},
                         {x + w / 2, base},
                         {x + lean, base + 6}}));
}

// Measures everything from the ground point in multiples of s: the cap tops out at 110 s, and the
// stem sinks 2 s into the ground.
void mushroom(Page& page, double x, double ground, double s) {
    page.region(rect(x - 14 * s, ground - 60 * s, 28 * s, 62 * s, 10 * s));
    page.region(blob({{x - 55 * s, ground - 55 * s},
                      {x - 40 * s, ground - 95 * s},
                      {x, ground - 110 * s},
                      {x + 40 * s, ground - 95 * s},
                      {x + 55 * s, ground - 55 * s},
                      {x, ground - 62 * s}}));
    page.region(circle(x - 18 * s, ground - 85 * s, 9 * s));
    page.region(circle(x + 20 * s, ground - 80 * s, 8 * s));
}

// Page 5: a cave full of glowing crystals, with a bat and mushrooms.
void crystalCave(Page& page) {
    sky(page);
    const double cx = 683, cy = 570, r = 440;
    // The opening spans x 243 to 1123 and y 130 to 760, so it ends on the sky's lower edge.
    page.region(arch(cx - r, cy - r, 2 * r, 190 + r));
    // Gives the height of the arch's curve at x, and works only from 243 to 1123; outside, the
    // root of a negative number gives NaN. The roof spikes below stay between 360 and 984.
    auto roof = [&](double x) { return cy - std::sqrt(r * r - (x - cx) * (x - cx)); };
    for (int i = 0; i < 5; ++i) {
        double x0 = 360 + i * 140 + (i % 2) * 30, x1 = x0 + 64;
        // Four points follow the curve 3 units above it, so no gap opens at the roof. The tip
        // hangs 100, 130 or 160 below it: for i 0 the roof at 392 is about 240 and the tip about
        // 340.
        page.region(polygon({{x0, roof(x0) - 3},
                             {x0 + 21, roof(x0 + 21) - 3},
                             {x0 + 43, roof(x0 + 43) - 3},
                             {x1, roof(x1) - 3},
                             {x0 + 32, roof(x0 + 32) + 100 + (i % 3) * 30}}));
    }
    page.region(hill({{8, 600}, {300, 570}, {683, 590}, {1050, 565}, {1358, 600}}, 760));
    crystal(page, 430, 620, 70, 170, -8);
    crystal(page, 520, 640, 56, 120, 10);
    crystal(page, 880, 615, 80, 200, 6);
    crystal(page, 975, 640, 50, 110, -10);
    crystal(page, 683, 600, 64, 140, 0);
    mushroom(page, 250, 690, 1.0);
    mushroom(page, 1150, 700, 0.9);
    page.region(ellipse(683, 700, 140, 30));
    // A bat hanging about under the roof.
    page.region(blob({{683, 260}, {620, 230}, {570, 250}, {600, 275}, {640, 290}}));
    page.region(blob({{683, 260}, {746, 230}, {796, 250}, {766, 275}, {726, 290}}));
    page.region(ellipse(683, 270, 28, 36));
    page.region(polygon({{664, 242}, {668, 218}, {680, 238}}));
    page.region(polygon({{686, 238}, {698, 218}, {702, 242}}));
    page.ink(circle(673, 260, 4));
    page.ink(circle(693, 260, 4));
    page.line(curve({{674, 280}, {683, 286}, {692, 280}}), 3);
    page.region(star(250, 330, 30, 13, 5));
    page.region(star(1110, 300, 26, 11, 5, 0.3));
}

// x is the left wall and ground its foot. The roof overhangs 18 on each side and rises 0.55 w. For
// house(300, 560, 180, 150, true) the wall starts at 410, the peak is at 311 and the chimney top
// at 329. The chimney comes first so that the roof hides its foot.
void house(Page& page, double x, double ground, double w, double h, bool chimney) {
    if (chimney) page.region(rect(x + w * 0.62, ground - h - w * 0.45, w * 0.14, w * 0.4, 3));
    page.region(polygon(
        {{x - 18, ground - h}, {x + w / 2, ground - h - w * 0.55}, {x + w + 18, ground - h}}));
    page.region(rect(x, ground - h, w, h, 3));
    page.region(arch(x + w * 0.38, ground - h * 0.55, w * 0.24, h * 0.55));
    page.region(rect(x + w * 0.1, ground - h * 0.78, w * 0.2, w * 0.2, 3));
    page.region(rect(x + w * 0.7, ground - h * 0.78, w * 0.2, w * 0.2, 3));
}

// Page 6: a village of little houses along a winding path.
void village(Page& page) {
    sky(page);
    sun(page, 1170, 120, 55);
    page.region(cloud(330, 110, 90, 36, 9));
    page.region(cloud(760, 90, 70, 28, 8));
    page.region(hill({{8, 430}, {300, 360}, {600, 400}, {900, 340}, {1358, 410}}, 760));
    page.region(hill({{8, 520}, {683, 490}, {1358, 520}}, 760));
    // The path is laid on the near hill before the houses, so a house that touches it stands in
    // front.
    page.region(polygon({{590, 760},
                         {640, 650},
                         {700, 580},
                         {760, 540},
                         {800, 540},
                         {790, 580},
                         {750, 650},
                         {770, 760}}));
    house(page, 300, 560, 180, 150, true);
    house(page, 880, 545, 160, 135, false);
    house(page, 560, 520, 120, 100, false);
    tree(page, 200, 640, 80);
    tree(page, 1160, 650, 85);
    page.region(rect(960, 640, 110, 60, 8));
    page.region(polygon({{945, 600}, {1015, 560}, {1085, 600}}));
    // The two posts join the small roof's lower edge at 600 to the box's top at 640.
    page.line(curve({{970, 600}, {970, 640}}), 4);
    page.line(curve({{1060, 600}, {1060, 640}}), 4);
    flower(page, 440, 670, 30);
}

}  // namespace

// Accepts 1 to 6; any other number throws a runtime_error that names it, so no blank page is
// returned.
Page drawPage(int number) {
    Page page(static_cast<int>(kW), static_cast<int>(kH));
    switch (number) {
        case 1:
            dragonOnAHill(page);
            break;
        case 2:
            castle(page);
            break;
        case 3:
            sheepMeadow(page);
            break;
        case 4:
            seaWithBoat(page);
            break;
        case 5:
            crystalCave(page);
            break;
        case 6:
            village(page);
            break;
        default:
            throw std::runtime_error("no coloring page " + std::to_string(number));
    }
    return page;
}

}  // namespace assetgen::coloring
