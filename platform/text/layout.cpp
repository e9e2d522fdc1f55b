/*
 * Shapes a UTF-8 text once, in the Layout constructor, and serves every later query from the
 * result. The constructor builds a pango layout from the style, copies each line's position and
 * byte range into metrics_, and works out shift_, the sideways offset that pango itself knows
 * nothing of. Drawing, hit testing and rendering reuse that pango layout and must apply shift_
 * themselves. Line offsets count bytes in text_, the repaired copy of the input.
 */
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/text/engine.h"
#include "platform/text/text.h"

namespace text {
namespace {

// A double, so that dividing pango's integer units keeps fractions of a pixel: 1536 / 1024 gives
// 1.5.
constexpr double kPango = PANGO_SCALE;

// Replaces invalid bytes with U+FFFD, which takes three bytes. Offsets into the result can
// therefore differ from offsets into the caller's string.
std::string validUtf8(std::string_view s) {
    if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return std::string(s);
    gchar* fixed = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

PangoAlignment pangoAlign(Align a) {
    switch (a) {
        case Align::Center:
            return PANGO_ALIGN_CENTER;
        case Align::Right:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

Layout::Layout(std::string_view utf8, const Style& style) : text_(validUtf8(utf8)), style_(style) {
    layout_ = pango_layout_new(detail::context(style_.antialias));
    pango_layout_set_text(layout_, text_.c_str(), static_cast<int>(text_.size()));

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, Fonts::resolve(style_.family).c_str());
    // An absolute size is not scaled by a screen resolution: 12 becomes 12 * 1024 units. Sizes
    // below 1, zero and negatives included, are raised to 1.
    pango_font_description_set_absolute_size(font, std::max(1.0, style_.size) * kPango);
    pango_font_description_set_weight(font, style_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style_.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    PangoAttrList* attrs = pango_attr_list_new();
    // Attributes made without a range cover the whole text, and the list takes ownership of each
    // one inserted.
    if (style_.letterSpacing != 0) {
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(
                                          std::lround(style_.letterSpacing * kPango))));
    }
    if (!style_.kerning) pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0"));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_alignment(layout_, pangoAlign(style_.align));
    pango_layout_set_spacing(layout_, static_cast<int>(std::lround(style_.leading * kPango)));
    // Only wrapped text gives pango a width. Without one, pango aligns the lines against the
    // widest of them, and the box is handled by shift_ below. A word too long for the width is
    // broken between characters.
    if (style_.wordWrap && style_.width > 0) {
        pango_layout_set_width(layout_, static_cast<int>(std::lround(style_.width * kPango)));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }

    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    double top = 0;
    // Pango gives even an empty text one line, so the body can run before the first test, and an
    // empty text still has a line's height.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        LineMetrics m;
        m.x = logical.x / kPango;
        m.y = logical.y / kPango;
        m.width = logical.width / kPango;
        m.height = logical.height / kPango;
        // The baseline is measured from the layout's top, not the line's: a line at y 20 with its
        // baseline at 35 has ascent 15.
        m.ascent = (pango_layout_iter_get_baseline(it) - logical.y) / kPango;
        m.descent = m.height - m.ascent;
        m.leading = style_.leading;
        m.start = line->start_index;
        m.length = line->length;
        metrics_.width = std::max(metrics_.width, m.width);
        // The bottom edge of the lowest line, so leading counts between lines but not after the
        // last: two 20-pixel lines with leading 4 give 44.
        top = std::max(top, m.y + m.height);
        metrics_.lines.push_back(m);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    metrics_.height = top;

    // Moves the block, already aligned within its widest line, into the box. In a 200-pixel box
    // with a widest line of 120, centring shifts by 40 and right alignment by 80. Text wider than
    // the box gives a negative shift and starts left of it.
    if (!(style_.wordWrap && style_.width > 0) && style_.width > 0) {
        double room = style_.width - metrics_.width;
        if (style_.align == Align::Center) shift_ = room / 2;
        if (style_.align == Align::Right) shift_ = room;
        for (LineMetrics& m : metrics_.lines) m.x += shift_;
    }
}

Layout::~Layout() {
    if (layout_) g_object_unref(layout_);
}

// Takes over the single reference to the pango layout; clearing the source's pointer keeps its
// destructor from releasing it too. A moved-from layout then draws nothing and reports index 0.
Layout::Layout(Layout&& o) noexcept
    : text_(std::move(o.text_)),
      style_(std::move(o.style_)),
      metrics_(std::move(o.metrics_)),
      layout_(o.layout_),
      shift_(o.shift_) {
    o.layout_ = nullptr;
}

Layout& Layout::operator=(Layout&& o) noexcept {
    if (this != &o) {
        // The old pango layout is released before its pointer is overwritten, or its reference
        // would leak.
        if (layout_) g_object_unref(layout_);
        text_ = std::move(o.text_);
        style_ = std::move(o.style_);
        metrics_ = std::move(o.metrics_);
        layout_ = o.layout_;
        shift_ = o.shift_;
        o.layout_ = nullptr;
    }
    return *this;
}

std::vector<std::string> Layout::lineTexts() const {
    std::vector<std::string> out;
    for (const LineMetrics& m : metrics_.lines) {
        std::string line =
            text_.substr(static_cast<std::size_t>(m.start), static_cast<std::size_t>(m.length));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        out.push_back(std::move(line));
    }
    return out;
}

int Layout::indexAt(double x, double y) const {
    if (!layout_) return 0;
    int index = 0, trailing = 0;
    // Pango's coordinates lack shift_, so it is taken off x first.
    pango_layout_xy_to_index(layout_, static_cast<int>((x - shift_) * kPango),
                             static_cast<int>(y * kPango), &index, &trailing);
    // Pango returns the start of the character hit, plus how many characters to step over when the
    // point is in its trailing half. The right half of a two-byte character at offset 0 thus gives
    // 2. The step stops at the text's end.
    const char* p = text_.c_str() + index;
    while (trailing-- > 0 && *p) p = g_utf8_next_char(p);
    return static_cast<int>(p - text_.c_str());
}

void Layout::draw(cairo_t* cr, double x, double y, bool useSource) const {
    if (!layout_ || !cr) return;
    // Save and restore keep the colour set here from leaking into the caller's context.
    cairo_save(cr);
    if (!useSource) {
        cairo_set_source_rgba(cr, ((style_.color >> 16) & 0xFF) / 255.0,
                              ((style_.color >> 8) & 0xFF) / 255.0, (style_.color & 0xFF) / 255.0,
                              std::clamp(style_.alpha, 0.0, 1.0));
    }
    cairo_move_to(cr, x + shift_, y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

core::Image Layout::render(int pad) const {
    pad = std::max(pad, 0);
    // This measured width stands only when the style has no width. Otherwise the box decides,
    // wrapped or not: width 100 with pad 2 gives 104, and ink outside the picture is cut off.
    int w = static_cast<int>(std::ceil(metrics_.width + shift_ + 2 * pad));
    if (style_.width > 0 && !style_.wordWrap)
        w = static_cast<int>(std::ceil(style_.width + 2 * pad));
    if (style_.wordWrap && style_.width > 0)
        w = static_cast<int>(std::ceil(style_.width + 2 * pad));
    int h = static_cast<int>(std::ceil(metrics_.height + 2 * pad));
    // Empty text has nothing to draw, but the picture keeps its computed size.
    if (w <= 0 || h <= 0 || text_.empty()) return core::Image(std::max(w, 0), std::max(h, 0));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr, pad, pad);
    cairo_destroy(cr);
    // Cairo needs a flush before its pixels are read directly. They belong to the surface, so they
    // are converted before it is destroyed.
    cairo_surface_flush(surface);
    core::Image image = imageFromArgb32(cairo_image_surface_get_data(surface), w, h,
                                        cairo_image_surface_get_stride(surface));
    cairo_surface_destroy(surface);
    return image;
}

Metrics measure(std::string_view utf8, const Style& style) {
    return Layout(utf8, style).metrics();
}

core::Image render(std::string_view utf8, const Style& style, int pad) {
    return Layout(utf8, style).render(pad);
}

}  // namespace text
