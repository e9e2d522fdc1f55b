#pragma once
// The application's own small particle emitter: a sprite whose particles are pictures of one
// texture, made in bursts (all directions, mostly vertical, mostly sideways, or homing on one
// shared destination) and moved every frame by the real time elapsed, with optional gravity,
// spin, fade-out and braking. It steps while it is on the displayed tree.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/container.h"
#include "platform/gpu/geometry.h"
#include "platform/gpu/texture.h"
#include "utils/ParticleSystem/TexturedParticle.h"

class ParticleEmitter : public gpu::Sprite {
  public:
    explicit ParticleEmitter(std::shared_ptr<gpu::Texture> image, bool gravity = true);

    double GRAVITY = 500;  // units per second squared, downward
    double ROTATE = 5;     // degrees per frame

    void Update();
    void CreateBurst(int count, double forceVarianceX = 100, double forceVarianceY = 100,
                     double lifeSpan = 1.25, bool fadeOut = false, bool rotate = false);
    void CreateVerticalBurst(int count, double forceVarianceX = 100, double forceVarianceY = 100,
                             double lifeSpan = 1.25, bool fadeOut = false, bool rotate = false);
    void CreateHorizontalBurst(int count, double forceVarianceX = 100, double forceVarianceY = 100,
                               double lifeSpan = 1.25, bool fadeOut = false, bool rotate = false,
                               bool randSize = false, bool slow = false);
    void CreatePointedBurst(int count, gpu::Point newDestination, gpu::Point position);

    const std::vector<std::shared_ptr<TexturedParticle>>& particles() const {
        return particleArray;
    }
    gpu::Point destination() const { return destination_; }
    std::int64_t lastTime() const { return lastTime_; }

  private:
    std::shared_ptr<TexturedParticle> newParticle(gpu::Point velocity, double life);
    void KillMe(std::size_t index);

    std::shared_ptr<gpu::Texture> particleImage;
    bool useGravity;
    std::vector<std::shared_ptr<TexturedParticle>> particleArray;
    gpu::Point destination_{0, 0};
    std::int64_t lastTime_;
};
