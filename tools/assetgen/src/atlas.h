#pragma once
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace assetgen {

struct AtlasItem {
    std::string name;
    core::Image image;
};

struct AtlasPlacement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackedAtlas {
    core::Image page;
    std::vector<AtlasPlacement> placements;  // in name order
};

// Packs pictures onto one page (shelves, tallest first, `padding` pixels apart), choosing the
// narrowest power-of-two width up to 4096 whose page is no taller than it is wide. Throws when
// they do not fit on a 4096 x 4096 page. The same input always gives the same page.
PackedAtlas packAtlas(std::vector<AtlasItem> items, int padding = 2);

// The usual texture-atlas XML: root TextureAtlas (imagePath), one SubTexture per picture with
// name, x, y, width, height in that order.
std::string atlasXml(const std::string& imagePath, const std::vector<AtlasPlacement>& placements);

}  // namespace assetgen
