/*
 * Builds a pillar from one picture and sizes its two boxes from the picture's width, with heights
 * fixed per type.
 */
#include "games/DragonRacer/Pillar.h"

Pillar::Pillar(std::string_view type, const assets::AssetSet& parentAssets,
               std::string_view textureString) {
    setName("pillar");
    auto img = addChild(racerImage(parentAssets, textureString));
    const double W = img->width();
    struct Boxes {
        double bodyWidth, bodyHeight, bodyY;
        double topWidth, topHeight, topX, topY;
    };
    Boxes b;
    // With W 160, the body is 128 wide at x 16 and the top 100 wide at x 60, flush right.
    if (type == "1")
        b = {0.8 * W, 60, 55, W / 1.6, 30, W - W / 1.6, 30};
    else if (type == "2")
        b = {0.6 * W, 50, 45, W, 25, 0, 10};
    else
        b = {0.6 * W, 65, 45, W, 32.5, 0, 10};
    addHitbox(b.bodyWidth, b.bodyHeight, (W - b.bodyWidth) / 2, b.bodyY);
    topHitbox_ = makeHitbox(b.topWidth, b.topHeight, b.topX, b.topY);
    setPivotX(W / 2);
}
