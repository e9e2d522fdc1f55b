/*
 * Reads atlas files into name tables and cuts single pictures out of a sheet. The numbers in a
 * file are taken as they come, even negative or huge ones, so the limits are applied when a
 * picture is cut, not when the table is read.
 */
#include "scenes/ColoringBook/TextureAtlasTable.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/WholeNumber.h"

int AtlasNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The number must fill the whole text: "12.7" gives 12, but "12px" gives 0.
    if (end != copy.c_str() + copy.size()) return 0;
    return wholeNumber(value);
}

std::vector<AtlasEntry> ReadAtlasTable(const pugi::xml_document& document) {
    std::vector<AtlasEntry> table;
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
        // Comments and text between the elements are nodes too and are passed over.
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute name = entry.attribute("name"), x = entry.attribute("x"),
                                  y = entry.attribute("y"), width = entry.attribute("width"),
                                  height = entry.attribute("height");
        if (!name || !x || !y || !width || !height) continue;
        table.push_back({name.value(),
                         AtlasRectangle{AtlasNumber(x.value()), AtlasNumber(y.value()),
                                        AtlasNumber(width.value()), AtlasNumber(height.value())}});
    }
    return table;
}

bool AtlasPictureTooLarge(const AtlasRectangle& r) {
    // The area has its own limit because the sides alone allow too much: 4096 x 4096 just fits,
    // while 8192 x 4096 is twice the limit. The product is widened because this may be called with
    // large negative sizes.
    return r.width > kLargestAtlasSide || r.height > kLargestAtlasSide ||
           static_cast<long long>(r.width) * r.height > kLargestAtlasArea;
}

classic::BitmapDataPtr CutAtlasPicture(const AtlasEntry& entry, const classic::BitmapData* sheet) {
    AtlasRectangle r;
    if (entry.rectangle) {
        r = *entry.rectangle;
    } else if (sheet) {
        r = {0, 0, sheet->width(), sheet->height()};
    }
    // Also catches an entry without a rectangle when there is no sheet, as r is then still all
    // zeros.
    if (r.width <= 0 || r.height <= 0) return nullptr;
    if (AtlasPictureTooLarge(r)) return nullptr;
    auto bitmap = classic::BitmapData::create(r.width, r.height, true, 0x00000000);
    if (!sheet) return bitmap;
    // Only the part on the sheet is copied, the rest staying transparent. Clipped here in 64
    // bits: an entry's numbers may lie anywhere in the 32-bit range, where x + width overflows.
    const long long left = std::max<long long>(r.x, 0), top = std::max<long long>(r.y, 0);
    // With x = -10, width 50 and a sheet 100 wide, left is 0 and right is 40: 40 columns are
    // copied, starting at column 10 of the result.
    const long long right =
        std::min<long long>(static_cast<long long>(r.x) + r.width, sheet->width());
    const long long bottom =
        std::min<long long>(static_cast<long long>(r.y) + r.height, sheet->height());
    // A rectangle wholly off the sheet still gives a bitmap of its full size, just transparent.
    if (left >= right || top >= bottom) return bitmap;
    // A whole-pixel shift: a straight copy gives exactly what a smoothed draw would.
    bitmap->copyPixels(*sheet,
                       {double(left), double(top), double(right - left), double(bottom - top)},
                       {double(left - r.x), double(top - r.y)});
    return bitmap;
}
