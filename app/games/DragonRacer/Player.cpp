/*
 * Moves the dragon, plays its animations and runs its knock-backs. Control methods such as
 * StartFly(), dive() and EndFly() set flags and pick an animation; Update() turns those flags into
 * velocity and height once per step. A hit or a crash starts a tween whose end calls returnHome(),
 * which starts the delayed end of invincibility. Frame events from the armature, or its completion
 * when they do not come, lead back to flying or gliding. The tween callbacks need the player to be
 * held in a shared pointer.
 */
#include "games/DragonRacer/Player.h"

#include <algorithm>
#include <array>

#include "Zentrova.h"
#include "games/DragonRacer/RacerObject.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/weak_bind.h"

namespace {

constexpr std::array<const char*, 4> kSheepBones = {"SHEEP01", "SHEEP02", "SHEEP03", "SHEEP04"};

// The animations whose ending frame event puts the dragon back to flying or gliding; when
// the data never fires that event, the animation's completion does the same.
struct EndingEvent {
    const char* animation;
    const char* label;
};
constexpr std::array<EndingEvent, 3> kEndingEvents = {
    EndingEvent{"speedUp", "doneRoll"},
    EndingEvent{"impact", "impact_End"},
    EndingEvent{"pickUp", "pickup_End"},
};

}  // namespace

Player::Player(std::shared_ptr<assets::AssetSet> assets, const std::string& name,
               sound::SoundManager& sm, skeleton::WorldClock& clock)
    : assets_(std::move(assets)), sm_(sm), clock_(clock) {
    setName(name);
    const std::string skeletonName = "charSkeleton" + name;
    const std::string textureName = "charTexture" + name;
    auto data = assets_->getObject(skeletonName);
    auto atlas = assets_->getTextureAtlas(textureName);
    if (data && factory_.addSkeletonData(*data, skeletonName)) {
        if (atlas) factory_.addTextureAtlas(atlas, textureName);
        armature_ = factory_.buildArmature("!!Characters/" + name);
    }
    if (armature_) {
        playerSprite = armature_->display();
        for (const char* bone : kSheepBones) armature_->setBoneVisible(bone, false);
        clock_.add(armature_);
        // No weak pointer can be made in the constructor, so the callback holds `this` and checks
        // destroyed_ instead.
        armature_->addFrameEventListener([this](const skeleton::FrameEvent& e) {
            if (!destroyed_) onFrameEvent(e.label);
        });
    } else {
        core::Log::error("DragonRacer: the dragon " + name + " has no usable skeleton (" +
                         skeletonName + ", " + textureName + ")");
        playerSprite = std::make_shared<gpu::Sprite>();
    }
    if (name == "Thornglide") playerSprite->setScale(THORNGLIDE_SCALE);
    addChild(playerSprite);

    impact = racerClip(*assets_, "impact2_");
    // Right edge at the figure's width and vertically centred on the origin: widths of 200 and 60
    // give x 140.
    impact->setPosition(playerSprite->width() - impact->width(), -impact->height() / 2);
    impact->setTouchable(false);
    addToFrameClock(impact);
    impact->stop();
    // Between bursts the clip rests on its first frame, out of sight.
    impact->setVisible(false);
    // The listener takes a weak pointer, because a clip owning a listener that owns the clip would
    // never be freed.
    impact->addEventListener(gpu::events::kComplete,
                             [clip = std::weak_ptr<gpu::MovieClip>(impact)](core::Event&) {
                                 if (auto c = clip.lock()) {
                                     c->stop();
                                     c->setVisible(false);
                                 }
                             });
    addChild(impact);

    const double w = width(), h = height();
    hitbox = std::make_shared<gpu::Quad>(75, 40);
    hitbox->setPosition(-15, -5);
    hitbox->setAlpha(0);
    hitbox->setTouchable(false);
    addChild(hitbox);
    sheepHitbox = std::make_shared<gpu::Quad>(0.8 * w, 0.75 * h);
    // The pivot is half the box's own size, 0.4 of 0.8 and 0.375 of 0.75, so the position below
    // places its centre.
    sheepHitbox->setPivot(0.4 * w, 0.375 * h);
    sheepHitbox->setPosition(0, 15);
    sheepHitbox->setAlpha(0);
    sheepHitbox->setTouchable(false);
    addChild(sheepHitbox);

    play("idle");
}

Player::~Player() {
    Destroy();
}

std::string Player::currentAnimation() const {
    return armature_ && !armature_->isDisposed() ? armature_->lastAnimationName() : std::string();
}

void Player::play(const std::string& animation) {
    if (!armature_ || armature_->isDisposed()) return;
    armature_->gotoAndPlay(animation,
                           animation == "pickUp" ? skeleton::kNoFade : skeleton::kDataFade);
}

void Player::flyOrGlide() {
    play(flying ? "flying" : "glide");
}

void Player::Update(double timePassed, int lowestPoint) {
    // An ending event the data never fires must not leave the dragon stuck in its animation.
    if (armature_ && !armature_->isDisposed() && armature_->isComplete()) {
        const std::string& last = armature_->lastAnimationName();
        for (const EndingEvent& ending : kEndingEvents)
            if (last == ending.animation) {
                onFrameEvent(ending.label);
                break;
            }
    }
    if (!start) return;
    const double dt = timePassed;
    int L = static_cast<int>(lowestPoint - height() / 2);
    // On a pillar the floor is the dragon's own height, so it neither sinks further nor meets the
    // crash test; climbing still works.
    if (glideOnPillar) L = static_cast<int>(y());
    // The hitbox sits at y -5, so with L 400 a crash needs y above 430. A smaller overlap is
    // settled as a landing below, unless the dragon climbs out of it.
    if (y() + hitbox->y() > L + CRASH_MARGIN) {
        crash(L);
        return;
    }
    // At a step of 1/60 s gravity adds 10 and a dive 50. A dragon knocked back by a hit falls even
    // while `flying` is set.
    if (diving)
        velocityY += GRAVITY * dt * DIVE_FACTOR;
    else if (!flying || hit)
        velocityY += GRAVITY * dt;
    else
        velocityY -= CLIMB_STEP;
    // Limits climbing only: from 0, six steps reach -270 and the seventh is held at -300.
    velocityY = std::max(velocityY, MAX_CLIMB);
    if (y() + velocityY * dt > L) {
        velocityY = 0;
        setY(L);
        diving = false;
        setRotation(0);
    } else {
        setY(y() + velocityY * dt);
    }
    if (y() < CEILING) {
        velocityY = 0;
        setY(CEILING);
    }
}

void Player::StartFly() {
    flying = true;
    diving = false;
    velocityY = 0;
    setRotation(0);
    const std::string current = currentAnimation();
    // These animations run to their end and then choose flying or glide themselves from the flag
    // just set.
    if (current != "impact" && current != "pickUp" && !isRolling) play("flying");
}

void Player::dive() {
    const std::string current = currentAnimation();
    if (current == "impact" || current == "pickUp") return;
    velocityY = 0;
    diving = true;
    setRotation(DIVE_ROTATION);
    if (!isRolling) play("glide");
}

// Starts no animation: the "doneFlying" frame event switches to glide once `flying` is clear.
void Player::EndFly() {
    flying = false;
    if (sm_.isPlaying("flyLoop")) sm_.stop("flyLoop");
}

void Player::playHitSound() {
    static constexpr std::array<const char*, 3> kHits = {"hit_1", "hit_2", "hit_3"};
    // A draw of 0.5 gives 1.5, cut to index 1; the min keeps a draw of 1.0 inside the table.
    const auto pick =
        std::min<std::size_t>(2, static_cast<std::size_t>(core::Random::instance().uniform() * 3));
    if (sm_.isPlaying("flyLoop")) sm_.stop("flyLoop");
    sm_.play(kHits[pick], Zentrova::soundVolume);
}

void Player::startBlink() {
    if (!playerSprite) return;
    tween::Tweener::instance().to(playerSprite, KNOCK_SECONDS, {{"alpha", BLINK_ALPHA}},
                                  {.repeat = -1, .yoyo = true});
}

// Refused while a knock-back is running; `invincible` is set here but not tested.
void Player::Hit() {
    if (knockedBack()) return;
    glideOnPillar = false;
    playHitSound();
    impact->setCurrentFrame(0);
    impact->setVisible(true);
    impact->play();
    diving = false;
    setRotation(0);
    play("impact");
    hit = true;
    startBlink();
    // Moves x alone, so Update() keeps applying gravity during the knock-back.
    knockTween_ = tween::Tweener::instance().to(
        weak_from_this(), KNOCK_SECONDS, {{"x", x() - KNOCK_BACK}},
        {.onComplete = core::weakBind(weakFrom(this), &Player::returnHome)});
    invincible = true;
    isRolling = false;
}

void Player::crash(int floorLine) {
    if (groundHit) return;
    // A crash takes over from a running hit: the hit's tween must go first, or two would move x
    // and both would call returnHome().
    if (hit) {
        knockTween_.kill();
        hit = false;
    }
    playHitSound();
    // An end still pending from an earlier knock-back would cut this one's invincibility short.
    invincibleCall_.kill();
    play("impact");
    groundHit = true;
    startBlink();
    // Also brings y to the floor line, since Update() returns early while the dragon is below the
    // crash margin.
    knockTween_ = tween::Tweener::instance().to(
        weak_from_this(), KNOCK_SECONDS, {{"x", x() - KNOCK_BACK}, {"y", floorLine}},
        {.onComplete = core::weakBind(weakFrom(this), &Player::returnHome)});
    invincible = true;
    isRolling = false;
    diving = false;
    setRotation(0);
}

// Ends either kind of knock-back. Without `flying` the impact animation plays on, and its ending
// event chooses glide.
void Player::returnHome() {
    hit = false;
    groundHit = false;
    if (flying) play("flying");
    tween::Tweener::instance().to(weak_from_this(), KNOCK_SECONDS, {{"x", startX}});
    scheduleInvincibilityEnd();
}

void Player::scheduleInvincibilityEnd() {
    invincibleCall_.kill();
    invincibleCall_ = tween::Tweener::instance().delayedCall(
        INVINCIBLE_AFTER_RETURN, core::weakBind(weakFrom(this), &Player::endInvincibility),
        {this, "endInvincibility"});
}

void Player::endInvincibility() {
    invincible = false;
    if (playerSprite) tween::Tweener::instance().to(playerSprite, KNOCK_SECONDS, {{"alpha", 1.0}});
}

void Player::Attack() {
    if (attacking || knockedBack()) return;
    play("pickUp");
    attacking = true;
    isRolling = false;
    attackCall_ = tween::Tweener::instance().delayedCall(ATTACK_SECONDS, [weak = weakFrom(this)] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        self->attacking = false;
        self->flyOrGlide();
    });
}

void Player::playBoost() {
    sm_.play("speedBoost", Zentrova::soundVolume);
    diving = false;
    setRotation(0);
    play("speedUp");
    isRolling = true;
}

void Player::PlayGlide() {
    if (!knockedBack()) play("glide");
}

void Player::playFinish() {
    play("finish");
}

void Player::onFrameEvent(const std::string& label) {
    if (label == "doneRoll") {
        isRolling = false;
        flyOrGlide();
    } else if (label == "impact_End" || label == "pickup_End") {
        flyOrGlide();
    } else if (label == "doneFlying") {
        if (!flying) play("glide");
    }
}

void Player::showSheep(int num, bool blackSheep) {
    if (!armature_ || armature_->isDisposed()) return;
    if (blackSheep)
        armature_->setBoneVisible(kSheepBones[3], true);
    else if (num >= 1 && num <= 3)
        armature_->setBoneVisible(kSheepBones[static_cast<std::size_t>(num - 1)], true);
}

// Unlike showSheep(), this also clears hasBlackSheep, for the black sheep or num 0, even without a
// skeleton. A num of 2 hides SHEEP02; 0 hides all four.
void Player::hideSheep(int num, bool blackSheep) {
    const bool hasFigure = armature_ && !armature_->isDisposed();
    if (blackSheep) {
        if (hasFigure) armature_->setBoneVisible(kSheepBones[3], false);
        hasBlackSheep = false;
    } else if (num == 0) {
        hasBlackSheep = false;
        if (hasFigure)
            for (const char* bone : kSheepBones) armature_->setBoneVisible(bone, false);
    } else if (num >= 1 && num <= 3 && hasFigure) {
        armature_->setBoneVisible(kSheepBones[static_cast<std::size_t>(num - 1)], false);
    }
}

void Player::Destroy() {
    if (destroyed_) return;
    // Set first, so a frame event or attack callback arriving during the teardown does nothing.
    destroyed_ = true;
    auto& tweener = tween::Tweener::instance();
    knockTween_.kill();
    attackCall_.kill();
    invincibleCall_.kill();
    // Catches the tween home from returnHome(), which no handle keeps.
    tweener.killTweensOf(static_cast<const core::PropertyTarget*>(this));
    if (playerSprite) tweener.killTweensOf(playerSprite.get());
    if (armature_) {
        // Taken off the clock before disposal, so the clock does not advance a disposed armature.
        clock_.remove(armature_.get());
        armature_->dispose();
    }
    factory_.dispose();
    if (impact) removeFromFrameClock(impact.get());
    removeChildren(0, -1, true);
    removeFromParent();
}
