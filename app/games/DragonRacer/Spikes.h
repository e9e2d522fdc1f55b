#pragma once
#include <array>
#include <string>

#include "games/DragonRacer/RacerObject.h"

// Level 2's spikes: a row of seven hanging from the top of the stage and a mirrored row
// standing on its bottom, each spike raised by its own jitter, drawn once.
class Spikes : public RacerObject {
  public:
    static constexpr int SPIKES_PER_ROW = 7;
    static constexpr int MIDDLE_SLOT = 3;

    explicit Spikes(const assets::AssetSet& parentAssets);

    // Shows the rows and sets the boxes: `position` "ceiling", "floor" or anything else
    // (both); `type` "single" (the middle spike only) or anything else (all seven).
    void setUp(const std::string& position, const std::string& type);

    const gpu::SpritePtr& topRow() const { return topRow_; }
    const gpu::SpritePtr& bottomRow() const { return bottomRow_; }

  private:
    gpu::SpritePtr makeRow(const assets::AssetSet& parentAssets, double& rowHeight);

    gpu::SpritePtr topRow_, bottomRow_;
    gpu::QuadPtr topBox_, bottomBox_;
    double spikeWidth_ = 0;
};

// The jitter list shared by both spike kinds: how far each spike is raised.
inline constexpr std::array<double, 11> pillarPositions = {10, 25, 5,  30, 20, 10,
                                                           14, 10, 25, 28, 10};
// One draw from the list, int(random × 11).
double spikeJitter();
