/*
 * Throws the sheep with three tweens at once: one turns the arm, one spins the sheep, and one runs
 * a progress number from 0 to 1 that flightPoint turns into a position. sheepPos, set in the
 * constructor, is both the start of the curve and the place where reset puts the sheep back.
 * Tweens are stopped before a position is set by hand, as a running one would overwrite it.
 */
#include "games/DragonRacer/CatapultArm.h"

#include <algorithm>

#include "platform/tween/tweener.h"

namespace {

gpu::Point offset(gpu::Point s, double dx, double dy) {
    return {s.x + dx, s.y + dy};
}

gpu::Point middle(gpu::Point a, gpu::Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

CatapultArm::CatapultArm(gpu::ImagePtr image, std::shared_ptr<Sheep> sheep)
    : arm_(std::move(image)), sheep_(std::move(sheep)) {
    const double Wa = arm_->width(), Ha = arm_->height();
    // Added before the arm, so the sheep is drawn behind it.
    addChild(sheep_);
    arm_->setPivot(Wa / 1.5, 0);
    arm_->setPosition(Wa / 1.5, 0);
    addChild(arm_);
    sheepPos = {sheep_->width() / 2, Ha / 2};
    sheep_->setPosition(sheepPos.x, sheepPos.y);
    const gpu::Rect r = getBounds(this);
    setPivot(r.width / 1.5, r.height / 2);
    flightTarget_ = tween::ValueTarget::make(
        "flight", [this] { return flight_; },
        [this](double t) {
            flight_ = t;
            const gpu::Point p = flightPoint(t);
            sheep_->setPosition(p.x, p.y);
        });
}

gpu::Point CatapultArm::flightPoint(double t) const {
    const gpu::Point S = sheepPos;
    // The first four points steer one curve piece each and the fifth is the landing point. Inner
    // joints lie midway between neighbouring control points, so the path does not kink there.
    const gpu::Point P[5] = {offset(S, 200, -400), offset(S, 600, -450), offset(S, 900, -250),
                             offset(S, 1100, 100), offset(S, 1300, 400)};
    const gpu::Point starts[4] = {S, middle(P[0], P[1]), middle(P[1], P[2]), middle(P[2], P[3])};
    const gpu::Point ends[4] = {starts[1], starts[2], starts[3], P[4]};
    t = std::clamp(t, 0.0, 1.0);
    // At t = 0.6 the product is 2.4: segment 2, u = 0.4. At t = 1 it is 4, and the min keeps
    // segment 3 with u = 1, the end of the flight.
    const int segment = std::min(3, static_cast<int>(t * 4));
    const double u = t * 4 - segment;
    const gpu::Point a = starts[segment], c = P[segment], b = ends[segment];
    const double k0 = (1 - u) * (1 - u), k1 = 2 * u * (1 - u), k2 = u * u;
    return {k0 * a.x + k1 * c.x + k2 * b.x, k0 * a.y + k1 * c.y + k2 * b.y};
}

void CatapultArm::rotateArm() {
    auto& tweener = tween::Tweener::instance();
    tweener.to(arm_, ARM_SECONDS, {{"rotation", ARM_ROTATION}});
    // Progress still holds the last throw's value and must return to 0, or the next flight would
    // begin partway.
    flight_ = 0;
    tweener.to(flightTarget_, FLIGHT_SECONDS, {{"flight", 1.0}}, {.ease = "linear"});
    tweener.to(sheep_, FLIGHT_SECONDS, {{"rotation", SHEEP_ROTATION}}, {.ease = "linear"});
}

void CatapultArm::stopSheep() {
    auto& tweener = tween::Tweener::instance();
    tweener.killTweensOf(flightTarget_.get());
    tweener.killTweensOf(sheep_.get());
}

void CatapultArm::reset() {
    stopSheep();
    tween::Tweener::instance().killTweensOf(arm_.get());
    sheep_->setRotation(0);
    sheep_->setPosition(sheepPos.x, sheepPos.y);
    arm_->setRotation(0);
}

void CatapultArm::hideSheep() {
    // The arm's own tween is left to finish its turn.
    stopSheep();
    sheep_->setY(800);
}

void CatapultArm::destroy() {
    stopSheep();
    tween::Tweener::instance().killTweensOf(arm_.get());
    removeChildren(0, -1, true);
}
