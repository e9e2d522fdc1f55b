#pragma once
// One rival dragon: an idle clip and a flying clip, a place in the race, a start-line run
// that carries it ahead of or behind the player in the first seconds, and a steady drift
// afterwards that follows the player's place. Rivals never collide with anything.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"

class DragonMC : public gpu::Sprite {
  public:
    static constexpr double ACCELERATION = 1.008;
    static constexpr double BRAKING = 0.02;
    static constexpr double DRIFT_DELAY = 5;

    // Both clips from the textures whose names begin with the two strings.
    DragonMC(const assets::AssetSet& assets, const std::string& idleString,
             const std::string& flyingString);
    ~DragonMC() override;

    void playIdle();
    void playFlying();
    void setRacePosition(int num) { currentPlace = num; }
    int getRacePosition() const { return currentPlace; }
    // Starts the start-line run for the player's place; the drift follows 5 s later.
    void setSpeed(int playerPosition);
    // One frame of the start-line run; `timePassed` is the frame's seconds × 100.
    void moveX(double timePassed);
    void setMovementSpeed(int playerPos);
    void Update(bool speedUp = false);
    std::vector<gpu::QuadPtr> getHitbox() const { return {}; }
    void Destroy();

    double startLineSpeed = 0;
    double currentSpeed = 0;
    bool moving = false;
    double acceleration = ACCELERATION;
    double moveSpeed = 0;
    int currentPlace = 0;

    const gpu::MovieClipPtr& idleClip() const { return idleMC; }
    const gpu::MovieClipPtr& flyingClip() const { return flyingMC; }

  private:
    gpu::MovieClipPtr idleMC;
    gpu::MovieClipPtr flyingMC;
};
