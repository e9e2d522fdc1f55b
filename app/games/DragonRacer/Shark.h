#pragma once
#include "games/DragonRacer/RacerObject.h"

// One of level 1's two sea creatures. Its clip loops once started; the sixth pass of its
// whole life stops it on frame 0 and takes it off the frame clock.
class Shark : public RacerObject {
  public:
    static constexpr int STOP_AFTER_PASSES = 6;

    explicit Shark(gpu::MovieClipPtr mc);

    void addToJuggler();
    void playShark();
    const gpu::MovieClipPtr& clip() const { return mc_; }
    int passes() const { return passes_; }

  private:
    void passDone();

    gpu::MovieClipPtr mc_;
    int passes_ = 0;
};
