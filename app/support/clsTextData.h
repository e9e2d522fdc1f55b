#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Vardel2.h"
#include "platform/classic/geometry.h"
#include "support/clsGradient.h"
#include "support/clsSize.h"

// A text style of the gradient text. The font is a built-in font's family name.
class clsTextData {
  public:
    explicit clsTextData(std::shared_ptr<clsGradient> Color = nullptr,
                         std::string FontType = Vardel2::Dancing_Superserif, double FontSize = 12,
                         std::shared_ptr<clsSize> Bounds = nullptr, int Stroke = 0,
                         std::uint32_t StrokeColor = 0, double StrokeAlpha = 1,
                         classic::Point Offset = {}, std::string Alignment = "Left",
                         int Leading = 0, double LetterSpacing = 0)
        : color(Color ? std::move(Color) : std::make_shared<clsGradient>()),
          font(std::move(FontType)),
          fontSize(FontSize),
          stroke(Stroke),
          strokeColor(StrokeColor),
          strokeAlpha(StrokeAlpha),
          offset(Offset),
          alignment(std::move(Alignment)),
          bounds(Bounds ? std::move(Bounds) : std::make_shared<clsSize>()),
          leading(Leading),
          letterSpacing(LetterSpacing) {}

    void destroy() {
        color.reset();
        font.clear();
        offset = {};
        alignment.clear();
        bounds.reset();
    }

    std::shared_ptr<clsGradient> color;
    std::string font;
    double fontSize;
    int stroke;  // glow outline size in units; 0: none
    std::uint32_t strokeColor;
    double strokeAlpha;  // stored; the outline is always drawn at opacity 1
    classic::Point offset;
    std::string alignment;  // "left" hangs the picture from its position; anything else centres it
    std::shared_ptr<clsSize> bounds;
    int leading;
    double letterSpacing;
};
