#pragma once
// The dragon the child steers: a skeletal armature of the chosen character (Sablewing or
// Thornglide) at a fixed x while the world scrolls under it. Touches make it climb, glide or
// dive; gravity pulls it down to the floor line of the ground; the stage's ceiling stops it.
// Obstacle hits and crashes into rising ground knock it back with a blink and 2.5 s of
// invincibility. It shows the sheep it carries on the bones SHEEP01 to SHEEP04.
#include <memory>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/world_clock.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"

class Player : public gpu::Sprite {
  public:
    static constexpr double PLAYER_X = 390;
    static constexpr double GRAVITY = 600;
    static constexpr double DIVE_FACTOR = 5;
    static constexpr double CLIMB_STEP = 45;  // per step, not scaled by time
    static constexpr double MAX_CLIMB = -300;
    static constexpr double CEILING = 50;
    static constexpr double CRASH_MARGIN = 25;
    static constexpr double DIVE_ROTATION = 25;
    static constexpr double KNOCK_BACK = 40;
    static constexpr double KNOCK_SECONDS = 0.5;
    static constexpr double INVINCIBLE_AFTER_RETURN = 2;
    static constexpr double BLINK_ALPHA = 0.6;
    static constexpr double ATTACK_SECONDS = 1;
    static constexpr double THORNGLIDE_SCALE = 0.8;

    // Builds the dragon from the character's skeleton data ("charSkeleton" + name) and part
    // atlas ("charTexture" + name) in `assets`, registers its armature with `clock` and
    // starts "idle". Without usable data it is an empty figure that still flies (logged).
    Player(std::shared_ptr<assets::AssetSet> assets, const std::string& name,
           sound::SoundManager& sm, skeleton::WorldClock& clock);
    ~Player() override;

    void setStartX(double x) { startX = x; }
    double getStartX() const { return startX; }

    void Update(double timePassed, int lowestPoint);
    void StartFly();
    void dive();
    void EndFly();
    void Hit();
    void Attack();
    void playBoost();
    void PlayGlide();
    void playFinish();
    void showSheep(int num, bool blackSheep = false);
    void hideSheep(int num, bool blackSheep = false);

    const gpu::QuadPtr& getHitbox() const { return hitbox; }
    const gpu::QuadPtr& getSheepHitbox() const { return sheepHitbox; }
    bool getInvincible() const { return invincible; }
    void setGliding(bool gliding) { glideOnPillar = gliding; }
    bool getGliding() const { return glideOnPillar; }
    void setBlackSheep(bool black) { hasBlackSheep = black; }
    bool getBlackSheep() const { return hasBlackSheep; }
    void setRacePosition(int num) { currentPlace = num; }
    int getRacePosition() const { return currentPlace; }
    void resetVelocity() { velocityY = 0; }
    double getVelocity() const { return velocityY; }

    // Takes the armature off the clock and lets go of what the player made (the armature and
    // the factory's data); the pictures stay the asset set's. Idempotent.
    void Destroy();

    // State, read by the race and the tests.
    bool start = false;
    bool flying = false;
    bool diving = false;
    bool hit = false;
    bool groundHit = false;
    bool attacking = false;
    bool invincible = false;
    bool isRolling = false;
    bool glideOnPillar = false;
    bool hasBlackSheep = false;
    int currentPlace = 0;
    double startX = 0;

    const skeleton::ArmaturePtr& armature() const { return armature_; }
    const gpu::MovieClipPtr& impactClip() const { return impact; }
    // The animation last started ("" when the figure has none).
    std::string currentAnimation() const;

  private:
    void play(const std::string& animation);
    void flyOrGlide();
    void crash(int floorLine);
    void startBlink();
    void returnHome();
    void scheduleInvincibilityEnd();
    void endInvincibility();
    void onFrameEvent(const std::string& label);
    void playHitSound();
    bool knockedBack() const { return hit || groundHit; }

    std::shared_ptr<assets::AssetSet> assets_;
    sound::SoundManager& sm_;
    skeleton::WorldClock& clock_;
    skeleton::Factory factory_;
    skeleton::ArmaturePtr armature_;
    gpu::DisplayObjectPtr playerSprite;
    gpu::MovieClipPtr impact;
    gpu::QuadPtr hitbox;
    gpu::QuadPtr sheepHitbox;
    double velocityY = 0;
    tween::TweenHandle knockTween_;
    tween::TweenHandle attackCall_;
    tween::TweenHandle invincibleCall_;
    bool destroyed_ = false;
};
