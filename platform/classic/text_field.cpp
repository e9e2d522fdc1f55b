/*
 * Keeps a text, its format and its box in step with a cached layout. The setters store a value and
 * go through relayout, which drops the cache, refits an auto-sized box and reports the change.
 * Metrics and drawing fetch the layout through layout(), which builds it on first use. Typed edits
 * also dispatch "change", which setText alone does not.
 */
#include "platform/classic/text_field.h"

#include <cairo.h>
#include <glib.h>

#include <cmath>

#include "platform/classic/render.h"

namespace classic {

text::Style TextField::style() const {
    text::Style s;
    s.family = format_.font;
    s.size = format_.size;
    s.color = format_.color;
    s.bold = format_.bold;
    s.italic = format_.italic;
    s.align = format_.align;
    s.leading = format_.leading;
    s.letterSpacing = format_.letterSpacing;
    s.kerning = format_.kerning;
    s.antialias = antialias;
    s.wordWrap = wordWrap_;
    double inner = std::max(0.0, fieldWidth_ - 2 * kGutter);
    // An auto-sized field without wrapping passes 0 instead of its box width, because relayout
    // derives the box from the measured text. Otherwise the text gets the box less both gutters:
    // 100 leaves 96.
    s.width = (autoSize_ != AutoSize::None && !wordWrap_) ? 0 : inner;
    return s;
}

// The reference lasts only until the next relayout, which destroys the layout.
const text::Layout& TextField::layout() const {
    if (!layout_) layout_ = std::make_unique<text::Layout>(text_, style());
    return *layout_;
}

void TextField::relayout() {
    layout_.reset();
    if (autoSize_ != AutoSize::None) {
        const text::Metrics& m = layout().metrics();
        double w = wordWrap_ ? fieldWidth_ : std::ceil(m.width) + 2 * kGutter;
        double h = std::ceil(m.height) + 2 * kGutter;
        // The shift needs the old width, so it comes before fieldWidth_ is replaced. Going from
        // 100 to 60 at scale 1, Center moves x by 20 and Right by 40, which keeps the middle or
        // the right edge in place. With wrapping, only the height follows the text.
        if (!wordWrap_) {
            if (autoSize_ == AutoSize::Center) setX(x() + (fieldWidth_ - w) / 2 * scaleX());
            if (autoSize_ == AutoSize::Right) setX(x() + (fieldWidth_ - w) * scaleX());
            fieldWidth_ = w;
        }
        fieldHeight_ = h;
        layout_.reset();
    }
    changed();
}

void TextField::setText(std::string utf8) {
    text_ = std::move(utf8);
    relayout();
}

void TextField::setFormat(const TextFormat& f) {
    format_ = f;
    relayout();
}

void TextField::setWordWrap(bool w) {
    wordWrap_ = w;
    relayout();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    relayout();
}

void TextField::setWidth(double w) {
    // The box is kept unscaled, so a width of 100 at scale 2 stores 50 and width() gives 100
    // again. A zero scale counts as 1 to avoid dividing by it.
    fieldWidth_ = std::max(0.0, w / (scaleX() != 0 ? std::abs(scaleX()) : 1));
    relayout();
}

void TextField::setHeight(double h) {
    fieldHeight_ = std::max(0.0, h / (scaleY() != 0 ? std::abs(scaleY()) : 1));
    relayout();
}

double TextField::textWidth() const {
    return layout().metrics().width;
}
double TextField::textHeight() const {
    return layout().metrics().height;
}
int TextField::numLines() const {
    return layout().metrics().numLines();
}

text::LineMetrics TextField::getLineMetrics(int line) const {
    const auto& lines = layout().metrics().lines;
    if (line < 0 || line >= static_cast<int>(lines.size())) return {};
    return lines[line];
}

std::string TextField::getLineText(int line) const {
    auto lines = layout().lineTexts();
    if (line < 0 || line >= static_cast<int>(lines.size())) return {};
    return lines[line];
}

// The last rule that matches decides. In "A-Z^Q" the range admits Q, then "^" flips to excluding
// and Q is refused. A backslash makes the next character literal, and a "-" with nothing after it
// stands for itself.
bool TextField::allows(char32_t c) const {
    if (restrict.empty()) return true;
    bool allowed = false, excluding = false, any = false;
    std::u32string spec;
    for (const char* p = restrict.c_str(); *p; p = g_utf8_next_char(p)) spec += g_utf8_get_char(p);
    // A rule list: a leading "^" (or one later) flips to excluding what follows.
    bool firstIsExclusion = !spec.empty() && spec[0] == U'^';
    if (firstIsExclusion) allowed = true;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        char32_t ch = spec[i];
        if (ch == U'^') {
            excluding = !excluding;
            continue;
        }
        if (ch == U'\\' && i + 1 < spec.size()) ch = spec[++i];
        char32_t lo = ch, hi = ch;
        if (i + 2 < spec.size() && spec[i + 1] == U'-') {
            hi = spec[i + 2];
            i += 2;
        }
        any = true;
        if (c >= lo && c <= hi) allowed = !excluding;
    }
    return any ? allowed : true;
}

void TextField::insertTyped(const std::string& utf8) {
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) return;
    // Edits a copy, so a whole pasted string costs one layout and one "change". With maxChars 5
    // and 4 characters present, "ab" adds only "a".
    std::string next = text_;
    long count = g_utf8_strlen(next.c_str(), -1);
    for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) {
        char32_t c = g_utf8_get_char(p);
        if (c == U'\n' || c == U'\r') {
            if (!multiline) continue;
        }
        if (!allows(c)) continue;
        if (maxChars > 0 && count >= maxChars) break;
        next.append(p, g_utf8_next_char(p) - p);
        ++count;
    }
    if (next != text_) {
        setText(next);
        dispatchEventWith("change", true);
    }
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    const char* start = text_.c_str();
    // Steps back over a whole UTF-8 character, so a two-byte "é" goes at once.
    const char* last = g_utf8_find_prev_char(start, start + text_.size());
    text_.resize(last ? static_cast<std::size_t>(last - start) : 0);
    relayout();
    dispatchEventWith("change", true);
}

void TextField::renderContent(RenderContext& rc) const {
    cairo_t* cr = rc.cr;
    if (rc.forHit) {
        cairo_rectangle(cr, 0, 0, fieldWidth_, fieldHeight_);
        cairo_fill(cr);
        return;
    }
    auto colour = [&](std::uint32_t rgb) {
        std::uint32_t p = rc.color.apply(0xFF000000u | rgb);
        cairo_set_source_rgba(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0,
                              (p & 0xFF) / 255.0, (p >> 24) / 255.0);
    };
    if (background) {
        colour(backgroundColor);
        cairo_rectangle(cr, 0, 0, fieldWidth_, fieldHeight_);
        cairo_fill(cr);
    }
    if (border) {
        colour(borderColor);
        cairo_set_line_width(cr, 1);
        // The half-unit inset keeps the stroke inside the box: at width 100 the lines centre on
        // 0.5 and 99.5 and cover 0 to 1 and 99 to 100.
        cairo_rectangle(cr, 0.5, 0.5, fieldWidth_ - 1, fieldHeight_ - 1);
        cairo_stroke(cr);
    }
    if (text_.empty()) return;
    cairo_save(cr);
    // Text larger than a fixed box is cut at its edges; the restore lifts the clip again.
    cairo_rectangle(cr, 0, 0, fieldWidth_, fieldHeight_);
    cairo_clip(cr);
    colour(format_.color);
    layout().draw(cr, kGutter, kGutter, true);
    cairo_restore(cr);
}

}  // namespace classic
