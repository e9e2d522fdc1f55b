#pragma once
#include "games/DragonRacer/RacerObject.h"

// A sheep: its clip is never played; it shows one frame (standing, on the rope, falling).
class Sheep : public RacerObject {
  public:
    Sheep(gpu::MovieClipPtr mc, bool black);

    void playIdle() { mc_->setCurrentFrame(0); }
    void playRope() { mc_->setCurrentFrame(1); }
    void playFalling() { mc_->setCurrentFrame(2); }
    void setOnRope(bool onRope) { onRope_ = onRope; }
    bool getOnRope() const { return onRope_; }
    bool isBlack() const { return black_; }
    void Destroy() { dispose(); }
    const gpu::MovieClipPtr& clip() const { return mc_; }

  private:
    gpu::MovieClipPtr mc_;
    bool black_;
    bool onRope_ = false;
};
