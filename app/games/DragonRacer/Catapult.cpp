/*
 * Joins the arm to its base and passes each throw on to the arm; launch raises sheepShooting and
 * reset clears it.
 */
#include "games/DragonRacer/Catapult.h"

Catapult::Catapult(const assets::AssetSet& assets, std::shared_ptr<Sheep> sheep) {
    arm_ = addChild(
        std::make_shared<CatapultArm>(racerImage(assets, "CatapultArm"), std::move(sheep)));
    arm_->setPosition(0, arm_->height() / 2);
    auto base = addChild(racerImage(assets, "CatapultBase"));
    base->setPivotX(base->width() / 2);
}

void Catapult::launch() {
    sheepShooting = true;
    arm_->rotateArm();
}

void Catapult::reset() {
    sheepShooting = false;
    arm_->reset();
}

void Catapult::destroy() {
    // The arm goes first, so its tweens stop before the children are removed.
    arm_->destroy();
    removeChildren(0, -1, true);
}
