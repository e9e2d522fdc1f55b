/*
 * Draws shapes, gradients and outlined text with cairo and Pango, and parses colours. A text style
 * names a font role; registerFont() enters roles in a table shared by the whole process, and has
 * to run before any text in that role is measured or drawn. The text functions build a layout with
 * makeLayout(), and those that draw pass it to paintLayout(). The path functions only leave a path
 * on the context, while fillAndOutline() and glow() paint at once.
 */
#include "tools/assetgen/src/draw.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace assetgen {
namespace {

struct FontFace {
    std::string face;
    PangoWeight weight;
};

std::mutex& fontMutex() {
    static std::mutex m;
    return m;
}
// Read and written only with fontMutex() held.
std::map<std::string, FontFace>& fontTable() {
    static std::map<std::string, FontFace> table;
    return table;
}

// Returns a copy, so the caller needs no lock even if registerFont() replaces the entry meanwhile.
FontFace faceFor(const std::string& role) {
    std::lock_guard lock(fontMutex());
    auto it = fontTable().find(role);
    if (it == fontTable().end())
        throw std::runtime_error("font role \"" + role + "\" is not registered");
    return it->second;
}

// The caller owns the returned layout and releases it with g_object_unref().
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, bool markup) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, shapes and advances scale evenly with the size instead of snapping to the
    // pixel grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // A layout has to be told when its context changes after it was created.
    pango_layout_context_changed(layout);
    const FontFace face = faceFor(style.font);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.face.c_str());
    pango_font_description_set_weight(desc, face.weight);
    // The absolute size is in pixels, not points, so the resolution plays no part: 96 is passed as
    // 96 * 1024 = 98304.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.lineSpacing != 1.0)
        pango_layout_set_line_spacing(layout, static_cast<float>(style.lineSpacing));
    if (markup)
        pango_layout_set_markup(layout, text.c_str(), -1);
    else
        pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Shadow, outline and fill of a laid-out text whose top-left is at (x, y).
void paintLayout(cairo_t* cr, PangoLayout* layout, double x, double y, const TextStyle& s) {
    // Expects no path on the context, as an older one would be painted along with the text.
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (s.shadow.a > 0) {
        // Half the offset to the right and all of it down: 5 gives 2.5 and 5. The shadow is
        // widened like the outlined letter, to match its shape.
        cairo_move_to(cr, x + s.shadowOffset * 0.5, y + s.shadowOffset);
        pango_cairo_layout_path(cr, layout);
        setColour(cr, s.shadow);
        if (s.outlineWidth > 0) {
            cairo_set_line_width(cr, s.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (s.outlineWidth > 0 && s.outline.a > 0) {
        setColour(cr, s.outline);
        // A stroke is centred on the path, so the doubled width leaves outlineWidth outside the
        // letter. The fill comes last because it covers the inner half.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // A negative red in fill2 means a flat fill. Otherwise the blend runs over the middle of the
    // layout: with h = 100, from y + 15 to y + 85.
    if (s.fill2.r >= 0)
        setVerticalGradient(cr, y + h * 0.15, y + h * 0.85, s.fill, s.fill2);
    else
        setColour(cr, s.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Takes a palette name, #rrggbb or #rrggbbaa, and throws on another length or a missing #.
Rgba colour(std::string_view text) {
    static const std::map<std::string, std::string, std::less<>> palette = {
        {"sky", "#4fc3f7"},       {"deepsky", "#1e88e5"}, {"sun", "#ffd54f"},
        {"gold", "#ffb300"},      {"grass", "#7cb342"},   {"leaf", "#43a047"},
        {"berry", "#ec407a"},     {"cherry", "#e53935"},  {"grape", "#8e5bd8"},
        {"tangerine", "#ff8f00"}, {"orange", "#fb8c00"},  {"ocean", "#26a69a"},
        {"mint", "#9be7c4"},      {"cream", "#fff6df"},   {"ink", "#3b2a55"},
        {"white", "#ffffff"},     {"black", "#000000"},   {"night", "#283593"},
        {"plum", "#5e2b7e"},      {"wood", "#b9773c"},    {"sand", "#f6d69a"},
        {"rose", "#ff8fb1"},      {"lime", "#c6e84f"},    {"teal", "#00897b"},
    };
    std::string_view hex = text;
    if (auto it = palette.find(text); it != palette.end()) hex = it->second;
    if (hex.size() != 7 && hex.size() != 9)
        throw std::runtime_error("bad colour \"" + std::string(text) + "\"");
    if (hex[0] != '#') throw std::runtime_error("bad colour \"" + std::string(text) + "\"");
    // Two hex digits to 0..1: in "#28104080" byte(0) is 0x28 = 40, about 0.157, and byte(3) is
    // 0x80 = 128, about 0.502.
    auto byte = [&](int i) {
        return std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16) / 255.0;
    };
    return {byte(0), byte(1), byte(2), hex.size() == 9 ? byte(3) : 1.0};
}

// The fallback is parsed by colour() too, so palette names work there. A value that is present has
// to be a string, or get() throws.
Rgba colourOr(const nlohmann::json& params, const char* key, std::string_view fallback) {
    if (params.is_object() && params.contains(key)) return colour(params[key].get<std::string>());
    return colour(fallback);
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range go beyond them.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void setColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// A 100 by 20 box with r = 15 gets r = 10, which makes its short ends half circles.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Keeps cairo_arc() from drawing a line from an earlier point to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Five points give ten corners 36 degrees apart, with the tips at even i; the first points
        // straight up when rotation is 0.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored curves between the lower tip at cy + 0.45 s and the notch at cy - 0.3 s.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Needs the path already on the context and uses it up. The fill keeps the path only when a stroke
// follows, and half of that stroke lies over the fill.
void fillAndOutline(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, Rgba outline,
                    double width) {
    setVerticalGradient(cr, y0, y1, top, bottom);
    if (width > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void glow(cairo_t* cr, double cx, double cy, double radius, Rgba c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The alpha falls faster near the centre: 0.8 drops to 0.32 at half the radius, then to 0 at
    // the rim, so no edge shows.
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, c.a * 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Makes the file known to fontconfig, where Pango looks up the family name in face, and binds that
// name to the role. Registering a role again replaces its entry.
void registerFont(const std::string& role, const std::string& face, const std::string& path) {
    std::lock_guard lock(fontMutex());
    FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()));
    // The bold stand-ins are single-weight files: ask for their own weight.
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, nullptr);
    // Stays regular when the file cannot be queried.
    int weight = FC_WEIGHT_REGULAR;
    if (pattern) {
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
        FcPatternDestroy(pattern);
    }
    // Three weights are told apart: demibold counts as normal, extrabold as bold.
    PangoWeight pw = weight >= FC_WEIGHT_BLACK  ? PANGO_WEIGHT_HEAVY
                     : weight >= FC_WEIGHT_BOLD ? PANGO_WEIGHT_BOLD
                                                : PANGO_WEIGHT_NORMAL;
    fontTable()[role] = {face, pw};
}

bool fontRegistered(const std::string& role) {
    std::lock_guard lock(fontMutex());
    return fontTable().count(role) > 0;
}

// Tries falling sizes on a copy of the style, at most 40 of them. The first that fits, or the
// first below 6 pixels, is drawn and its size returned.
double drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                       double maxHeight, const TextStyle& style) {
    TextStyle s = style;
    for (int attempt = 0; attempt < 40; ++attempt) {
        PangoLayout* layout = makeLayout(cr, text, s, false);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // The outline on both sides plus the shadow: 6 and 5 add 17 pixels.
        const double pad = s.outlineWidth * 2 + s.shadowOffset;
        const double w = logical.width + pad, h = ink.height + pad;
        if ((w <= maxWidth && h <= maxHeight) || s.size < 6) {
            // Centre the ink vertically (so capitals sit in the middle) and the logical box
            // horizontally.
            const double x = cx - logical.width / 2.0 - logical.x;
            const double y = cy - ink.height / 2.0 - ink.y - s.shadowOffset / 2;
            paintLayout(cr, layout, x, y, s);
            g_object_unref(layout);
            return s.size;
        }
        g_object_unref(layout);
        // Each try is 6% smaller, 96 then 90.24. The outline keeps its proportion to the letters,
        // while the shadow offset stays as it was.
        s.size *= 0.94;
        s.outlineWidth *= 0.94;
    }
    return s.size;
}

// The text is Pango markup here, unlike in the other text functions. The returned logical height
// in pixels tells a caller where the paragraph ends.
double drawParagraph(cairo_t* cr, const std::string& markup, double x, double y, double width,
                     const TextStyle& style, int align) {
    PangoLayout* layout = makeLayout(cr, markup, style, true);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // Breaks only between words, so a single word wider than width sticks out.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, align < 0    ? PANGO_ALIGN_LEFT
                                       : align == 0 ? PANGO_ALIGN_CENTER
                                                    : PANGO_ALIGN_RIGHT);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    paintLayout(cr, layout, x, y, style);
    g_object_unref(layout);
    return h;
}

// Logical width but ink height, the pair that drawTextCentred() fits, here without outline and
// shadow. Both pointers must be valid.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* width,
                 double* height) {
    PangoLayout* layout = makeLayout(cr, text, style, false);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    *width = logical.width;
    *height = ink.height;
    g_object_unref(layout);
}

TextExtents textExtents(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = makeLayout(cr, text, style, false);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // Keeps fractions of a pixel, which the pixel extents would round away: 1536 Pango units
    // become 1.5.
    const double k = 1.0 / PANGO_SCALE;
    TextExtents e{ink.x * k,
                  ink.y * k,
                  ink.width * k,
                  ink.height * k,
                  logical.width * k,
                  logical.height * k,
                  pango_layout_get_baseline(layout) * k};
    g_object_unref(layout);
    return e;
}

// (x, y) is the top-left of the layout's logical box, not the baseline, and the ink may begin
// elsewhere.
void drawTextAt(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    PangoLayout* layout = makeLayout(cr, text, style, false);
    paintLayout(cr, layout, x, y, style);
    g_object_unref(layout);
}

// s carries the defaults, and only keys found in p replace them. The shadow and the line spacing
// have no key here, so they pass through unchanged.
TextStyle textStyleFrom(const nlohmann::json& p, TextStyle s) {
    if (!p.is_object()) return s;
    if (p.contains("font")) s.font = p["font"].get<std::string>();
    if (p.contains("textSize")) s.size = p["textSize"].get<double>();
    if (p.contains("textColour")) s.fill = colour(p["textColour"].get<std::string>());
    if (p.contains("textColour2")) s.fill2 = colour(p["textColour2"].get<std::string>());
    if (p.contains("outlineColour")) s.outline = colour(p["outlineColour"].get<std::string>());
    if (p.contains("outlineWidth")) s.outlineWidth = p["outlineWidth"].get<double>();
    return s;
}

}  // namespace assetgen
