/*
 * Packs pictures into one page and describes their positions in XML. The items are sorted by size,
 * then placed in rows at growing page widths until the result is acceptable, and only then are
 * pixels copied. Items and placements are matched by index until the copy is done.
 */
#include "tools/assetgen/src/atlas.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/src/util.h"

namespace assetgen {
namespace {

// Shelf placement of sorted items in a page `width` wide; returns the height used or -1.
int shelfPack(const std::vector<AtlasItem>& items, int width, int padding,
              std::vector<AtlasPlacement>& out) {
    out.clear();
    int x = 0, y = 0, shelf = 0;
    for (const auto& item : items) {
        const int w = item.image.width, h = item.image.height;
        // An item wider than the page can never be placed, so the caller must try a wider one.
        if (w > width) return -1;
        // Padding separates neighbours but is not needed at the right edge. At width 64 and
        // padding 2, a 20-wide item after a 40-wide one starts at 42 and ends at 62, so it fits.
        if (x + w > width) {
            x = 0;
            y += shelf + padding;
            shelf = 0;
        }
        out.push_back({item.name, x, y, w, h});
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

}  // namespace

PackedAtlas packAtlas(std::vector<AtlasItem> items, int padding) {
    std::sort(items.begin(), items.end(), [](const AtlasItem& a, const AtlasItem& b) {
        if (a.image.height != b.image.height) return a.image.height > b.image.height;
        if (a.image.width != b.image.width) return a.image.width > b.image.width;
        // std::sort is not stable, so the name decides between equal sizes and keeps the order
        // repeatable.
        return a.name < b.name;
    });
    std::vector<AtlasPlacement> placements;
    int width = 0, height = -1;
    for (int w = 64; w <= 4096; w *= 2) {
        const int h = shelfPack(items, w, padding, placements);
        if (h >= 0 && (h <= w || w == 4096)) {
            width = w;
            height = h;
            break;
        }
    }
    if (height < 0 || height > 4096)
        throw std::runtime_error("atlas pictures do not fit on a 4096 x 4096 page");
    // Rounds the height up to a multiple of 4, so 42 becomes 44; an empty list gives a 64 x 4
    // page.
    height = std::max(4, (height + 3) / 4 * 4);
    PackedAtlas atlas;
    atlas.page = core::Image(width, height);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& img = items[i].image;
        const auto& pl = placements[i];
        for (int row = 0; row < img.height; ++row)
            std::memcpy(atlas.page.pixel(pl.x, pl.y + row), img.pixel(0, row),
                        static_cast<std::size_t>(img.width) * 4);
    }
    // This must follow the copy, because sorting breaks the index match with items.
    std::sort(placements.begin(), placements.end(),
              [](const AtlasPlacement& a, const AtlasPlacement& b) { return a.name < b.name; });
    atlas.placements = std::move(placements);
    return atlas;
}

std::string atlasXml(const std::string& imagePath, const std::vector<AtlasPlacement>& placements) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<TextureAtlas imagePath=\"" << xmlEscape(imagePath) << "\">\n";
    for (const auto& p : placements)
        out << "  <SubTexture name=\"" << xmlEscape(p.name) << "\" x=\"" << p.x << "\" y=\"" << p.y
            << "\" width=\"" << p.width << "\" height=\"" << p.height << "\"/>\n";
    out << "</TextureAtlas>\n";
    return out.str();
}

}  // namespace assetgen
