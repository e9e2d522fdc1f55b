#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"
#include "platform/text/text.h"
#include "support/clsSize.h"
#include "support/clsTextData.h"

// A text rendered once into a picture: each line filled with the style's gradient, with an
// optional glow outline, shrunk to fit its box. The container takes no pointer input. A style
// whose alignment is exactly "left" hangs the picture from the container's position; any
// other alignment centres the picture on it.
class clsGradientDynamicText : public classic::Sprite {
  public:
    explicit clsGradientDynamicText(
        std::string Text, std::shared_ptr<clsTextData> TextData = nullptr, bool WordWrap = false,
        std::shared_ptr<clsSize> AltBounds = nullptr, std::string RedrawQuality = "best",
        bool ForceWrappingByNewLine = true, bool UseSmoothing = false, double StrokeStrength = 10);

    const std::string& text() const { return text_; }
    void setText(const std::string& value);
    void RedrawText();
    void destroy();

    // The size the text was drawn at after shrinking, and the anti-aliasing chosen.
    double drawnSize() const { return drawnSize_; }
    const std::string& antiAliasType() const { return antiAliasType_; }

    std::shared_ptr<clsTextData> textData;
    bool wordWrap;
    std::shared_ptr<clsSize> altBounds;
    std::shared_ptr<classic::Bitmap> Image;
    std::string redrawQuality;
    bool ForceRedrawOnSet = false;
    bool forceWrappingByNewLine;
    std::vector<text::LineMetrics> lines;
    bool useSmoothing;
    double strokeStrength;

  private:
    std::string text_;
    double drawnSize_ = 0;
    std::string antiAliasType_;
};
