/*
 * Packs small single-valued pictures into an atlas page and checks the result through its
 * placements and pixels. Every sample picture is filled with its own byte value, so one look at
 * the page tells which picture landed there. The remaining tests cover independence from input
 * order, refusal of oversized input and the XML text that describes a page.
 */
#include "tools/assetgen/src/atlas.h"

#include <gtest/gtest.h>

using namespace assetgen;

namespace {

core::Image solid(int w, int h, std::uint8_t value) {
    core::Image img(w, h);
    for (auto& b : img.rgba) b = value;
    return img;
}

std::vector<AtlasItem> someItems() {
    std::vector<AtlasItem> items;
    const int sizes[][2] = {{230, 170}, {230, 170}, {260, 56},  {80, 80},
                            {80, 80},   {120, 26},  {220, 150}, {10, 300}};
    // Names run backwards, from item7 for the first size to item0 for the last, so the input is
    // not already in name order. The fill values 10 to 17 keep apart even pictures of equal size.
    for (int i = 0; i < 8; ++i)
        items.push_back({"item" + std::to_string(7 - i),
                         solid(sizes[i][0], sizes[i][1], static_cast<std::uint8_t>(10 + i))});
    return items;
}

}  // namespace

TEST(Atlas, PlacesEveryPictureWithoutOverlapAndCopiesItsPixels) {
    const auto items = someItems();
    const PackedAtlas atlas = packAtlas(items, 2);
    ASSERT_EQ(atlas.placements.size(), items.size());
    for (std::size_t i = 0; i < atlas.placements.size(); ++i) {
        const auto& a = atlas.placements[i];
        EXPECT_LE(a.x + a.width, atlas.page.width);
        EXPECT_LE(a.y + a.height, atlas.page.height);
        for (std::size_t j = i + 1; j < atlas.placements.size(); ++j) {
            const auto& b = atlas.placements[j];
            // One axis with the full gap of 2 is enough. A 230 wide picture at x = 0 allows a
            // neighbour in the same rows from x = 232 on.
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                               a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
        // The placement's corner pixels are the item's own.
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const AtlasItem& x) { return x.name == a.name; });
        ASSERT_NE(it, items.end());
        EXPECT_EQ(a.width, it->image.width);
        EXPECT_EQ(atlas.page.pixel(a.x, a.y)[0], it->image.rgba[0]);
        // The opposite corner shows that the copy reached the last column and row.
        EXPECT_EQ(atlas.page.pixel(a.x + a.width - 1, a.y + a.height - 1)[0], it->image.rgba[0]);
    }
    EXPECT_TRUE(std::is_sorted(atlas.placements.begin(), atlas.placements.end(),
                               [](const auto& x, const auto& y) { return x.name < y.name; }));
}

TEST(Atlas, SameInputInAnyOrderGivesTheSamePage) {
    auto items = someItems();
    const PackedAtlas first = packAtlas(items);
    std::reverse(items.begin(), items.end());
    const PackedAtlas second = packAtlas(items);
    EXPECT_EQ(first.page.rgba, second.page.rgba);
    EXPECT_EQ(first.page.width, second.page.width);
}

TEST(Atlas, RefusesPicturesThatCannotFit) {
    std::vector<AtlasItem> items;
    // No two of these fit side by side on a page narrower than 8000, and stacked they need 5000
    // rows.
    for (int i = 0; i < 5; ++i)
        items.push_back({"big" + std::to_string(i), core::Image(4000, 1000)});
    EXPECT_THROW(packAtlas(items), std::runtime_error);
}

TEST(Atlas, XmlHasTheUsualElementsAndAttributeOrder) {
    const std::string xml = atlasXml("menu.png", {{"Story", 1, 2, 30, 40}, {"A&B", 0, 0, 1, 1}});
    EXPECT_NE(xml.find("<TextureAtlas imagePath=\"menu.png\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<SubTexture name=\"Story\" x=\"1\" y=\"2\" width=\"30\" height=\"40\"/>"),
              std::string::npos)
        << xml;
    // A bare ampersand in an attribute would make the XML malformed.
    EXPECT_NE(xml.find("name=\"A&amp;B\""), std::string::npos) << xml;
}
