/*
 * Fits text into a box by lowering the font size one unit at a time, and draws text and glow
 * outlines into bitmaps. Both fitting routines let the field size itself to its text, read that
 * size, then switch auto-sizing off and fix the measured size. One builds its own field and
 * returns a picture with its metrics; the other changes the caller's field in place. Line breaks
 * and metrics are read after the final width is set, because a new width can wrap the text
 * differently.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/App.h"
#include "support/clsSupport.h"

// The text picture of the gradient text, the shrink-to-fit and the glow outline.

namespace {

constexpr double kSmallestSize = 4;
// The anti-aliasing switch: under this requested size the field draws "advanced".
constexpr double kAdvancedBelow = 40;

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Ignores case, and any unknown word means left. autoSizeOf follows the same rule, so the two must
// be kept in step.
text::Align alignOf(const std::string& alignment) {
    std::string a = lowerCase(alignment);
    if (a == "center") return text::Align::Center;
    if (a == "right") return text::Align::Right;
    return text::Align::Left;
}

classic::AutoSize autoSizeOf(const std::string& alignment) {
    std::string a = lowerCase(alignment);
    if (a == "center") return classic::AutoSize::Center;
    if (a == "right") return classic::AutoSize::Right;
    return classic::AutoSize::Left;
}

std::vector<text::LineMetrics> lineMetrics(const classic::TextField& field) {
    std::vector<text::LineMetrics> lines;
    for (int i = 0; i < field.numLines(); ++i) lines.push_back(field.getLineMetrics(i));
    return lines;
}

// Turns the breaks made by wrapping into real newlines. A carriage return ending a line is removed
// first, or the break would be doubled.
std::string linesJoined(const classic::TextField& field) {
    std::string out;
    for (int i = 0; i < field.numLines(); ++i) {
        std::string line = field.getLineText(i);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (i > 0) out += '\n';
        out += line;
    }
    return out;
}

// Widest line + 4 + the size: the width a word-wrapped field is given after fitting.
double wrappedWidth(const classic::TextField& field, double size) {
    // Stays 0 for a field without lines. A widest line of 100 at size 20 gives 124.
    double widest = 0;
    for (int i = 0; i < field.numLines(); ++i)
        widest = std::max(widest, field.getLineMetrics(i).width + 4 + size);
    return widest;
}

}  // namespace

clsSupport::TextImage clsSupport::CreateTextImages(const std::string& Text, const std::string& font,
                                                   int fontSize, const std::string& alignment,
                                                   double width, double height, bool wordWrap,
                                                   bool showBorder, bool forceWrappingByNewLine,
                                                   int leading, double letterSpacing,
                                                   bool kerning) {
    classic::TextFormat format;
    format.align = alignOf(alignment);
    format.font = font;
    format.kerning = kerning;
    format.leading = leading;
    format.letterSpacing = letterSpacing;
    format.size = fontSize;
    format.color = 0xFFFFFF;

    TextImage out;
    // Decided by the requested size, not the fitted one: 48 shrunk to 20 still reports "normal".
    out.antiAliasType = fontSize < kAdvancedBelow ? "advanced" : "normal";

    classic::TextField field;
    field.antialias = true;
    field.background = false;
    field.border = showBorder;
    field.borderColor = 0xFFFFFF;
    field.selectable = false;
    field.setWordWrap(wordWrap);
    field.multiline = wordWrap;
    field.setWidth(width);
    field.setHeight(height);
    field.setText(Text);
    field.setFormat(format);

    double chosen = fontSize;
    // Stops at the first size that fits. If none does, the smallest size stays in force and the
    // text overflows the box. A request already below the minimum skips the loop and keeps its
    // size.
    for (int s = fontSize; s >= kSmallestSize; --s) {
        chosen = s;
        format.size = s;
        // The previous pass left its measured width on the field, so wrapping has to start again
        // from the full width.
        if (wordWrap) field.setWidth(width);
        field.setFormat(format);
        field.setAutoSize(autoSizeOf(alignment));
        double w = std::ceil(field.width());
        double h = std::ceil(field.height());
        field.setAutoSize(classic::AutoSize::None);
        field.setFormat(format);
        field.setWidth(w);
        field.setHeight(h);
        // Sizes were rounded up before this test, so 100.2 counts as 101 and does not fit into
        // 100.
        if (w <= width && h <= height) break;
    }
    // This can make the field wider than the width asked for, so callers should rely on
    // fieldWidth.
    if (wordWrap) field.setWidth(std::ceil(wrappedWidth(field, chosen)));

    out.chosenSize = chosen;
    out.lines = lineMetrics(field);
    out.text = forceWrappingByNewLine ? linesJoined(field) : Text;
    out.fieldWidth = field.width();
    out.fieldHeight = field.height();

    // Leaves 4 spare units each way: a field 100 wide gives a picture of 104. Drawing starts at x
    // 1, which keeps one column free on the left.
    int pw = static_cast<int>(std::ceil(field.width() + 4));
    int ph = static_cast<int>(std::ceil(field.height() + 4));
    out.picture = classic::BitmapData::create(pw, ph, true, 0);
    out.picture->draw(field, classic::Matrix::translation(1, 0), nullptr, nullptr, false,
                      classic::Quality::Best);
    return out;
}

// Uses the field's current size as the upper limit and returns its final text. Sizes may be
// fractional: 12.5 goes down in whole steps and ends at 4.5, the last one not under the minimum.
std::string clsSupport::AutoResizeText(classic::TextField& Textbox, double width, double height,
                                       bool forceWrappingByNewLine) {
    classic::TextFormat format = Textbox.format();
    const double oldSize = format.size;
    const bool wrap = Textbox.wordWrap();
    double chosen = oldSize;
    for (double s = oldSize; s >= kSmallestSize; --s) {
        chosen = s;
        format.size = s;
        if (wrap) Textbox.setWidth(width);
        Textbox.setFormat(format);
        Textbox.setAutoSize(classic::AutoSize::Left);
        double w = Textbox.width();
        double h = Textbox.height();
        Textbox.setAutoSize(classic::AutoSize::None);
        Textbox.setWidth(w);
        Textbox.setHeight(h);
        if (w <= width && h <= height) break;
    }
    if (wrap) Textbox.setWidth(wrappedWidth(Textbox, chosen));
    // Done after the width is final, so the newlines match the lines the field really shows.
    if (forceWrappingByNewLine) Textbox.setText(linesJoined(Textbox));
    // An exact comparison works here, because chosen is a plain copy of oldSize when the first
    // size fits.
    if (chosen != oldSize) {
        App::Log("clsSupport.AutoResizeText - Text sized reduced to " +
                 std::to_string(static_cast<int>(chosen)) + " from " +
                 std::to_string(static_cast<int>(oldSize)) + "   Text: " + Textbox.text());
    }
    return Textbox.text();
}

// Draws src with an outer glow into a canvas widened by StrokeSize on every side, so the glow has
// room beyond the picture's edge.
clsSupport::BitmapDataPtr clsSupport::CreateBitmapDataGlow(const classic::BitmapData& src,
                                                           int StrokeSize,
                                                           std::uint32_t StrokeColor, bool KnockOut,
                                                           bool Smoothing, double Strength) {
    auto out = classic::BitmapData::create(src.width() + 2 * StrokeSize,
                                           src.height() + 2 * StrokeSize, true, 0);
    // The bitmap is drawn through a parent so that its own position and filter take part in the
    // drawing.
    classic::Sprite holder;
    auto picture = classic::Bitmap::create(src.clone(), Smoothing);
    picture->setPosition(StrokeSize, StrokeSize);
    classic::GlowFilter glow;
    glow.color = StrokeColor;
    glow.alpha = 1;
    glow.blurX = glow.blurY = StrokeSize;
    glow.quality = 2;
    glow.strength = Strength;
    glow.knockout = KnockOut;
    glow.inner = false;
    picture->setFilters({glow});
    holder.addChild(picture);
    out->draw(holder, {}, nullptr, nullptr, Smoothing);
    return out;
}
