/*
 * Starts the clip on the frame clock and centres a hitbox smaller than the picture on it.
 */
#include "games/DragonRacer/SpeedBoost.h"

SpeedBoost::SpeedBoost(gpu::MovieClipPtr mc) : mc_(std::move(mc)) {
    setName("speedBoost");
    addChild(mc_);
    addToFrameClock(mc_);
    const double W = mc_->width(), H = mc_->height();
    addHitbox(W / 1.4, H / 1.5, W / 2 - W / 2.8, H / 2 - H / 3);
}
