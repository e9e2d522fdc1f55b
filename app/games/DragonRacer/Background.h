#pragma once
#include <memory>
#include <vector>

#include "games/DragonRacer/BG_Fog.h"
#include "games/DragonRacer/BgLayer.h"
#include "platform/assets/asset_set.h"

// The race's scenery: a fixed sky, layers that slide left at their own parallax rates and
// wrap, the fog band of level 1 and the two cave strips of level 2. It moves at its own
// constant rate, whatever the race's speed. The layers are built when it is added to the
// stage.
class Background : public gpu::Sprite {
  public:
    static constexpr double DEFAULT_SCROLL_SPEED = 100;  // units a second
    static constexpr double CAVE_SHARE = 0.5;
    static constexpr double CAVE_WRAP_OVERLAP = 20;

    Background(std::shared_ptr<assets::AssetSet> newAssets, int level);

    void Update(double timePassed);

    double scrollSpeed() const { return _scrollSpeed; }
    void setScrollSpeed(double v) { _scrollSpeed = v; }
    int level() const { return level_; }

    // The moving layers by their names (bgLayer1 to bgLayer9; null for those a level lacks).
    const std::shared_ptr<BgLayer>& layer(int n) const {
        return layers_[static_cast<std::size_t>(n)];
    }
    const std::shared_ptr<BG_Fog>& fog() const { return fog_; }
    const gpu::ImagePtr& caveStrip(int i) const { return caves_[static_cast<std::size_t>(i)]; }
    bool built() const { return built_; }

  private:
    void build();
    void buildLevel1();
    void buildOther();
    std::shared_ptr<BgLayer> addLayer(int n, const char* picture, double height, double x,
                                      double parallax, bool mirrored = false);

    std::shared_ptr<assets::AssetSet> assets_;
    int level_;
    double _scrollSpeed = DEFAULT_SCROLL_SPEED;
    bool built_ = false;
    std::vector<std::shared_ptr<BgLayer>> layers_ = std::vector<std::shared_ptr<BgLayer>>(10);
    std::shared_ptr<BG_Fog> fog_;
    gpu::ImagePtr caves_[2];
};
