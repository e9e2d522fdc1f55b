/*
 * Shows a rival dragon as an idle or a flying clip and moves it in two separate ways. setSpeed
 * begins the race: it shows the flying clip, picks a start-line run that moveX plays out, and
 * schedules the steady drift that Update applies. moveX scales its step by the time passed, while
 * Update adds a fixed step per call.
 */
#include "games/DragonRacer/DragonMC.h"

#include "games/DragonRacer/RacerObject.h"
#include "platform/core/weak_bind.h"
#include "platform/tween/tweener.h"

namespace {

struct StartRun {
    double target, initial;
};

// The start-line run by the player's place (rows) and the rival's own place (columns);
// a rival cannot share the player's place.
constexpr StartRun kNone{0, 0};
// With the player in place 2, a rival in place 1 gets {30, 1} and speeds forward from 1 towards
// 30. With the player in place 1, a rival in place 4 gets {-14, -2} and falls back.
constexpr StartRun kStartRuns[4][4] = {
    {kNone, {-4, 0}, {-9, -2}, {-14, -2}},
    {{30, 1}, kNone, {-8, -1}, {-15, -2.5}},
    {{40, 1}, {25, 0.5}, kNone, {-10, -3}},
    {{50, 2}, {30, 1}, {10, 0.5}, kNone},
};

}  // namespace

DragonMC::DragonMC(const assets::AssetSet& assets, const std::string& idleString,
                   const std::string& flyingString) {
    idleMC = racerClip(assets, idleString);
    flyingMC = racerClip(assets, flyingString);
    // Both clips start stopped and hidden, so nothing shows until playIdle or playFlying is
    // called.
    for (const auto& clip : {idleMC, flyingMC}) {
        addToFrameClock(clip);
        clip->stop();
        clip->setVisible(false);
        clip->setTouchable(false);
        addChild(clip);
    }
    const gpu::Rect bounds = getBounds(this);
    setPivot(static_cast<int>(bounds.width / 2), static_cast<int>(bounds.height / 2));
}

DragonMC::~DragonMC() {
    // Cancels the drift call setSpeed may have left pending, even if Destroy was not called.
    tween::Tweener::instance().killDelayedCallsOf(this);
}

void DragonMC::playIdle() {
    if (flyingMC->visible()) {
        flyingMC->setVisible(false);
        flyingMC->stop();
    }
    idleMC->setVisible(true);
    idleMC->setCurrentFrame(0);
    idleMC->play();
}

void DragonMC::playFlying() {
    if (idleMC->visible()) {
        idleMC->setVisible(false);
        idleMC->stop();
    }
    flyingMC->setVisible(true);
    flyingMC->setCurrentFrame(0);
    flyingMC->play();
}

void DragonMC::setSpeed(int playerPosition) {
    playFlying();
    tween::Tweener::instance().delayedCall(
        DRIFT_DELAY,
        core::weakBind(core::weakFrom(this), &DragonMC::setMovementSpeed, playerPosition),
        {this, "setMovementSpeed"});
    // Places outside 1 to 4, or equal places, leave the speeds as they were; if both are 0, the
    // first moveX ends the run.
    if (playerPosition >= 1 && playerPosition <= 4 && currentPlace >= 1 && currentPlace <= 4 &&
        playerPosition != currentPlace) {
        const StartRun& run = kStartRuns[playerPosition - 1][currentPlace - 1];
        startLineSpeed = run.target;
        currentSpeed = run.initial;
    }
    moving = true;
}

void DragonMC::moveX(double timePassed) {
    if (startLineSpeed == 0 && currentSpeed == 0) {
        moving = false;
        return;
    }
    // Reaching the target sets it to 0, but that call still moves at the speed reached. The next
    // call zeroes the speed, and the one after clears moving.
    if (startLineSpeed < 0) {
        currentSpeed -= BRAKING;
        if (currentSpeed <= startLineSpeed) startLineSpeed = 0;
    } else if (startLineSpeed > 0) {
        currentSpeed *= acceleration;
        if (currentSpeed >= startLineSpeed) startLineSpeed = 0;
    } else {
        currentSpeed = 0;
    }
    setX(x() + currentSpeed * timePassed);
}

void DragonMC::setMovementSpeed(int playerPos) {
    // The further back the player is, the less the rival gains; at place 4 it drifts backwards.
    moveSpeed = playerPos == 1 ? 1 : playerPos == 2 ? 0.55 : playerPos == 3 ? 0.25 : -0.1;
}

void DragonMC::Update(bool speedUp) {
    // Doubling works in either direction: a drift of -0.1 becomes -0.2.
    setX(x() + (speedUp ? 2 * moveSpeed : moveSpeed));
}

void DragonMC::Destroy() {
    tween::Tweener::instance().killDelayedCallsOf(this);
    for (const auto& clip : {idleMC, flyingMC}) removeFromFrameClock(clip.get());
    removeChildren(0, -1, true);
}
