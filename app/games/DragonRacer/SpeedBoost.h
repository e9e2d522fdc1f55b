#pragma once
#include "games/DragonRacer/RacerObject.h"

// A wind tunnel: its clip loops on the frame clock from the start.
class SpeedBoost : public RacerObject {
  public:
    explicit SpeedBoost(gpu::MovieClipPtr mc);

    void setActive(bool active) { active_ = active; }
    bool getActive() const { return active_; }
    const gpu::MovieClipPtr& clip() const { return mc_; }

  private:
    gpu::MovieClipPtr mc_;
    bool active_ = true;
};
