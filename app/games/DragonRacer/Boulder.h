#pragma once
#include "games/DragonRacer/RacerObject.h"

// The rolling rock of level 2; the race tips it over and drops it.
class Boulder : public RacerObject {
  public:
    explicit Boulder(const assets::AssetSet& parentAssets);
};
