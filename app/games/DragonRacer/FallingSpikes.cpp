/*
 * Builds a ceiling row of six still spikes with a seventh over the gap, and drops that one in
 * steps: dropSpike() waits, shake() rattles it and fall() sends it down. Each step starts the next
 * through a weak pointer, so an object freed meanwhile ends the chain. The picture and its hitbox
 * are separate objects, so resets and falls must move both.
 */
#include "games/DragonRacer/FallingSpikes.h"

#include <cmath>

#include "Zentrova.h"
#include "games/DragonRacer/Spikes.h"
#include "platform/tween/tweener.h"

FallingSpikes::FallingSpikes(const assets::AssetSet& parentAssets) {
    setName("fallingSpikes");
    row_ = addChild(std::make_shared<gpu::Sprite>());
    auto texture = parentAssets.getTexture("spike1");
    const double w = texture ? texture->width() : 0;
    // Index 3 is left out, which opens the gap from 3w to 4w.
    for (int i : {0, 1, 2, 4, 5, 6}) {
        auto spike = row_->addChild(racerImage(texture, "spike1"));
        spike->setPosition(i * w, -spikeJitter());
    }
    row_->setY(-10);
    fallingSpike_ = addChild(racerImage(parentAssets, "spike_falling"));
    // Centres the spike on the gap: with w = 100 and a spike 80 wide, 350 - 40 = 310.
    restX_ = 3.5 * w - fallingSpike_->width() / 2;
    fallingSpike_->setPosition(restX_, 0);
    fallingBox_ = addHitbox(fallingSpike_->width(), fallingSpike_->height(), restX_, 0);
    // The row box keeps to the object's origin: it does not follow the row's lift.
    const gpu::Rect row = row_->getBounds(row_.get());
    addHitbox(row.width, row.height, 0, 0);
    setPivotX(3.5 * w);
}

void FallingSpikes::stopDrop() {
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCalls({this, "shake"});
    tweener.killTweensOf(fallingSpike_.get());
    tweener.killTweensOf(fallingBox_.get());
}

void FallingSpikes::resetSpike() {
    stopDrop();
    fallingSpike_->setPosition(restX_, 0);
    fallingBox_->setPosition(restX_, 0);
}

void FallingSpikes::dropSpike() {
    // The left end of the shake, which then swings 2 to either side of restX_.
    fallingSpike_->setX(restX_ - 2);
    // A speed of 0 or below, or one that is not a finite number, leaves the spike hanging.
    if (!(speed_ > 0) || !std::isfinite(speed_)) return;
    // A higher speed shortens only this wait: at speed 2 it is 1.25 / 2 = 0.625 s.
    const double delay = spikeDelay / speed_;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tween::Tweener::instance().delayedCall(delay,
                                           [weak] {
                                               if (auto self = weak.lock())
                                                   static_cast<FallingSpikes&>(*self).shake();
                                           },
                                           {this, "shake"});
}

void FallingSpikes::shake() {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tween::Tweener::instance().to(fallingSpike_, SHAKE_LEG_SECONDS, {{"x", restX_ + 2}},
                                  {.repeat = SHAKE_REPEATS, .yoyo = true, .onComplete = [weak] {
                                       if (auto self = weak.lock())
                                           static_cast<FallingSpikes&>(*self).fall();
                                   }});
}

void FallingSpikes::fall() {
    // The shake ends off centre, so x is put back over the hitbox, which did not shake.
    fallingSpike_->setX(restX_);
    const double bottom = Zentrova::STAGE_HEIGHT + fallingSpike_->height();
    tween::Tweener::instance().to(fallingSpike_, FALL_SECONDS, {{"y", bottom}});
    tween::Tweener::instance().to(fallingBox_, FALL_SECONDS, {{"y", bottom}});
}
