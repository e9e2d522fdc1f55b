/*
 * Shows a paused clip, with a centred hitbox half its width and height and the pivot in its
 * middle.
 */
#include "games/DragonRacer/Sheep.h"

Sheep::Sheep(gpu::MovieClipPtr mc, bool black) : mc_(std::move(mc)), black_(black) {
    setName("Sheep");
    mc_->pause();
    addChild(mc_);
    const double W = mc_->width(), H = mc_->height();
    addHitbox(W / 2, H / 2, W / 4, H / 4);
    const gpu::Rect r = getBounds(this);
    setPivot(r.width / 2, r.height / 2);
}
