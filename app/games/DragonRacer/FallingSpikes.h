#pragma once
#include "games/DragonRacer/RacerObject.h"

// Level 2's ceiling row with a gap in the middle, where one spike hangs that shakes and
// drops once the race calls dropSpike().
class FallingSpikes : public RacerObject {
  public:
    static constexpr double SHAKE_LEG_SECONDS = 0.1;
    static constexpr int SHAKE_REPEATS = 6;
    static constexpr double FALL_SECONDS = 3;

    explicit FallingSpikes(const assets::AssetSet& parentAssets);

    // The falling spike and its box back to y 0, any running drop cut off.
    void resetSpike();
    // The drop speed; 0, a negative or an unreadable speed means the spike never drops.
    void setSpeed(double num) { speed_ = num; }
    double speed() const { return speed_; }
    void dropSpike();

    double spikeDelay = 1.25;
    const gpu::ImagePtr& fallingSpike() const { return fallingSpike_; }
    const gpu::QuadPtr& fallingBox() const { return fallingBox_; }

  private:
    void shake();
    void fall();
    void stopDrop();

    gpu::SpritePtr row_;
    gpu::ImagePtr fallingSpike_;
    gpu::QuadPtr fallingBox_;
    double restX_ = 0;  // x0, the falling spike's place over the gap
    double speed_ = 1;
};
