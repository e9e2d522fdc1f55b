#pragma once
#include <string_view>

#include "games/DragonRacer/RacerObject.h"

// A tree of kind "small", "med", "large" or "bunch" (three trees, four boxes).
class Tree : public RacerObject {
  public:
    Tree(std::string_view type, const assets::AssetSet& parentAssets);

  private:
    void buildSingle(const assets::AssetSet& parentAssets, std::string_view picture,
                     double widthShare, double heightShare, double topHeightShare);
    void buildBunch(const assets::AssetSet& parentAssets);
};
