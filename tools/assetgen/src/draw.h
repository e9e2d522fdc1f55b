#pragma once
#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb", "#rrggbbaa" or a palette name ("sky", "sun", "grass", "berry", "grape", "tangerine",
// "ocean", "cherry", "mint", "cream", "ink", "white", "gold", ...). Unknown names throw.
Rgba colour(std::string_view text);
Rgba colourOr(const nlohmann::json& params, const char* key, std::string_view fallback);
Rgba mix(Rgba a, Rgba b, double t);
inline Rgba lighter(Rgba c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
inline Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
inline Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}
void setColour(cairo_t* cr, Rgba c);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// A vertical linear gradient from `top` (at y0) to `bottom` (at y1) as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
// Fills the current path with a vertical gradient and strokes it with an outline; keeps nothing.
void fillAndOutline(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, Rgba outline,
                    double width);
// A soft round glow (radial gradient) of colour c.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgba c);

// Fonts. Each role (the application's family names: VagRounded, Dancing_Superserif, Kinghorn,
// Corbel) maps to a face registered from a font file before any text is drawn.
void registerFont(const std::string& role, const std::string& face, const std::string& path);
bool fontRegistered(const std::string& role);

struct TextStyle {
    std::string font = "VagRounded";
    double size = 32;  // pixels
    Rgba fill{1, 1, 1, 1};
    Rgba fill2{-1, 0, 0, 0};  // bottom of a vertical gradient when r >= 0
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;  // pixels on each side
    Rgba shadow{0, 0, 0, 0};
    double shadowOffset = 0;
    double lineSpacing = 1.0;
};

// Draws one line (or several, split at '\n') centred on (cx, cy), shrunk to fit maxWidth x
// maxHeight. Returns the size used.
double drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                       double maxHeight, const TextStyle& style);
// Draws wrapped text (pango markup allowed) in a column of `width` from (x, y); align -1 left,
// 0 centre, 1 right. Returns the height drawn.
double drawParagraph(cairo_t* cr, const std::string& markup, double x, double y, double width,
                     const TextStyle& style, int align = -1);
// Pixel extent of one line of text in a style.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* width,
                 double* height);

// Where a one-line text's ink and logical boxes lie when its logical top-left is at (0, 0).
struct TextExtents {
    double inkX, inkY, inkWidth, inkHeight;
    double logicalWidth, logicalHeight, baseline;
};
TextExtents textExtents(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws one line with its logical top-left at (x, y): shadow, outline, then fill.
void drawTextAt(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);

TextStyle textStyleFrom(const nlohmann::json& params, TextStyle base);

}  // namespace assetgen
