#pragma once
#include "games/DragonRacer/RacerObject.h"

// The start and finish line: its island picture in front of two waving flags.
class StartingIsland : public gpu::Sprite {
  public:
    StartingIsland(const assets::AssetSet& parentAssets, int currentLevel);

    void destroy() { removeChildren(0, -1, true); }
    const gpu::MovieClipPtr& flag(int i) const { return flags_[i & 1]; }

  private:
    gpu::MovieClipPtr flags_[2];
};
