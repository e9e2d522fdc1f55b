/*
 * Lays text out and draws it into one picture, which is then rendered as a textured rectangle.
 * Setters only store a value and mark the field dirty; the layout is done in update(), which
 * box(), textBounds() and render() call first, so several changes in a row cost one layout.
 * update() tries a registered bitmap font, then an engine font through drawEngineText, and
 * otherwise logs the name and leaves no picture. A filter is baked into the pixels before they
 * become the texture.
 */
#include "platform/gpu/text_field.h"

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "platform/core/whole_number.h"
#include "platform/gpu/change_tracker.h"
#include "platform/gpu/filter.h"
#include "platform/text/text.h"

namespace gpu {
namespace {

void logMissingFontOnce(const std::string& name) {
    // The set lives as long as the program, so a field that is laid out again and again, or many
    // fields sharing a name, report it once.
    static std::set<std::string> logged;
    if (logged.insert(name).second) core::Log::error("text field: no font named \"" + name + "\"");
}

}  // namespace

EngineText drawEngineText(const std::string& str, const std::string& family, double size,
                          std::uint32_t color, bool bold, HAlign hAlign, VAlign vAlign, double boxW,
                          double boxH, bool autoScale) {
    text::Style style;
    style.family = family;
    style.size = size > 0 ? size : 12;
    style.color = color;
    style.bold = bold;
    style.align = hAlign == HAlign::Left    ? text::Align::Left
                  : hAlign == HAlign::Right ? text::Align::Right
                                            : text::Align::Center;
    style.wordWrap = boxW > 0;
    style.width = boxW;
    text::Layout layout(str, style);
    // Lays out again one unit smaller until the text fits, with half a unit of slack for rounding.
    // A side of 0 or less sets no limit. Shrinking ends once the size is 4 or less, so text may
    // still overflow: from 12 the last size tried is 4.
    while (autoScale && style.size > 4 &&
           ((boxW > 0 && layout.metrics().width > boxW + 0.5) ||
            (boxH > 0 && layout.metrics().height > boxH + 0.5))) {
        style.size -= 1;
        layout = text::Layout(str, style);
    }
    const text::Metrics& m = layout.metrics();
    EngineText out;
    double y = 0;
    if (vAlign == VAlign::Center) y = (boxH - m.height) / 2;
    if (vAlign == VAlign::Bottom) y = boxH - m.height;
    // Starts from the first line, not from 0, so that lines which are all indented report their
    // true left edge.
    double left = m.lines.empty() ? 0 : m.lines.front().x;
    for (const auto& l : m.lines) left = std::min(left, l.x);
    out.textBounds = {left, y, m.width, m.height};
    constexpr int kPad = 2;
    out.pixels = layout.render(kPad);
    // The offsets take the padding off again, so the text itself lands where the layout put it.
    out.offsetX = -kPad;
    out.offsetY = y - kPad;
    return out;
}

TextField::TextField(double width, double height, std::string text, std::string fontName,
                     double fontSize, std::uint32_t color, bool bold)
    : Quad(width, height),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF),
      bold_(bold),
      boxW_(width),
      boxH_(height) {}

// Every setter that changes the look ends here. Nothing is laid out yet; update() does that when a
// result is next asked for.
void TextField::invalidate() {
    dirty_ = true;
    markChanged();
}

void TextField::setText(std::string t) {
    // The same text again keeps the picture, so setting it every frame costs only a comparison.
    if (t == text_) return;
    text_ = std::move(t);
    invalidate();
}
void TextField::setFontName(std::string n) {
    fontName_ = std::move(n);
    invalidate();
}
void TextField::setFontSize(double s) {
    fontSize_ = s;
    invalidate();
}
void TextField::setColor(std::uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    invalidate();
}
void TextField::setBold(bool b) {
    bold_ = b;
    invalidate();
}
void TextField::setHAlign(HAlign a) {
    hAlign_ = a;
    invalidate();
}
void TextField::setVAlign(VAlign a) {
    vAlign_ = a;
    invalidate();
}
void TextField::setAutoScale(bool on) {
    autoScale_ = on;
    invalidate();
}
void TextField::setAutoSize(AutoSize mode) {
    autoSize_ = mode;
    invalidate();
}
void TextField::setKerning(bool on) {
    kerning_ = on;
    invalidate();
}

// Changes the layout box, not a scale: the text is arranged anew instead of being stretched.
void TextField::setWidth(double v) {
    boxW_ = v;
    invalidate();
}
void TextField::setHeight(double v) {
    boxH_ = v;
    invalidate();
}

Rect TextField::box() const {
    update();
    return box_;
}

Rect TextField::textBounds() const {
    update();
    return textBounds_;
}

// Uses the box, not the picture, so glyphs reaching outside it and a filter's margin do not count.
Rect TextField::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(box());
}

void TextField::update() const {
    if (!dirty_) return;
    // Cleared before the work, so the early returns below, such as a missing font, are not tried
    // again on each call but wait for the next change.
    dirty_ = false;
    picture_.reset();
    bool growW = autoSize_ == AutoSize::Horizontal || autoSize_ == AutoSize::Both;
    bool growH = autoSize_ == AutoSize::Vertical || autoSize_ == AutoSize::Both;
    // A growing side is passed as 0, which drawEngineText takes as no limit. Shrinking to fit is
    // switched off as well when either side grows.
    double w = growW ? 0 : boxW_, h = growH ? 0 : boxH_;
    box_ = {0, 0, boxW_, boxH_};
    textBounds_ = {};
    core::Image pixels;
    double px = 0, py = 0;
    // The registry is asked first, so a bitmap font wins over an engine font of the same name.
    if (auto font = FontRegistry::bitmapFont(fontName_)) {
        BitmapTextLayout layout = font->arrange(text_, w, h, fontSize_, hAlign_, vAlign_,
                                                autoScale_ && !growW && !growH, kerning_);
        if (growW) box_.width = layout.width;
        if (growH) box_.height = layout.height;
        if (growW || growH) {
            // Lay out again in the grown box, so the alignment applies inside it.
            layout = font->arrange(text_, box_.width, box_.height, fontSize_, hAlign_, vAlign_,
                                   false, kerning_);
        }
        // The picture covers the box and any glyph reaching out of it.
        Rect area = box_;
        for (const PlacedChar& c : layout.chars) {
            if (!c.glyph->texture) continue;
            area = area.spanned({c.x, c.y, c.glyph->texture->width() * c.scale,
                                 c.glyph->texture->height() * c.scale});
        }
        // Rounds outwards to whole pixels so no edge is cut: an area from -1.5 to 10.2 starts at
        // -2 and is 13 pixels wide. Glyphs are then shifted by left and top.
        double left = std::floor(area.x), top = std::floor(area.y);
        pixels = core::Image(core::truncatedOr<int>(std::ceil(area.right() - left), 0),
                             core::truncatedOr<int>(std::ceil(area.bottom() - top), 0));
        for (const PlacedChar& c : layout.chars) {
            const auto& t = c.glyph->texture;
            if (!t || !t->source()) continue;
            blitScaled(t->source()->pixels(), t->region(), pixels, c.x - left, c.y - top,
                       t->width() * c.scale, t->height() * c.scale, color_);
        }
        px = left;
        py = top;
        // The text's place is worked out from the layout's size, not from the glyphs: text 40 wide
        // in a box of 100 starts at 30 when centred and at 60 when right-aligned.
        double ty = 0;
        if (vAlign_ == VAlign::Center) ty = (box_.height - layout.height) / 2;
        if (vAlign_ == VAlign::Bottom) ty = box_.height - layout.height;
        double tx = 0;
        if (hAlign_ == HAlign::Center) tx = (box_.width - layout.width) / 2;
        if (hAlign_ == HAlign::Right) tx = box_.width - layout.width;
        textBounds_ = {tx, ty, layout.width, layout.height};
    } else if (fontName_.empty() || text::Fonts::known(fontName_)) {
        EngineText drawn = drawEngineText(text_, fontName_, fontSize_, color_, bold_, hAlign_,
                                          vAlign_, w, h, autoScale_ && !growW && !growH);
        if (growW) box_.width = drawn.textBounds.width;
        if (growH) box_.height = drawn.textBounds.height;
        // Left-aligned lines start at the same x whatever the width, so they need no second
        // drawing.
        if (growW && hAlign_ != HAlign::Left) {
            // Centred or right-aligned lines were placed in a box of the text's own width.
            drawn = drawEngineText(text_, fontName_, fontSize_, color_, bold_, hAlign_, vAlign_,
                                   box_.width, box_.height, false);
        }
        pixels = std::move(drawn.pixels);
        px = drawn.offsetX;
        py = drawn.offsetY;
        textBounds_ = drawn.textBounds;
    } else {
        logMissingFontOnce(fontName_);
        return;
    }
    // Empty text keeps its box and text bounds but gets no picture.
    if (text_.empty() || pixels.empty()) return;
    if (filter()) {
        FilterResult baked = filter()->apply(pixels);
        pixels = std::move(baked.pixels);
        // The filter's offset moves the picture back so the text stays put: with px = 0 and an
        // offset of 4 the picture starts at -4.
        px -= baked.offsetX;
        py -= baked.offsetY;
    }
    // The size must be read before the pixels are moved into the texture on the next line.
    pictureRect_ = {px, py, static_cast<double>(pixels.width), static_cast<double>(pixels.height)};
    picture_ = Texture::fromImage(std::move(pixels));
}

void TextField::render(Painter& painter, const RenderState& state) {
    update();
    if (!picture_) return;
    drawRect(painter, state, picture_->source(), picture_->region(), pictureRect_);
}

void TextField::dispose() {
    picture_.reset();
    Quad::dispose();
}

}  // namespace gpu
