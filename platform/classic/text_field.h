#pragma once
#include <string>

#include "platform/classic/display_object.h"
#include "platform/text/text.h"

namespace classic {

enum class AutoSize { None, Left, Center, Right };

struct TextFormat {
    std::string font;  // family name; an unknown family draws in the default one
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    text::Align align = text::Align::Left;
    double leading = 0;
    double letterSpacing = 0;
    bool kerning = false;
};

// A text field: the text inside a box with the classic 2-unit gutter on every side.
// Dynamic fields show text; input fields take typed text when they have the focus.
class TextField : public DisplayObject {
  public:
    static constexpr double kGutter = 2;

    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

    const std::string& text() const { return text_; }
    void setText(std::string utf8);
    void appendText(const std::string& utf8) { setText(text_ + utf8); }
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    bool multiline = true;
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool selectable = true;
    bool antialias = true;
    bool background = false;
    std::uint32_t backgroundColor = 0xFFFFFF;
    bool border = false;
    std::uint32_t borderColor = 0x000000;

    // Input fields.
    bool editable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    // Allowed characters in the classic syntax ("0-9", "A-Za-z ", "^0-9" for all but digits);
    // empty allows everything.
    std::string restrict;
    int maxChars = 0;  // 0: no limit
    // Typed text, filtered by restrict and maxChars; dispatches "change" when it changed.
    void insertTyped(const std::string& utf8);
    void deleteBackward();
    bool allows(char32_t c) const;

    // Metrics of the laid-out text (without the gutter).
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    text::LineMetrics getLineMetrics(int line) const;
    std::string getLineText(int line) const;

    // The box.
    double width() const override { return fieldWidth_ * std::abs(scaleX()); }
    double height() const override { return fieldHeight_ * std::abs(scaleY()); }
    void setWidth(double w) override;
    void setHeight(double h) override;
    bool interactive() const override { return true; }

    Rect contentBounds() const override { return {0, 0, fieldWidth_, fieldHeight_}; }
    bool hitContent(Point p) const override { return contentBounds().contains(p.x, p.y); }
    void renderContent(RenderContext& rc) const override;

    const text::Layout& layout() const;

  private:
    void relayout();
    text::Style style() const;

    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    bool editable_ = false;
    double fieldWidth_ = 100, fieldHeight_ = 100;
    mutable std::unique_ptr<text::Layout> layout_;
};

}  // namespace classic
