/*
 * Renders a text into one bitmap in three passes: clsSupport lays out the letters, a gradient is
 * painted band by band for the lines, and the letters' alpha is copied onto it as a mask. An
 * outline glow may follow. The constructor draws at once and setText draws again when needed. The
 * style fields are public and changing one draws nothing by itself, so RedrawText must be called
 * afterwards.
 */
#include "support/clsGradientDynamicText.h"

#include <cmath>
#include <numbers>

#include "support/clsSupport.h"

clsGradientDynamicText::clsGradientDynamicText(std::string Text,
                                               std::shared_ptr<clsTextData> TextData, bool WordWrap,
                                               std::shared_ptr<clsSize> AltBounds,
                                               std::string RedrawQuality,
                                               bool ForceWrappingByNewLine, bool UseSmoothing,
                                               double StrokeStrength)
    : textData(TextData ? std::move(TextData) : std::make_shared<clsTextData>()),
      wordWrap(WordWrap),
      redrawQuality(std::move(RedrawQuality)),
      forceWrappingByNewLine(ForceWrappingByNewLine),
      useSmoothing(UseSmoothing),
      strokeStrength(StrokeStrength),
      text_(std::move(Text)) {
    // The box comes from AltBounds if given, else from the style's bounds, else it is 0 by 0. It
    // reads the member textData because the parameter may have been moved from.
    altBounds = AltBounds
                    ? std::move(AltBounds)
                    : std::make_shared<clsSize>(textData->bounds ? textData->bounds->width : 0,
                                                textData->bounds ? textData->bounds->height : 0);
    setMouseEnabled(false);
    setMouseChildren(false);
    // Must exist before RedrawText, which returns without drawing when Image is null.
    Image = classic::Bitmap::create();
    addChild(Image);
    RedrawText();
}

void clsGradientDynamicText::setText(const std::string& value) {
    // text_ holds the text as the last layout returned it, so the comparison is with that and not
    // with the string last passed in. ForceRedrawOnSet makes an equal text draw again, for
    // instance after a style change.
    if (value == text_ && !ForceRedrawOnSet) return;
    text_ = value;
    RedrawText();
}

void clsGradientDynamicText::RedrawText() {
    if (!textData || !altBounds || !Image) return;
    const clsTextData& style = *textData;
    // The cast drops fractions: a font size of 24.9 is laid out from 24.
    clsSupport::TextImage made = clsSupport::CreateTextImages(
        text_, style.font, static_cast<int>(style.fontSize), style.alignment, altBounds->width,
        altBounds->height, wordWrap, false, forceWrappingByNewLine, style.leading,
        style.letterSpacing);
    lines = made.lines;
    text_ = made.text;
    drawnSize_ = made.chosenSize;
    antiAliasType_ = made.antiAliasType;

    const classic::BitmapData& letters = *made.picture;
    auto fill = classic::BitmapData::create(letters.width(), letters.height(), true, 0);
    clsGradient gradient = style.color ? *style.color : clsGradient();
    // Each line gets the whole gradient from its own top to its own bottom.
    int y = 2;
    for (const text::LineMetrics& line : lines) {
        classic::Shape band;
        classic::GradientFill g;
        g.radial = gradient.type == "radial";
        g.colors = gradient.colors;
        g.alphas = gradient.alphas;
        g.ratios = gradient.ratios;
        g.spread = gradient.spread == "reflect"  ? classic::GradientFill::Spread::Reflect
                   : gradient.spread == "repeat" ? classic::GradientFill::Spread::Repeat
                                                 : classic::GradientFill::Spread::Pad;
        // The box starts at this line's y and is as high as the line. The style's rotation is in
        // degrees and the matrix takes radians, so 90 becomes about 1.571.
        g.matrix = classic::GradientFill::gradientBox(
            fill->width(), line.height, gradient.rotation * std::numbers::pi / 180,
            gradient.translation.x, gradient.translation.y + y);
        // Without colours no band is painted and the fill keeps colour 0, so the letters come out
        // black once their alpha is copied in.
        if (!g.colors.empty()) {
            band.graphics().beginGradientFill(g);
            // The band is 4 units higher than the line and may reach into the next one, whose own
            // band is painted later and covers the overlap.
            band.graphics().drawRect(0, y, fill->width(), line.height + 4);
            band.graphics().endFill();
            fill->draw(band);
        }
        // With y at 2, a height of 30.6 and equal leadings, the sum 32.6 is cut to 32 for the next
        // line.
        y = static_cast<int>(y + line.height + line.leading - style.leading);
    }
    // Replaces the fill's alpha, so the shape of the letters, not the gradient's alphas, decides
    // what is transparent.
    fill->copyChannel(letters, letters.rect(), {0, 0}, classic::kAlpha, classic::kAlpha);

    classic::BitmapDataPtr result = fill;
    if (style.stroke > 0) {
        result = clsSupport::CreateBitmapDataGlow(*fill, style.stroke, style.strokeColor, false,
                                                  useSmoothing, strokeStrength);
    }
    Image->setBitmapData(result);
    Image->setSmoothing(useSmoothing);
    // Centring uses the final picture, glow included: a fill of 200 by 40 with a stroke of 3
    // becomes 206 by 46 and is placed at -103, -23.
    if (style.alignment == "left")
        Image->setPosition(0, 0);
    else
        Image->setPosition(-result->width() / 2.0, -result->height() / 2.0);
}

// With textData and altBounds gone, a later RedrawText returns early, and setText then changes the
// stored text without drawing.
void clsGradientDynamicText::destroy() {
    clsSupport::DisposeOfSprite(this);
    textData.reset();
    altBounds.reset();
    if (Image && Image->bitmapData()) Image->bitmapData()->dispose();
    lines.clear();
}
