/*
 * Puts a clip on the frame clock and counts its passes across all playShark calls. Call
 * addToJuggler before playShark, because it stops the clip again after adding it.
 */
#include "games/DragonRacer/Shark.h"

Shark::Shark(gpu::MovieClipPtr mc) : mc_(std::move(mc)) {
    setName("shark");
    mc_->setFps(12);
    addChild(mc_);
    mc_->addEventListener(gpu::events::kComplete, [this](core::Event&) { passDone(); }, {this, 1});
    const double W = mc_->width(), H = mc_->height();
    addHitbox(0.8 * W, 0.9 * H, 0.1 * W, 0.1 * H);
    setPivotX(W / 2);
}

void Shark::addToJuggler() {
    addToFrameClock(mc_);
    mc_->stop();
}

void Shark::playShark() {
    mc_->setCurrentFrame(0);
    mc_->play();
}

void Shark::passDone() {
    // Testing for equality makes the shutdown happen just once.
    if (++passes_ != STOP_AFTER_PASSES) return;
    mc_->stop();
    removeFromFrameClock(mc_.get());
}
