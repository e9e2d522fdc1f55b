/*
 * Renders a registered font role into one page picture plus the XML that says where each character
 * sits on it. The line metrics are measured first; then worker threads measure and draw each
 * character on its own canvas, every job writing only its own slot. Back on the calling thread the
 * pictures are packed, the packed places are matched to characters through a numeric name, and the
 * XML is written from both. The font role has to be registered before the call.
 */
#include "tools/assetgen/src/bitmap_font.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/assetgen/src/atlas.h"
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/thread_pool.h"
#include "tools/assetgen/src/util.h"

namespace assetgen {
namespace {

// Covers code points up to 0x7FF, which need at most two bytes. U+00E9 gives 0xC3 0xA9: the top
// bits (3) go into the first byte, the low six (0x29) into the second.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// A blank character keeps an empty image and zero offsets, yet still has its advance.
struct Glyph {
    unsigned id;
    int xoffset, yoffset, xadvance;
    core::Image image;
};

}  // namespace

BitmapFont makeBitmapFont(const nlohmann::json& p, const std::string& pageFile, int maxWidth,
                          int maxHeight) {
    TextStyle style;
    style.font = p.value("font", std::string("Kinghorn"));
    style.size = p.value("textSize", 96.0);
    style.fill = colourOr(p, "textColour", "#fff59d");
    style.fill2 = colourOr(p, "textColour2", "tangerine");
    style.outline = colourOr(p, "outlineColour", "plum");
    style.outlineWidth = p.value("outlineWidth", 6.0);
    style.shadow = colourOr(p, "shadowColour", "#28104080");
    style.shadowOffset = p.value("shadowOffset", 5.0);
    const std::string face = p.value("face", std::string("Vardel2FONT"));
    // The size the description claims, which texts scale against: the screens ask for sizes
    // such as 80 in a row 64 units high, so it can be larger than the size drawn.
    const double declaredSize = p.value("declaredSize", style.size);

    // 95 ASCII codes and 94 Latin-1 ones. glyphs has the same order, so index i means the same
    // character in both.
    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c) codes.push_back(c);
    for (unsigned c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD) codes.push_back(c);  // no soft hyphen: it has no picture

    Canvas scratch(4, 4);
    // Gives the line height and baseline for the whole font. An unregistered font role already
    // throws here, before the parallel work starts.
    const TextExtents line = textExtents(scratch.cr(), "Hg", style);
    // Room around the ink for the outline and shadow, with two spare pixels: the defaults give
    // ceil(6 + 5) + 2 = 13.
    const int pad = static_cast<int>(std::ceil(style.outlineWidth + style.shadowOffset)) + 2;
    // Each glyph is drawn on its own (in parallel: the font is the pack's longest single job).
    std::vector<Glyph> glyphs(codes.size());
    // hardware_concurrency() may return 0, hence the lower bound of one thread.
    parallelFor(codes.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())),
                [&](std::size_t i) {
                    const unsigned code = codes[i];
                    const std::string text = utf8(code);
                    // A cairo context must not be used by two threads at once, so each job makes
                    // its own.
                    Canvas measure(4, 4);
                    const TextExtents e = textExtents(measure.cr(), text, style);
                    Glyph& g = glyphs[i];
                    g.id = code;
                    g.xadvance =
                        static_cast<int>(std::lround(e.logicalWidth + style.outlineWidth * 0.8));
                    g.xoffset = g.yoffset = 0;
                    // Blanks leave here with only their advance set; their empty image keeps them
                    // off the page.
                    if (e.inkWidth <= 0 || e.inkHeight <= 0 || code == 32 || code == 0xA0) return;
                    // Rounding outwards keeps partly covered edge pixels. Ink from 2.3 to 42.8
                    // with a pad of 13 gives x0 = 2 - 13 = -11 and w = 43 + 13 + 11 = 67.
                    const int x0 = static_cast<int>(std::floor(e.inkX)) - pad,
                              y0 = static_cast<int>(std::floor(e.inkY)) - pad;
                    const int w = static_cast<int>(std::ceil(e.inkX + e.inkWidth)) + pad - x0;
                    const int h = static_cast<int>(std::ceil(e.inkY + e.inkHeight)) + pad - y0;
                    Canvas cell(w, h);
                    // The cell's corner stands for (x0, y0) of the layout, so the text is shifted
                    // by the opposite; x0 and y0 then become the offsets that undo the shift.
                    drawTextAt(cell.cr(), text, -x0, -y0, style);
                    // Scores are mostly digits: a slashed zero never reads as the letter O.
                    if (code == '0') {
                        cairo_t* cr = cell.cr();
                        const double ix = e.inkX - x0, iy = e.inkY - y0;
                        cairo_move_to(cr, ix + e.inkWidth * 0.3, iy + e.inkHeight * 0.74);
                        cairo_line_to(cr, ix + e.inkWidth * 0.7, iy + e.inkHeight * 0.26);
                        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                        setColour(cr, style.outline);
                        cairo_set_line_width(cr, std::max(3.0, style.size * 0.08));
                        cairo_stroke(cr);
                    }
                    g.image = cell.toImage();
                    g.xoffset = x0;
                    g.yoffset = y0;
                });
    // The name carries the code point: 'A' (65) is packed as "10065", and subtracting 10000 below
    // gets 65 back.
    std::vector<AtlasItem> items;
    for (const auto& g : glyphs)
        if (!g.image.empty()) items.push_back({std::to_string(10000 + g.id), g.image});
    PackedAtlas atlas = packAtlas(std::move(items), 2);
    if (atlas.page.width > maxWidth || atlas.page.height > maxHeight)
        throw std::runtime_error("bitmap font page " + std::to_string(atlas.page.width) + "x" +
                                 std::to_string(atlas.page.height) +
                                 " exceeds its size in the manifest");
    std::map<unsigned, AtlasPlacement> where;
    for (const auto& pl : atlas.placements)
        where[static_cast<unsigned>(std::stoi(pl.name) - 10000)] = pl;

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    out << "  <info face=\"" << xmlEscape(face) << "\" size=\"" << std::lround(declaredSize)
        << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" "
           "aa=\"1\" padding=\"0,0,0,0\" spacing=\"2,2\" outline=\""
        << std::lround(style.outlineWidth) << "\"/>\n";
    out << "  <common lineHeight=\"" << std::lround(line.logicalHeight) << "\" base=\""
        << std::lround(line.baseline) << "\" scaleW=\"" << atlas.page.width << "\" scaleH=\""
        << atlas.page.height
        << "\" pages=\"1\" packed=\"0\" alphaChnl=\"0\" redChnl=\"0\" greenChnl=\"0\" "
           "blueChnl=\"0\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(pageFile) << "\"/>\n  </pages>\n";
    out << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        // Blanks have no placement, so they are written with a zero-sized rectangle and only their
        // xadvance counts.
        AtlasPlacement pl{};
        if (auto it = where.find(g.id); it != where.end()) pl = it->second;
        out << "    <char id=\"" << g.id << "\" x=\"" << pl.x << "\" y=\"" << pl.y << "\" width=\""
            << pl.width << "\" height=\"" << pl.height << "\" xoffset=\"" << g.xoffset
            << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance
            << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    out << "  </chars>\n</font>\n";
    return {out.str(), std::move(atlas.page)};
}

}  // namespace assetgen
