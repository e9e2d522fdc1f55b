#pragma once
#include <string_view>

#include "games/DragonRacer/RacerObject.h"

// A stone pillar of type "1", "2" or "3". Only the body box counts as a hit; meeting the top
// box (not in the hit-box list) lets the dragon glide.
class Pillar : public RacerObject {
  public:
    Pillar(std::string_view type, const assets::AssetSet& parentAssets,
           std::string_view textureString);

    const gpu::QuadPtr& getTopHitbox() const { return topHitbox_; }

  private:
    gpu::QuadPtr topHitbox_;
};
