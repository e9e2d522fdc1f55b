#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

// The shared font and text-layout engine of both display layers, on pango, fontconfig and
// cairo. Sizes and positions are pixels; one pixel is one unit of the surface drawn into.
namespace text {

// ---- Fonts ----------------------------------------------------------------------------

// Fonts known to the process: the system's fonts plus the ones registered here. A family
// that is not known is drawn in the default family (logged once per name).
class Fonts {
  public:
    // Registers a font file for this process. With a non-empty family, that name is made an
    // alias of the file's own family, so text styled with it is drawn with this file.
    static bool registerFile(const std::filesystem::path& file, const std::string& family = {});
    // The same for a font held in memory (TrueType or OpenType bytes).
    static bool registerBytes(std::span<const std::uint8_t> bytes, const std::string& family);
    // Makes `alias` draw with the known family `target`.
    static bool addAlias(const std::string& alias, const std::string& target);
    // Whether the family (case-insensitive) is a system family, a registered one or an alias.
    static bool known(std::string_view family);
    // The family used when none is given or the given one is unknown ("DejaVu Sans" when
    // installed, otherwise fontconfig's "Sans").
    static const std::string& defaultFamily();
    // The family that a style's family resolves to: itself when known, else the default.
    static std::string resolve(std::string_view family);
};

// ---- Style and metrics ----------------------------------------------------------------

enum class Align { Left, Center, Right };

struct Style {
    std::string family;              // empty: the default family
    double size = 12;                // em size in pixels
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    double alpha = 1.0;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    // With word wrap, lines break at `width`. Without it, a positive `width` is the box that
    // the lines are aligned in; 0 aligns them against the widest line.
    bool wordWrap = false;
    double width = 0;
    double letterSpacing = 0;  // extra pixels between characters
    double leading = 0;        // extra pixels between lines
    bool antialias = true;
    bool kerning = true;
};

// One laid-out line, relative to the layout's top-left corner.
struct LineMetrics {
    double x = 0;        // left edge of the line's ink-independent (logical) box
    double y = 0;        // top of the line
    double width = 0;    // logical width
    double height = 0;   // ascent + descent; the next line starts height + leading below
    double ascent = 0;   // top to baseline
    double descent = 0;  // baseline to bottom
    double leading = 0;  // the extra space below the line (the style's leading)
    int start = 0;       // first byte of the line in the text
    int length = 0;      // bytes in the line, without the line break
};

struct Metrics {
    double width = 0;   // widest line's logical width
    double height = 0;  // sum of the line heights
    std::vector<LineMetrics> lines;
    int numLines() const { return static_cast<int>(lines.size()); }
};

// ---- Layout ---------------------------------------------------------------------------

// A text laid out in a style. Cheap to query after construction; draw it as often as needed.
class Layout {
  public:
    Layout(std::string_view utf8, const Style& style);
    ~Layout();
    Layout(Layout&&) noexcept;
    Layout& operator=(Layout&&) noexcept;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const std::string& text() const { return text_; }
    const Style& style() const { return style_; }
    const Metrics& metrics() const { return metrics_; }
    // The text of each line, without its line break.
    std::vector<std::string> lineTexts() const;
    // Byte offset of the character nearest to (x, y) relative to the layout's corner.
    int indexAt(double x, double y) const;

    // Draws the text with its top-left corner at (x, y) in the context's user space, in the
    // style's colour and alpha (or in the context's current source when useSource is set).
    void draw(cairo_t* cr, double x = 0, double y = 0, bool useSource = false) const;
    // A straight-RGBA picture of the text alone on transparency, ceil(width + 2 pad) by
    // ceil(height + 2 pad), the layout's corner at (pad, pad).
    core::Image render(int pad = 0) const;

  private:
    std::string text_;
    Style style_;
    Metrics metrics_;
    PangoLayout* layout_ = nullptr;
    double shift_ = 0;  // horizontal offset of the aligned lines inside an unwrapped box
};

// Shorthands.
Metrics measure(std::string_view utf8, const Style& style);
core::Image render(std::string_view utf8, const Style& style, int pad = 0);

// Conversions between cairo's premultiplied ARGB32 rows and straight RGBA pictures.
core::Image imageFromArgb32(const std::uint8_t* data, int width, int height, int stride);
void imageToArgb32(const core::Image& image, std::uint8_t* data, int stride);

}  // namespace text
