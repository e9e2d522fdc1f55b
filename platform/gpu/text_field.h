#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/bitmap_font.h"
#include "platform/gpu/quad.h"

namespace gpu {

enum class AutoSize { None, Horizontal, Vertical, Both };

// A text in a box of width by height units. The font is a registered bitmap font or else a
// font of the shared text engine (the built-in fonts); a size of -1 means the bitmap font's
// own. The text is drawn into a picture when it or its style changes, so it may change
// every frame. Width and height set the box (they do not scale); with autoSize the box
// follows the text; with autoScale the size shrinks until the text fits the box.
class TextField : public Quad {
  public:
    TextField(double width, double height, std::string text = {}, std::string fontName = {},
              double fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool on);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize mode);
    bool kerning() const { return kerning_; }
    void setKerning(bool on);

    // The box in local units (after autoSize).
    Rect box() const;
    // Where the text's own lines lie inside the box.
    Rect textBounds() const;

    void setWidth(double v) override;
    void setHeight(double v) override;
    Rect getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, const RenderState& state) override;
    void dispose() override;

  protected:
    Rect localRect() const override { return box(); }
    void filterChanged() override { invalidate(); }

  private:
    void invalidate();
    void update() const;

    std::string text_, fontName_;
    double fontSize_;
    std::uint32_t color_;
    bool bold_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool autoScale_ = false;
    AutoSize autoSize_ = AutoSize::None;
    bool kerning_ = true;
    double boxW_, boxH_;

    // Drawn lazily: the picture, where it lies in local units, and the measured box.
    mutable bool dirty_ = true;
    mutable std::shared_ptr<Texture> picture_;
    mutable Rect pictureRect_;
    mutable Rect box_;
    mutable Rect textBounds_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

// The drawing of a text in one of the text engine's fonts (the built-in ones): a picture
// with its top-left corner at `box`'s corner, and the text's own extent inside it.
struct EngineText {
    core::Image pixels;
    double offsetX = 0, offsetY = 0;  // of the picture's corner, inside the box
    Rect textBounds;                  // of the lines, inside the box
};
EngineText drawEngineText(const std::string& text, const std::string& family, double size,
                          std::uint32_t color, bool bold, HAlign hAlign, VAlign vAlign, double boxW,
                          double boxH, bool autoScale);

}  // namespace gpu
