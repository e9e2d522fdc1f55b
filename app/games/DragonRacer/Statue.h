/*
 * A still picture with one hitbox, pivoted on half its width.
 */
#pragma once
#include <string_view>

#include "games/DragonRacer/RacerObject.h"

class Statue : public RacerObject {
  public:
    Statue(const assets::AssetSet& parentAssets, std::string_view textureString);
};
