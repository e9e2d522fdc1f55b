/*
 * Puts the pivot at half the picture's size, so the rock turns about its middle.
 */
#include "games/DragonRacer/Boulder.h"

Boulder::Boulder(const assets::AssetSet& parentAssets) {
    setName("boulder");
    auto img = addChild(racerImage(parentAssets, "boulder1"));
    addHitbox(img->width(), img->height(), 0, 0);
    const gpu::Rect r = getBounds(this);
    setPivot(r.width / 2, r.height / 2);
}
