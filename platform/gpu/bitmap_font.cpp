/*
 * Builds bitmap fonts from an XML description and a page texture, lays out text with them, keeps
 * them by name in one process-wide map, and blends scaled pieces of one image onto another. For a
 * layout, arrange decodes the text to code points, looks each one up with getChar, breaks lines in
 * font units and scales the positions at the end. The placed glyphs point into the font's own
 * table, so the font must outlive the layout. The map has no lock of its own, so calls that change
 * it must not overlap with others.
 */
#include "platform/gpu/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "platform/core/log.h"
#include "platform/core/whole_number.h"

namespace gpu {
namespace {

// A function-local static is built on first use, so a font can be registered even while other
// globals are still being initialised.
std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

// Above this size auto-scaling halves the size instead of taking one unit off.
constexpr double kLargestStepwiseSize = 4096;

void logBroken(std::string_view sourceName, std::string_view what) {
    core::Log::error("bitmap font " + std::string(sourceName.empty() ? "(unnamed)" : sourceName) +
                     ": " + std::string(what));
}

}  // namespace

std::vector<int> decodeUtf8(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length: 110 means two bytes, 1110 three, 11110 four.
        // A continuation byte in first place matches none of them and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte. For C3 A9 the mask is 0x1F, leaving 3, and 3
        // << 6 | 0x29 is 0xE9.
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = cp << 6 | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a good character behind it
        // survives: C3 41 gives U+FFFD and then "A".
        i += ok ? len : 1;
    }
    return out;
}

std::string BitmapFont::faceOfXml(std::string_view fntXml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(fntXml.data(), fntXml.size())) return {};
    return doc.child("font").child("info").attribute("face").value();
}

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> page,
                                                std::string_view fntXml,
                                                std::string_view sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(fntXml.data(), fntXml.size());
    if (!ok) {
        logBroken(sourceName, std::string("not readable XML: ") + ok.description());
        return nullptr;
    }
    pugi::xml_node font = doc.child("font");
    pugi::xml_node info = font.child("info"), common = font.child("common");
    if (!font || !info || !common) {
        logBroken(sourceName, "not a font description (font, info and common are needed)");
        return nullptr;
    }
    if (!page) {
        logBroken(sourceName, "no page picture");
        return nullptr;
    }
    auto f = std::make_shared<BitmapFont>();
    f->name_ = info.attribute("face").value();
    // A negative size counts by its magnitude, so -32 is read as 32.
    f->size_ = std::abs(info.attribute("size").as_double());
    f->lineHeight_ = common.attribute("lineHeight").as_double();
    f->baseline_ = common.attribute("base").as_double();
    f->page_ = page;
    // Written as negated comparisons so that NaN fails as well. arrange divides by the size, so
    // zero must not get through.
    if (!(f->size_ > 0 && std::isfinite(f->size_)) ||
        !(f->lineHeight_ > 0 && std::isfinite(f->lineHeight_)) || !std::isfinite(f->baseline_)) {
        logBroken(sourceName, "no usable size or line height");
        return nullptr;
    }
    for (pugi::xml_node c : font.child("chars").children("char")) {
        BitmapChar ch;
        ch.id = c.attribute("id").as_int(-1);
        double w = c.attribute("width").as_double(), h = c.attribute("height").as_double();
        // A missing id reads as -1 and is skipped here. When an id occurs twice, the later entry
        // replaces the earlier one.
        if (ch.id < 0 || w < 0 || h < 0) continue;
        ch.xOffset = c.attribute("xoffset").as_double();
        ch.yOffset = c.attribute("yoffset").as_double();
        ch.xAdvance = c.attribute("xadvance").as_double();
        ch.texture =
            Texture::sub(page, {c.attribute("x").as_double(), c.attribute("y").as_double(), w, h});
        f->chars_[ch.id] = std::move(ch);
    }
    for (pugi::xml_node k : font.child("kernings").children("kerning")) {
        // A pair is stored with its second character, keyed by the first, because arrange knows
        // the previous id when it places the current glyph. The characters must therefore be
        // loaded before the kernings; a pair whose second character is absent is dropped.
        auto it = f->chars_.find(k.attribute("second").as_int(-1));
        if (it != f->chars_.end())
            it->second.kerning[k.attribute("first").as_int()] = k.attribute("amount").as_double();
    }
    if (f->chars_.empty()) {
        logBroken(sourceName, "no characters");
        return nullptr;
    }
    return f;
}

const BitmapChar* BitmapFont::getChar(int id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

// Each pass of the outer loop lays out the whole text at one size, since a smaller size can move
// the line breaks. Measuring is done in font units: a size 32 font drawn at 16 has scale 0.5, so a
// box 100 wide offers 200 units. A width or height of zero or less sets no limit in that
// direction.
BitmapTextLayout BitmapFont::arrange(std::string_view utf8, double width, double height,
                                     double fontSize, HAlign hAlign, VAlign vAlign, bool autoScale,
                                     bool kerning) const {
    std::vector<int> text = decodeUtf8(utf8);
    if (fontSize <= 0) fontSize = size_;
    BitmapTextLayout out;
    for (;;) {
        double scale = fontSize / size_;
        double boxW = width / scale, boxH = height / scale;
        // Lines of placed glyphs in font units.
        std::vector<std::vector<PlacedChar>> lines(1);
        std::vector<double> lineWidths(1, 0);
        double x = 0;
        int last = -1;
        std::size_t lastSpaceIndex = std::string::npos;  // in the current line
        bool fits = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            int id = text[i];
            if (id == '\n' || id == '\r') {
                if (id == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                lines.emplace_back();
                lineWidths.push_back(0);
                x = 0;
                last = -1;
                lastSpaceIndex = std::string::npos;
                continue;
            }
            const BitmapChar* ch = getChar(id);
            // A character the font lacks takes no room, and no kerning is applied across it.
            if (ch == nullptr) {
                last = -1;
                continue;
            }
            if (kerning && last >= 0) {
                auto k = ch->kerning.find(last);
                if (k != ch->kerning.end()) x += k->second;
            }
            auto& line = lines.back();
            if (id == ' ') lastSpaceIndex = line.size();
            line.push_back({ch, x + ch->xOffset, ch->yOffset, 1});
            x += ch->xAdvance;
            last = id;
            double right = line.back().x + (ch->texture ? ch->texture->width() : 0);
            // Spaces never cause a break, so they may hang over the edge. The small tolerance
            // absorbs rounding from the division by scale.
            if (boxW > 0 && right > boxW + 1e-9 && id != ' ') {
                if (lastSpaceIndex != std::string::npos && lastSpaceIndex + 1 < line.size()) {
                    // Move the word after the last space to a new line.
                    std::vector<PlacedChar> word(
                        line.begin() + static_cast<long>(lastSpaceIndex) + 1, line.end());
                    // Drops the space together with the word. With advances of 10, no offsets and
                    // a box of 45, "ab cd" overflows at "d": "c" stood at 30, so shift is 30, "c"
                    // and "d" move to 0 and 10, and x goes from 50 to 20.
                    line.resize(lastSpaceIndex);
                    double shift = word.front().x - word.front().glyph->xOffset;
                    for (auto& w : word) w.x -= shift;
                    // This may reallocate lines, so the reference line must not be used after it.
                    lines.push_back(word);
                    lineWidths.push_back(0);
                    x -= shift;
                    lastSpaceIndex = std::string::npos;
                } else {
                    fits = false;  // a single word wider than the box
                }
            }
        }
        double textH = static_cast<double>(lines.size()) * lineHeight_;
        if (boxH > 0 && textH > boxH + 1e-9) fits = false;
        // Shrinking only from sizes above 1 keeps the size, and so the scale, above zero. At 1 or
        // below the layout is accepted even if it does not fit.
        if (autoScale && !fits && fontSize > 1) {
            // One unit at a time; a size far beyond any box halves first, so that shrinking
            // always ends (subtracting 1 from a huge size changes nothing).
            fontSize = fontSize > kLargestStepwiseSize ? fontSize / 2 : fontSize - 1;
            continue;
        }
        out.chars.clear();
        out.fontSize = fontSize;
        double widest = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            auto& line = lines[l];
            // Trailing spaces do not count for the alignment.
            double w = 0;
            for (const auto& pc : line) {
                // Spaces between words still count, because the glyph after them has a larger x.
                // The width runs to the pen position after the last visible glyph, not to the edge
                // of its picture.
                if (pc.glyph->id != ' ')
                    w = std::max(w, pc.x - pc.glyph->xOffset + pc.glyph->xAdvance);
            }
            lineWidths[l] = w;
            widest = std::max(widest, w);
        }
        double yOff = 0;
        if (vAlign == VAlign::Center) yOff = (boxH - textH) / 2;
        if (vAlign == VAlign::Bottom) yOff = boxH - textH;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            double xOff = 0;
            // Without a box width the lines align against the widest one: with widths 60 and 40,
            // centring moves the second by 10.
            double room = (boxW > 0 ? boxW : widest) - lineWidths[l];
            if (hAlign == HAlign::Center) xOff = room / 2;
            if (hAlign == HAlign::Right) xOff = room;
            for (const auto& pc : lines[l]) {
                out.chars.push_back({pc.glyph, (pc.x + xOff) * scale,
                                     (pc.y + yOff + static_cast<double>(l) * lineHeight_) * scale,
                                     scale});
            }
        }
        out.width = widest * scale;
        out.height = textH * scale;
        return out;
    }
}

void FontRegistry::registerBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    // A null font is ignored and leaves an existing entry in place; any other replaces the entry
    // of that name. Holders of the old font keep it alive through their own pointers.
    if (font) registry()[name] = std::move(font);
}
void FontRegistry::unregisterBitmapFont(const std::string& name) {
    registry().erase(name);
}
std::shared_ptr<BitmapFont> FontRegistry::bitmapFont(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}
void FontRegistry::clear() {
    registry().clear();
}

// Walks the target pixels and looks up where each falls in the source, so enlarging leaves no
// gaps. Colours in both images are straight, not premultiplied; the top byte of tint is ignored.
void blitScaled(const core::Image& src, const Rect& from, core::Image& dst, double x, double y,
                double w, double h, std::uint32_t tint) {
    if (src.empty() || dst.empty() || w <= 0 || h <= 0 || from.width <= 0 || from.height <= 0)
        return;
    double tr = (tint >> 16 & 0xFF) / 255.0, tg = (tint >> 8 & 0xFF) / 255.0,
           tb = (tint & 0xFF) / 255.0;
    // Casting a far-off double to int is undefined, so the bounds are saturated before clipping; a
    // rectangle wholly outside the target gives an empty loop.
    int x0 = std::max(0, core::saturated<int>(std::floor(x), 0)),
        y0 = std::max(0, core::saturated<int>(std::floor(y), 0));
    int x1 = std::min(dst.width, core::saturated<int>(std::ceil(x + w), 0));
    int y1 = std::min(dst.height, core::saturated<int>(std::ceil(y + h), 0));
    double sx = from.width / w, sy = from.height / h;
    auto sample = [&](int px, int py, int ch) -> double {
        // Clamping to the source rectangle first keeps neighbouring glyphs on the same page from
        // bleeding in at the edges; the second clamp covers a rectangle that reaches past the
        // image.
        px = std::clamp(px, static_cast<int>(from.x), static_cast<int>(from.right()) - 1);
        py = std::clamp(py, static_cast<int>(from.y), static_cast<int>(from.bottom()) - 1);
        px = std::clamp(px, 0, src.width - 1);
        py = std::clamp(py, 0, src.height - 1);
        return src.pixel(px, py)[ch];
    };
    for (int dy = y0; dy < y1; ++dy) {
        // Maps pixel centre to pixel centre. Drawing 4 rows as 8 from zero, row 1 gives 1.5 * 0.5
        // - 0.5 = 0.25: three quarters of source row 0 and one quarter of row 1.
        double v = from.y + (dy + 0.5 - y) * sy - 0.5;
        // Row 0 in that case gives -0.25; floor yields -1 with a fraction of 0.75, where a plain
        // cast would give 0 and a negative weight.
        int vy = static_cast<int>(std::floor(v));
        double fy = v - vy;
        for (int dx = x0; dx < x1; ++dx) {
            double u = from.x + (dx + 0.5 - x) * sx - 0.5;
            int ux = static_cast<int>(std::floor(u));
            double fx = u - ux;
            // Bilinear on premultiplied values, so transparent neighbours add no colour.
            double acc[4] = {0, 0, 0, 0};
            const double wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                double a = sample(ux + ox[k], vy + oy[k], 3) / 255.0 * wts[k];
                acc[3] += a;
                for (int c = 0; c < 3; ++c) acc[c] += sample(ux + ox[k], vy + oy[k], c) * a;
            }
            double sa = acc[3];
            // Skipping fully transparent samples leaves the target as it was and keeps the
            // divisions by sa and oa below from dividing by zero.
            if (sa <= 0) continue;
            double sr = acc[0] / sa * tr, sg = acc[1] / sa * tg, sb = acc[2] / sa * tb;
            std::uint8_t* d = dst.pixel(dx, dy);
            double da = d[3] / 255.0;
            // Source-over blending, with the colour divided by the resulting alpha to make it
            // straight again. White at alpha 0.5 over opaque black gives oa 1 and 127.5, stored as
            // 128.
            double oa = sa + da * (1 - sa);
            double rgb[3] = {sr, sg, sb};
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(
                    std::lround((rgb[c] * sa + d[c] * da * (1 - sa)) / oa));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

}  // namespace gpu
