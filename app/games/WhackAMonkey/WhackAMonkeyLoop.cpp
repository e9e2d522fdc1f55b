// The target game's pop-up loop: raising figures, the ramp, the per-frame step, the shots
// and the scoring.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Zentrova.h"
#include "games/WhackAMonkey/WhackAMonkey.h"
#include "platform/core/random.h"
#include "platform/core/whole_number.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "platform/particles/particle_system.h"

namespace {

// Runs one stage's play through three paths that share the figures, the hole and kind lists and
// the counters. A delayed call raises a figure and books itself again, while a slower one lets
// more figures be up at once. The frame step moves the figures' clock on, turns a finished rise
// into a drop and a finished drop or hit into rest, which frees the hole. A tap sends the orb
// flying, and its arrival plays the hit and scores. Reaching the goal calls changeStage and the
// fifth miss calls EndGame; from either point taps and misses no longer count.
constexpr double kOffset = Zentrova::STAGE_OFFSET;
constexpr double kShotMiddle = 683;
constexpr double kOrbLeftX = 653, kOrbRightX = 715, kOrbY = 613, kParkedX = 1500;
constexpr double kFlight = 0.1;
constexpr double kTrailSeconds = 0.2;
constexpr double kPraiseX = 683, kPraiseY = 284, kPraiseSeconds = 0.1;
// Together with this, the number names the impact clip's listener, so it can be removed without
// keeping the bound function.
constexpr int kImpactListener = 7;

// Callers multiply by n and floor to get 0 to n - 1: a draw of 0.99 times 7 is 6.93, so 6, and the
// added 1 makes it the seventh sound.
double chance() {
    return core::Random::instance().uniform();
}

template <typename T>
bool listed(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
void unlist(std::vector<T>& list, const T& value) {
    // Takes out the first match only. A kind can be listed twice once four figures may be up, and
    // the entry of the one still up has to stay.
    auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end()) list.erase(at);
}

}  // namespace

// Touches neither the score nor the miss marks on screen, nor the delayed calls. Holes left in
// playingArray would keep their figures down in the next round.
void WhackAMonkey::resetLoop() {
    maxMonkeys = 1;
    currentMonkeys = 0;
    playingArray.clear();
    hunterArray.clear();
    TimeMultiplier = 1;
    currentMonkeyIncreases = 0;
    // Starting at 1 with a target of 8, the counter gets there after seven rises, and only then
    // may a sheep come up.
    sheepCounter = 1;
    sheepTargetNum = 8;
    sheepGo = false;
    currentNumOfMiss = 0;
}

void WhackAMonkey::timerComplete() {
    if (currentMonkeys < maxMonkeys && armatureVector.size() > 1) {
        // Every figure that may rise now, the dragon (last) and the first figure never; a
        // uniform pick among them is what drawing until one passes would give, and with none
        // nothing rises.
        std::vector<std::size_t> candidates;
        for (std::size_t i = 1; i + 1 < armatureVector.size(); ++i) {
            const Target& figure = *armatureVector[i];
            if (!figure.built()) continue;
            if (i < posArray.size() && listed(playingArray, posArray[i])) continue;
            // While fewer than four may be up, two figures of the same kind are not up together.
            if (maxMonkeys < 4 && listed(hunterArray, figure.kind())) continue;
            if (figure.isSheep() && !sheepGo) continue;
            candidates.push_back(i);
        }
        if (!candidates.empty()) {
            const auto pick = static_cast<std::size_t>(
                std::floor(chance() * static_cast<double>(candidates.size())));
            // The min keeps the index inside the list even if the draw were exactly 1.
            const std::size_t i = candidates[std::min(pick, candidates.size() - 1)];
            Target& figure = *armatureVector[i];
            if (figure.isSheep()) sheepGo = false;
            playingArray.push_back(i < posArray.size() ? posArray[i] : 0);
            hunterArray.push_back(figure.kind());
            ++currentMonkeys;
            const std::string& state = figure.state();
            // A figure stays in its family of clips: from idle2 it rises with in2, drops with out2
            // and rests in idle2 again.
            figure.play(state == "idle2" || state == "out2" || state == "hit2" ? "in2" : "in1");
            if (figure.isSheep()) {
                const int k = static_cast<int>(std::floor(chance() * 5));
                playSound("sheepPopsUp" + std::to_string(k + 1), Zentrova::soundVolume);
            } else {
                const int k = static_cast<int>(std::floor(chance() * 7));
                playSound("vikingAppears" + std::to_string(k + 1), Zentrova::soundVolume);
            }
            // Counting stands still while a sheep is due. The sheep's own rise clears sheepGo
            // above and so counts as the first of the next round: with a target of 6, five more
            // rises follow before another sheep is allowed.
            if (!sheepGo) ++sheepCounter;
            if (sheepCounter == sheepTargetNum) {
                sheepCounter = 0;
                sheepTargetNum = 6 + static_cast<std::int32_t>(std::floor(chance() * 4));
                sheepGo = true;
            }
        }
    }
    // Booked again even when nothing rose, otherwise one full field would end the loop.
    timerGo();
}

void WhackAMonkey::timerGo() {
    tween::Tweener::instance().delayedCall(chance() * TimeMultiplier,
                                           core::weakBind(this, &WhackAMonkey::timerComplete),
                                           callKey("timerComplete"));
}

void WhackAMonkey::IncreaseMonkeys() {
    // The count is tested before it goes up, so from 0 nine calls pass and maxMonkeys climbs from
    // 1 to 10.
    if (currentMonkeyIncreases <= maxMonkeyIncreases) {
        ++currentMonkeyIncreases;
        ++maxMonkeys;
        // Set to 2 here, the multiplier is lowered to 1 at the end of this same call, and to 0 by
        // the next one. From then on the wait between rises is zero.
        if (maxMonkeys == 2) TimeMultiplier = 2;
    }
    tween::Tweener::instance().delayedCall(MONKEY_INCREASE_TIMER,
                                           core::weakBind(this, &WhackAMonkey::IncreaseMonkeys),
                                           callKey("IncreaseMonkeys"));
    // A whole number: lowering it by a tenth drops it to the next whole number below.
    if (TimeMultiplier > 0)
        TimeMultiplier = core::truncatedOr<std::int32_t>(TimeMultiplier - 0.1, 0);
}

void WhackAMonkey::onEnterFrameHandler() {
    const std::int64_t now = host::Runtime::instance().milliseconds();
    // The step is in seconds, so 16 ms gives 0.016. It comes before the passes below so that they
    // see clips that ended in this frame. lastClockMs must be recent when frames begin, or the
    // first step covers the whole gap.
    clock.advanceTime(static_cast<double>(now - lastClockMs) * 0.001);
    lastClockMs = now;

    // Restarting the short burst on every frame keeps the particles coming for as long as the
    // praise is visible.
    if (amazingJob && amazingJob->alpha() > 0 && praiseParticleSystem) {
        praiseParticleSystem->setEmitterX(kPraiseX + kOffset);
        praiseParticleSystem->setEmitterY(kPraiseY);
        praiseParticleSystem->start(kPraiseSeconds);
    }

    // A figure may be disposed by a handler below (the fifth miss changes nothing in the
    // lists, but a copy keeps every figure alive through the pass).
    const std::vector<TargetPtr> figures = armatureVector;
    for (const TargetPtr& figure : figures) {
        if (!figure->isComplete()) continue;
        if (figure->state() == "in1")
            figure->play("out1");
        else if (figure->state() == "in2")
            figure->play("out2");
    }
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Target& figure = *figures[i];
        // Held by value, because play below changes the state and the miss test still needs the
        // clip that ended.
        const std::string state = figure.state();
        if (!figure.isComplete()) continue;
        if (state != "out1" && state != "out2" && state != "hit1" && state != "hit2") continue;
        if (i < posArray.size()) unlist(playingArray, posArray[i]);
        unlist(hunterArray, figure.kind());
        const bool family2 = state == "out2" || state == "hit2";
        figure.play(family2 ? "idle2" : "idle");
        --currentMonkeys;
        // Only a hunter that got away costs a miss. One that was hit ends in hit1 or hit2, and a
        // sheep may leave freely.
        if ((state == "out1" || state == "out2") && figure.isHunter()) AddMissX();
    }
}

void WhackAMonkey::tapAnimals(core::Event& event) {
    auto& touchEvent = static_cast<gpu::TouchEvent&>(event);
    const auto touches = touchEvent.getTouches(sceneRoot.get());
    if (touches.empty()) return;
    const gpu::Touch& touch = *touches.back();
    if (touch.phase != core::TouchPhase::Began) return;
    const gpu::Point at = touch.getLocation(sceneRoot.get());
    // The loop does not stop at the first match. Where figures overlap, each fireAt replaces the
    // flight before it, so the one latest in the list gets the shot. A tap on no figure fires
    // nothing.
    for (std::size_t i = 0; i < armatureVector.size(); ++i) {
        const Target& figure = *armatureVector[i];
        if (figure.isDragon() || !figure.built()) continue;
        // Also true while both numbers are still 0, so taps do nothing before a goal is set.
        if (score == pointsNeeded || currentNumOfMiss == maxNumOfMiss) continue;
        const std::string& state = figure.state();
        if (state == "hit1" || state == "hit2" || state == "idle" || state == "idle2") continue;
        if (!figure.sprite()->getBounds(sceneRoot.get()).containsClosed(at)) continue;
        fireAt(i, at);
    }
}

void WhackAMonkey::fireAt(std::size_t index, gpu::Point at) {
    const bool left = at.x < kShotMiddle + kOffset;
    const TargetPtr& dragon = armatureVector.back();
    if (dragon->isDragon()) dragon->play(left ? "Fire Left" : "Fire right");
    const double startX = (left ? kOrbLeftX : kOrbRightX) + kOffset;
    laserOrb->setPosition(startX, kOrbY);
    // The angle in degrees, less 90: a target straight above the orb gives -90 - 90 = -180, one
    // level with it on the right gives -90.
    laserOrb->setRotation(std::atan2(at.y - kOrbY, at.x - startX) * 180 / std::numbers::pi - 90);
    // One orb, one flight: a new shot replaces a flight still under way, which never arrives.
    orbFlight.kill();
    // The tapped point and the index are fixed now, while the figure's state is read on arrival, a
    // tenth of a second later.
    orbFlight = tween::Tweener::instance().to(
        laserOrb, kFlight, {{"x", at.x}, {"y", at.y}},
        {.onUpdate = core::weakBind(this, &WhackAMonkey::sparkles),
         .onComplete = core::weakBind(this, &WhackAMonkey::shotDone, at.x, at.y, index)});
}

void WhackAMonkey::sparkles() {
    if (!shotParticleSystem) return;
    shotParticleSystem->setEmitterX(laserOrb->x());
    shotParticleSystem->setEmitterY(laserOrb->y());
    shotParticleSystem->start(kTrailSeconds);
}

void WhackAMonkey::shotDone(double x, double y, std::size_t index) {
    laserOrb->setX(kParkedX);
    // After the fifth miss the game is over: a shot still in the air changes nothing.
    if (currentNumOfMiss == maxNumOfMiss || index >= armatureVector.size()) return;
    Target& figure = *armatureVector[index];
    const std::string& state = figure.state();
    if (state == "in1" || state == "out1")
        figure.play("hit1");
    else if (state == "in2" || state == "out2")
        figure.play("hit2");

    impact->stop();
    impact->setPosition(x, y);
    // A second shot can land before the clip has finished. Removing first leaves one listener, and
    // stopping first lets the clip start over at the new place.
    impact->removeEventListener(gpu::events::kComplete, {this, kImpactListener});
    impact->addEventListener(gpu::events::kComplete, core::weakBind(this, &WhackAMonkey::doneFire),
                             {this, kImpactListener});
    impact->play();

    if (figure.isHunter()) {
        score += monkeyValue;
        showScore();
        // The score rises by one at a time, so the equality is met exactly once on the way up, and
        // only in the endless stage.
        if (pointsNeeded == boatInfinite && score == 100) highScoreStars = 3;
        const int k = static_cast<int>(std::floor(chance() * 4));
        playSound("whackMonkey" + std::to_string(k + 1), Zentrova::soundVolume);
        if (score == pointsNeeded) changeStage();
    } else if (figure.isSheep()) {
        const int k = static_cast<int>(std::floor(chance() * 4));
        playSound("hitSheep" + std::to_string(k + 1), Zentrova::soundVolume);
        // A sheep's miss is counted here at the hit; the frame step counts hunters only, so it is
        // not charged twice.
        if (score != pointsNeeded) AddMissX();
    }
}

void WhackAMonkey::doneFire() {
    impact->removeEventListener(gpu::events::kComplete, {this, kImpactListener});
    impact->stop();
    impact->setX(1366 + impact->width());
}

void WhackAMonkey::AddMissX() {
    // Stops a sixth mark and a second EndGame, and keeps figures still dropping after the goal
    // from costing anything.
    if (currentNumOfMiss == maxNumOfMiss || score == pointsNeeded) return;
    // The count before the increase is the index, 0 to 4, so maxNumOfMiss must not exceed the size
    // of strikes.
    strikes[static_cast<std::size_t>(currentNumOfMiss)]->setVisible(true);
    playSound("missRat", Zentrova::soundVolume);
    ++currentNumOfMiss;
    if (currentNumOfMiss == maxNumOfMiss) EndGame();
}
