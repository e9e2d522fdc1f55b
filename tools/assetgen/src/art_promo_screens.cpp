// The age gate's dialog, the parents' page and the promotion screen's pictures. Layout numbers
// are the hot spots' and areas' rectangles, so the drawn buttons sit under the invisible ones.
#include <cmath>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_promo.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/icons.h"

namespace assetgen::art {
namespace {

// Paints the flat artwork behind several promotion pages onto a cairo canvas. A painter takes its
// rectangles from the job's JSON, turns them into boxes and hands them to shared button, badge and
// logo helpers, so pictures and layout move together. Cairo lays later shapes over earlier ones,
// so backdrops come first, then panels and buttons, then icons and captions. A few positions are
// plain numbers in the code and have to be changed by hand when the layout moves.
struct Box {
    double x, y, w, h;
};

// Expects an array of x, y, width and height in that order. The checked at() throws when an entry
// is missing, so a broken layout stops the job instead of painting at a wrong place; entries after
// the fourth are ignored.
Box boxFrom(const nlohmann::json& a) {
    return {a.at(0).get<double>(), a.at(1).get<double>(), a.at(2).get<double>(),
            a.at(3).get<double>()};
}

// A chunky rounded button with a lighter top and a dark outline.
void bubbleButton(cairo_t* cr, Box b, Rgba c, double radius) {
    // The shadow runs down to the box's bottom edge while the face stops 6 short of it, and that
    // strip gives the button its depth. In a box 100 tall the face covers 2 to 94 and the shadow
    // ends at 100.
    roundedRect(cr, b.x + 3, b.y + 6, b.w - 6, b.h - 6, radius);
    setColour(cr, {0.1, 0.05, 0.2, 0.25});
    cairo_fill(cr);
    roundedRect(cr, b.x + 2, b.y + 2, b.w - 6, b.h - 8, radius);
    fillAndOutline(cr, b.y, b.y + b.h, lighter(c, 0.25), darker(c, 0.1), darker(c, 0.5), 4);
    // The gloss covers about the top third of the face, which is 8 shorter than the box: a box 108
    // tall gets a strip 32 high.
    roundedRect(cr, b.x + 12, b.y + 8, b.w - 30, (b.h - 8) * 0.32, radius * 0.6);
    setColour(cr, {1, 1, 1, 0.28});
    cairo_fill(cr);
}

void closeBadge(cairo_t* cr, Box b) {
    // The shorter side sets the radius, so the badge stays round in an oblong box. Taking 3 off
    // leaves room for the shadow, which sits 2 lower: in a 60 by 60 box the radius is 27 and the
    // shadow ends 1 inside the edge.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) / 2 - 3;
    // Drops any leftover current point; cairo_arc would otherwise join it to the circle with a
    // straight line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    setColour(cr, {0.1, 0.05, 0.2, 0.25});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(cr, cy - r, cy + r, colour("#ff7a7a"), colour("cherry"),
                   darker(colour("cherry"), 0.5), 3);
    drawIcon(cr, "close", cx, cy, r * 1.1, colour("white"), darker(colour("cherry"), 0.5));
}

// With the default arguments the outline is transparent and has no width, which gives plain filled
// text. Style fields not set here keep the defaults of TextStyle.
TextStyle words(double size, Rgba fill, Rgba outline = {0, 0, 0, 0}, double width = 0) {
    TextStyle t;
    t.size = size;
    t.fill = fill;
    t.outline = outline;
    t.outlineWidth = width;
    return t;
}

// A little sun-and-hills badge, the invented maker's logo.
void makerLogo(cairo_t* cr, double cx, double cy, double h) {
    // The sun sits left of the name's box (which reaches cx - 1.1 h), never under the name.
    const double sunX = cx - h * 1.42;
    // The halo is painted before the disc and the name, so both stay crisp on top of it. The disc
    // ends at cx - 1.16 h, just short of the name's box: for h = 56 that is about 65 left of cx
    // against 62.
    glow(cr, sunX, cy - h * 0.05, h * 0.45, {1, 0.85, 0.3, 0.6});
    cairo_new_path(cr);
    cairo_arc(cr, sunX, cy - h * 0.05, h * 0.26, 0, 2 * M_PI);
    fillAndOutline(cr, cy - h * 0.3, cy + h * 0.2, colour("sun"), colour("gold"),
                   darker(colour("gold"), 0.5), 2);
    TextStyle t = words(h * 0.62, colour("white"), colour("plum"), 3);
    drawTextCentred(cr, "Quillane Studio", cx + h * 0.5, cy, h * 3.2, h * 0.9, t);
}

}  // namespace

// The layout must give "field", "close" and "ok", or at() throws; the two texts fall back to the
// English defaults.
void promoCaptcha(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    panelBody(cr, 6, 10, W - 22, H - 26, colour("grape"), colour("#fffaf0"), colour("#ffe8c2"));
    drawTextCentred(cr, p.value("title", std::string("For grown-ups")), W / 2 - 10, 60, W * 0.6, 50,
                    words(36, colour("plum")));
    drawTextCentred(cr, p.value("question", std::string("Please type the year you were born:")),
                    W / 2 - 10, 112, W * 0.8, 36, words(24, colour("ink")));
    Box field = boxFrom(p.at("field"));
    // The frame is drawn 8 larger on every side than the field's own rectangle, so a rim shows
    // around it: a 200 by 60 field gets a 216 by 76 frame.
    roundedRect(cr, field.x - 8, field.y - 8, field.w + 16, field.h + 16, 18);
    fillAndOutline(cr, field.y, field.y + field.h, colour("#b39ddb"), colour("#7e57c2"),
                   colour("plum"), 3);
    closeBadge(cr, boxFrom(p.at("close")));
    Box ok = boxFrom(p.at("ok"));
    bubbleButton(cr, ok, colour("grass"), 26);
    // Two up from the box's middle is the middle of the button's face, since bubbleButton keeps
    // the bottom strip for the shadow. For a box 80 tall the face covers 2 to 74, with its centre
    // at 38.
    drawTextCentred(cr, "OK", ok.x + ok.w / 2, ok.y + ok.h / 2 - 2, ok.w * 0.7, ok.h * 0.6,
                    words(40, colour("white"), darker(colour("grass"), 0.5), 3));
}

// Paints back to front. A missing rectangle throws part-way through, so every key looked up with
// at() here has to be in the layout.
void promoParentsPage(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    setVerticalGradient(cr, 0, H, colour("#e3f2fd"), colour("#fff3e0"));
    cairo_paint(cr);
    // The remainders spread the clouds over three rows and two sizes without a table: cloud 4
    // lands at x 920, y 580 with size 70.
    for (int i = 0; i < 7; ++i) {
        setColour(cr, {1, 1, 1, 0.7});
        cloud(cr, 80 + i * 210.0, 300 + (i % 3) * 280.0, 70 + (i % 2) * 30.0);
        cairo_fill(cr);
    }
    // Banner with the maker's logo.
    Box banner = boxFrom(p.at("banner"));
    bubbleButton(cr, banner, colour("plum"), 40);
    makerLogo(cr, banner.x + banner.w / 2 + 20, banner.y + banner.h / 2, banner.h * 0.55);
    closeBadge(cr, boxFrom(p.at("close")));
    // Newsletter.
    Box sub = boxFrom(p.at("subscribe"));
    bubbleButton(cr, sub, colour("tangerine"), 36);
    drawIcon(cr, "heart", sub.x + 110, sub.y + sub.h / 2, 120, colour("berry"), colour("plum"));
    // The caption area runs from 190 right of the button's left edge to 70 before its right edge,
    // which keeps it clear of the heart centred at 110. The smaller line below uses the same span.
    drawTextCentred(cr, "Join our newsletter", sub.x + sub.w / 2 + 60, sub.y + sub.h * 0.38,
                    sub.w - 260, 70, words(48, colour("white"), colour("plum"), 4));
    drawTextCentred(cr, "News, free activities and new apps for your family",
                    sub.x + sub.w / 2 + 60, sub.y + sub.h * 0.7, sub.w - 260, 40,
                    words(24, colour("white")));
    // The four big tiles.
    struct Tile {
        const char* key;
        const char* text;
        const char* icon;
        // A name for colour(), which takes palette names as well as "#" hex strings.
        const char* colour;
        bool iconRoom;  // leaves the featured app's icon place free
    };
    const Tile tiles[] = {
        {"moreapps", "More apps from us", "apps", "deepsky", true},
        {"rate", "Rate this app", "star", "gold", false},
        {"help", "Help and credits", "question", "ocean", false},
        {"activities", "Printable activities", "crayon", "berry", false},
    };
    for (const Tile& t : tiles) {
        Box b = boxFrom(p.at(t.key));
        bubbleButton(cr, b, colour(t.colour), 32);
        // Where the caption's area begins, past the icon. The caption is centred in what remains:
        // on a tile 500 wide with its own icon, 370 remain, the centre is 315 from the left edge
        // and the text may take 322, leaving 24 at both ends.
        const double textX = t.iconRoom ? b.x + 160 : b.x + 130;
        if (t.iconRoom) {
            // This plate has fixed canvas coordinates, unlike the tile under it. Moving the
            // "moreapps" rectangle in the layout means changing these numbers too.
            roundedRect(cr, 221, 429, 108, 108, 22);
            setColour(cr, {1, 1, 1, 0.35});
            cairo_fill(cr);
        } else {
            drawIcon(cr, t.icon, b.x + 70, b.y + b.h / 2, 90, colour("white"),
                     darker(colour(t.colour), 0.5));
        }
        // A margin of 24 keeps the longest captions off the tile's rounded outline.
        drawTextCentred(cr, t.text, textX + (b.w - (textX - b.x)) / 2, b.y + b.h / 2,
                        b.w - (textX - b.x) - 48, b.h * 0.6,
                        words(38, colour("white"), darker(colour(t.colour), 0.55), 3));
    }
    // Social links: round badges with a letter each.
    const std::pair<const char*, const char*> social[] = {{"twitter", "t"},
                                                          {"facebook", "f"},
                                                          {"pinterest", "p"},
                                                          {"linkedin", "in"},
                                                          {"instagram", "ig"}};
    // Runs parallel to the social list and is indexed by the counter below, so both need the same
    // length and order. A link added without a tint would read past the end of this array.
    const char* tints[] = {"sky", "deepsky", "cherry", "night", "berry"};
    int i = 0;
    drawTextCentred(cr, "Follow us", 380, 918, 300, 50, words(36, colour("plum")));
    for (const auto& [key, letter] : social) {
        Box b = boxFrom(p.at(key));
        const Rgba c = colour(tints[i++]);
        cairo_new_path(cr);
        // The radius comes from the width alone, so these rectangles should be square: 64 by 64
        // gives a radius of 30.
        cairo_arc(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 2, 0, 2 * M_PI);
        fillAndOutline(cr, b.y, b.y + b.h, lighter(c, 0.2), c, darker(c, 0.5), 3);
        drawTextCentred(cr, letter, b.x + b.w / 2, b.y + b.h / 2, b.w * 0.6, b.h * 0.6,
                        words(34, colour("white")));
    }
    Box privacy = boxFrom(p.at("privacy"));
    roundedRect(cr, privacy.x, privacy.y, privacy.w, privacy.h, 20);
    fillAndOutline(cr, privacy.y, privacy.y + privacy.h, colour("white"), colour("cream"),
                   colour("plum"), 2);
    drawTextCentred(cr, "Our privacy promise", privacy.x + privacy.w / 2, privacy.y + privacy.h / 2,
                    privacy.w - 30, privacy.h - 20, words(30, colour("plum")));
    Box footer = boxFrom(p.at("footer"));
    // The logo's height is fixed at 56 here, where the banner derives it from its own rectangle;
    // the footer rectangle just sets the position.
    makerLogo(cr, footer.x + footer.w / 2 + 30, footer.y + footer.h / 2, 56);
    drawTextCentred(cr, "For parents", W / 2 + 200, 1110, 500, 60, words(44, colour("grape")));
    (void)H;
}

void promoHeader(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    // Starting 30 above the canvas with a corner radius of 30 pushes the top corners out of sight,
    // so the header looks attached to the screen's top edge. With H = 100 the shape spans -30 to
    // 96 and shows rounded corners at the bottom.
    roundedRect(cr, 2, -30, W - 4, H + 26, 30);
    fillAndOutline(cr, 0, H, colour("#fffaf0"), colour("#ffe0b2"), colour("plum"), 4);
    Box logo = boxFrom(p.at("logo"));
    bubbleButton(cr, logo, colour("plum"), 26);
    makerLogo(cr, logo.x + logo.w / 2 + 4, logo.y + logo.h / 2, logo.h * 0.62);
    closeBadge(cr, boxFrom(p.at("close")));
}

void promoBackground(Canvas& canvas, const PaintJob&) {
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height();
    setVerticalGradient(cr, 0, H, colour("#b3e5fc"), colour("#e1f5fe"));
    cairo_paint(cr);
    for (int i = 0; i < 9; ++i) {
        setColour(cr, {1, 1, 1, 0.75});
        cloud(cr, 60 + i * 160.0, 90 + (i % 3) * 210.0, 60 + (i % 2) * 24.0);
        cairo_fill(cr);
    }
    // The hill starts in the bottom left corner, rises along one curve to 110 above the right
    // corner and closes along the bottom edge. The highest control point is at H - 120, so the
    // gradient below covers the whole slope.
    cairo_move_to(cr, 0, H);
    cairo_curve_to(cr, W * 0.3, H - 120, W * 0.6, H - 40, W, H - 110);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    fillAndOutline(cr, H - 120, H, colour("lime"), colour("grass"), darker(colour("grass"), 0.4),
                   3);
}

// The layout must give "icon"; the colour falls back to "deepsky" and an absent "featured" means
// no stars.
void promoTile(Canvas& canvas, const PaintJob& job) {
    cairo_t* cr = canvas.cr();
    const auto& p = job.draw;
    const double W = canvas.width(), H = canvas.height();
    const Rgba c = colourOr(p, "colour", "deepsky");
    bubbleButton(cr, {4, 4, W - 8, H - 8}, c, 30);
    Box icon = boxFrom(p.at("icon"));
    roundedRect(cr, icon.x - 8, icon.y - 8, icon.w + 16, icon.h + 16, 22);
    setColour(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
    if (p.value("featured", false)) {
        // The title's box starts at y 44 and reaches x 975, so the stars stay in the strip
        // above it.
        for (int i = 0; i < 5; ++i) {
            // Stars run leftwards from the right edge, alternating between y 22 and 26. With an
            // outer radius of 13 they reach from 9 to 39, which is also the gradient's range and
            // ends above the title's box at 44.
            starPath(cr, W - 60 - i * 40.0, 22 + (i % 2) * 4.0, 13, 6, 5, 0.3 * i);
            fillAndOutline(cr, 9, 39, colour("sun"), colour("gold"), darker(colour("gold"), 0.5),
                           2);
        }
    }
}

}  // namespace assetgen::art
