// The promotion pictures of the generated pack: decorations stay clear of the places where the
// program writes its own text over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/assets/picture_codec.h"
#include "tests/support/require_pack.h"

namespace fs = std::filesystem;

namespace {

fs::path packDir() {
    if (const char* p = std::getenv("VARDEL2_PACK_DIR"); p && *p) return p;
    if (const char* b = std::getenv("VARDEL2_BUILD_DIR")) return fs::path(b) / "pack";
    return {};
}

// The pack's stars are "sun" #ffd54f and "gold" #ffb300 with darker gold outlines; the tile's
// greens ("lime" #c6e84f at the lightest) never have that much red with that little blue.
bool starColoured(const std::uint8_t* p) {
    return p[3] > 200 && p[0] >= 240 && p[2] <= 110 && p[1] + 20 < p[0];
}

struct Box {
    int x, y, w, h;
};

int starPixels(const core::Image& image, Box b) {
    int n = 0;
    for (int y = b.y; y < b.y + b.h && y < image.height; ++y)
        for (int x = b.x; x < b.x + b.w && x < image.width; ++x)
            if (starColoured(image.pixel(x, y))) ++n;
    return n;
}

TEST(PromoArt, FeaturedTileKeepsItsStarsOffTheTitle) {
    const fs::path pack = packDir();
    if (pack.empty() || !fs::is_directory(pack)) VARDEL2_SKIP_WITHOUT_PACK("no asset pack");
    std::ifstream in(pack / "MoreApps/moreapps/MoreApps_TopButton.png", std::ios::binary);
    ASSERT_TRUE(in) << "no featured tile in " << pack;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto tile = assets::decodePicture(bytes);
    ASSERT_TRUE(tile.has_value());
    ASSERT_EQ(tile->width, 1000);
    ASSERT_EQ(tile->height, 300);

    // The screen writes the title at (290, 44) in a 685 x 139 box, the featured name at
    // (290, 158) below it.
    EXPECT_EQ(starPixels(*tile, {290, 44, 685, 139}), 0);
    // The stars are still drawn, in the strip above the title.
    EXPECT_GT(starPixels(*tile, {700, 0, 300, 44}), 200);
}

}  // namespace
