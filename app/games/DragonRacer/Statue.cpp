#include "games/DragonRacer/Statue.h"

Statue::Statue(const assets::AssetSet& parentAssets, std::string_view textureString) {
    setName("statue");
    auto img = addChild(racerImage(parentAssets, textureString));
    // The top nine tenths; the plinth's last tenth is free.
    addHitbox(img->width(), 0.9 * img->height(), 0, 0);
    setPivotX(halfWidth());
}
