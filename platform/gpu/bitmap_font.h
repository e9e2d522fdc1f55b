#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"
#include "platform/gpu/texture.h"

namespace gpu {

struct BitmapChar {
    int id = 0;
    std::shared_ptr<Texture> texture;  // the glyph's part of the page picture
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    std::map<int, double> kerning;  // amount by the id of the character before this one
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// One glyph placed by a layout, in units of the text box.
struct PlacedChar {
    const BitmapChar* glyph;
    double x, y, scale;
};

struct BitmapTextLayout {
    std::vector<PlacedChar> chars;
    double fontSize = 0;  // the size used (smaller than asked when shrunk to fit)
    double width = 0;     // the widest line, in box units
    double height = 0;    // lines times line height, in box units
};

// A bitmap font: an AngelCode font description in its XML form with its page picture.
//
// Parsing function for the asset loader (stable interface):
//   BitmapFont::fromXml(pageTexture, fntXmlText, sourceName) reads <font> with
//   <info face size>, <common lineHeight base>, <chars><char id x y width height xoffset
//   yoffset xadvance/>, and <kernings><kerning first second amount/>. A broken description
//   gives nullptr and one logged error naming `sourceName`.
// Register the font under its face name with FontRegistry::registerBitmapFont.
class BitmapFont {
  public:
    static constexpr double kNativeSize = -1;

    static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> page,
                                               std::string_view fntXml,
                                               std::string_view sourceName = {});
    // The face name in the description, which the asset folder's file is usually named after.
    static std::string faceOfXml(std::string_view fntXml);

    const std::string& name() const { return name_; }
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }
    const BitmapChar* getChar(int id) const;

    // Places `utf8` in a box of width by height units at `fontSize` (kNativeSize: the
    // font's own), wrapping at spaces; with autoScale the size shrinks until it fits.
    BitmapTextLayout arrange(std::string_view utf8, double width, double height, double fontSize,
                             HAlign hAlign, VAlign vAlign, bool autoScale,
                             bool kerning = true) const;

  private:
    std::string name_;
    double size_ = 0, lineHeight_ = 0, baseline_ = 0;
    std::shared_ptr<Texture> page_;
    std::map<int, BitmapChar> chars_;
};

// Bitmap fonts by name, for text fields ("Vardel2FONT" among them).
class FontRegistry {
  public:
    static void registerBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterBitmapFont(const std::string& name);
    static std::shared_ptr<BitmapFont> bitmapFont(const std::string& name);
    static void clear();
};

// Decodes UTF-8 to code points; a broken byte becomes U+FFFD.
std::vector<int> decodeUtf8(std::string_view utf8);

// Draws `src`'s rectangle `from` (pixels) onto `dst` at the rectangle (x, y, w, h), sampled
// bilinearly, multiplied by `tint` (0xRRGGBB), composited over what is there.
void blitScaled(const core::Image& src, const Rect& from, core::Image& dst, double x, double y,
                double w, double h, std::uint32_t tint);

}  // namespace gpu
