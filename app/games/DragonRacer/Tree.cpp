/*
 * Builds a tree from one picture or, for any type but the three named ones, a bunch of three.
 * Hitboxes come in pairs, a wide one at the foot and one half as wide above it, sized as shares of
 * the artwork.
 */
#include "games/DragonRacer/Tree.h"

Tree::Tree(std::string_view type, const assets::AssetSet& parentAssets) {
    setName("tree");
    if (type == "small")
        buildSingle(parentAssets, "Trees04", 0.8, 0.5, 0.4);
    else if (type == "med")
        buildSingle(parentAssets, "Trees03", 0.7, 0.4, 0.5);
    else if (type == "large")
        buildSingle(parentAssets, "Trees01", 0.6, 0.4, 0.5);
    else
        buildBunch(parentAssets);
}

// Box 1 round the trunk's foot, centred, on the picture's bottom; box 2, half as wide, over
// it, its bottom 10 below box 1's top.
void Tree::buildSingle(const assets::AssetSet& parentAssets, std::string_view picture,
                       double widthShare, double heightShare, double topHeightShare) {
    auto img = addChild(racerImage(parentAssets, picture));
    const double W = img->width(), H = img->height();
    const double w1 = widthShare * W, h1 = heightShare * H;
    const double y1 = H - h1;
    addHitbox(w1, h1, (W - w1) / 2, y1);
    const double w2 = w1 / 2, h2 = topHeightShare * H;
    // For a "large" picture 200 high, box 1 starts at 120 and box 2 runs from 30 to 130, so the
    // two overlap and leave no gap.
    addHitbox(w2, h2, (W - w2) / 2, y1 + 10 - h2);
    setPivotX(halfWidth());
}

void Tree::buildBunch(const assets::AssetSet& parentAssets) {
    auto back = addChild(racerImage(parentAssets, "Trees02"));
    auto small = addChild(racerImage(parentAssets, "Trees04"));
    // Subtracting its own height stands each smaller tree on the back picture's bottom line.
    small->setPosition(small->width() / 1.5, back->height() - small->height());
    auto med = addChild(racerImage(parentAssets, "Trees03"));
    med->setPosition(small->x() + small->width() + 15, back->height() - med->height());
    // Measured after all three pictures are placed, since both pairs of boxes take their sizes
    // from the whole bunch.
    const gpu::Rect r = getBounds(this);
    const double BW = r.width, BH = r.height;
    const double w1 = BW / 2.5, h1 = 0.6 * BH;
    const double y1 = BH - h1;
    addHitbox(w1, h1, 25, y1);
    const double w2 = w1 / 2, h2 = BH / 3;
    addHitbox(w2, h2, 25 + w2 / 2, y1 + 10 - h2);
    setPivotX(halfWidth());
    const double w3 = BW / 3, h3 = 0.4 * BH;
    const double y3 = BH - h3;
    addHitbox(w3, h3, 200, y3);
    const double w4 = w3 / 2, h4 = BH / 4;
    // This upper box ends exactly on the top of the box below, without the overlap of 10 used for
    // the first pair.
    addHitbox(w4, h4, 200 + w4 / 2, y3 - h4);
}
