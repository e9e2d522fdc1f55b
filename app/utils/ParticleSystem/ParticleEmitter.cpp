/*
 * Burst methods create particles through newParticle, which enters each one both as a child and in
 * particleArray. The enter-frame listener calls Update, which turns the milliseconds since
 * lastTime_ into seconds, then steers, moves and ages the particles. KillMe takes a finished
 * particle out of both lists, which must stay in step. All homing particles share destination_, so
 * a new pointed burst also redirects those still in flight.
 */
#include "utils/ParticleSystem/ParticleEmitter.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/host/runtime.h"
#include "utils/MathHelpers.h"

namespace {

// Serves homing twice: as an acceleration in units per second squared at first, then as a plain
// speed in units per second during the last half second.
constexpr double kPull = 500;
constexpr double kLastHalfSecond = 0.5;
constexpr double kArrived = 25;  // half the side of the destination's box

double U(double a, double b) {
    return MathHelpers::randomNumberRange(a, b);
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<gpu::Texture> image, bool gravity)
    : particleImage(std::move(image)),
      useGravity(gravity),
      lastTime_(host::Runtime::instance().milliseconds()) {
    // A listener on the emitter itself goes with it, so it may use `this`.
    addEventListener(gpu::events::kEnterFrame, [this](core::Event&) { Update(); });
}

std::shared_ptr<TexturedParticle> ParticleEmitter::newParticle(gpu::Point velocity, double life) {
    auto particle = std::make_shared<TexturedParticle>(std::make_shared<gpu::Image>(particleImage),
                                                       velocity, life);
    particle->setTouchable(false);
    addChild(particle);
    particleArray.push_back(particle);
    return particle;
}

// Each velocity component is drawn on its own from minus to plus its variance, so 100 gives -100
// to 100 on that axis.
void ParticleEmitter::CreateBurst(int count, double forceVarianceX, double forceVarianceY,
                                  double lifeSpan, bool fadeOut, bool rotate) {
    for (int i = 0; i < count; ++i) {
        const double vx = U(-forceVarianceX, forceVarianceX);
        const double vy = U(-forceVarianceY, forceVarianceY);
        auto p = newParticle({vx, vy}, lifeSpan);
        if (fadeOut) p->fadeOut = true;
        p->rotate = rotate;
    }
}

// Here forceVarianceY is the middle of a band 200 wide, not a spread: the default 100 gives 0 to
// 200, downward, while -300 gives -400 to -200, upward.
void ParticleEmitter::CreateVerticalBurst(int count, double forceVarianceX, double forceVarianceY,
                                          double lifeSpan, bool fadeOut, bool rotate) {
    for (int i = 0; i < count; ++i) {
        const double vx = U(-forceVarianceX, forceVarianceX);
        const double vy = U(forceVarianceY - 100, forceVarianceY + 100);
        auto p = newParticle({vx, vy}, lifeSpan);
        if (fadeOut) p->fadeOut = true;
        p->rotate = rotate;
    }
}

// The same band applies sideways: forceVarianceX = 300 gives 200 to 400, to the right, and a
// negative value sends the burst left.
void ParticleEmitter::CreateHorizontalBurst(int count, double forceVarianceX, double forceVarianceY,
                                            double lifeSpan, bool fadeOut, bool rotate,
                                            bool randSize, bool slow) {
    for (int i = 0; i < count; ++i) {
        const double vx = U(forceVarianceX - 100, forceVarianceX + 100);
        const double vy = U(-forceVarianceY, forceVarianceY);
        auto p = newParticle({vx, vy}, lifeSpan);
        if (fadeOut) p->fadeOut = true;
        p->rotate = rotate;
        if (randSize) p->setScale(U(0.4, 0.8));
        if (slow) p->suddenSlow = true;
    }
}

void ParticleEmitter::CreatePointedBurst(int count, gpu::Point newDestination,
                                         gpu::Point position) {
    for (int i = 0; i < count; ++i) {
        const double vx = U(-200, 200);
        const double vy = U(-200, 200);
        // One second of life gives half a second of curved flight from the random start, then a
        // straight run to the destination.
        auto p = newParticle({vx, vy}, 1);
        p->setPosition(position.x, position.y);
        p->useDestination = true;
        p->setScale(U(0.3, 1));
    }
    destination_ = newDestination;
}

void ParticleEmitter::Update() {
    const std::int64_t now = host::Runtime::instance().milliseconds();
    const double dt = static_cast<double>(now - lastTime_) * 0.001;
    // Runs backwards because KillMe erases at n: only entries already handled shift down, so none
    // is skipped.
    for (std::size_t n = particleArray.size(); n-- > 0;) {
        TexturedParticle& p = *particleArray[n];
        if (useGravity) p.velocity.y += GRAVITY * dt;
        if (p.useDestination) {
            const double a = std::atan2(destination_.y - p.y(), destination_.x - p.x());
            const gpu::Point pull{kPull * std::cos(a), kPull * std::sin(a)};
            if (p.lifeSpan < kLastHalfSecond) {
                // Replacing the velocity discards the earlier drift and gravity, so the particle
                // heads straight in. At 500 units per second a 0.02 s frame covers 10 units,
                // within the 50-unit arrival box.
                p.velocity = pull;
            } else {
                p.velocity.x += pull.x * dt;
                p.velocity.y += pull.y * dt;
            }
            p.setPosition(p.x() + p.velocity.x * dt, p.y() + p.velocity.y * dt);
            if (std::abs(p.x() - destination_.x) < kArrived &&
                std::abs(p.y() - destination_.y) < kArrived) {
                KillMe(n);
                // p refers to a particle that KillMe has just released, so nothing below may touch
                // it.
                continue;
            }
        } else {
            p.setPosition(p.x() + p.velocity.x * dt, p.y() + p.velocity.y * dt);
        }
        if (p.rotate) p.setRotation(p.rotation() + (p.velocity.x >= 0 ? ROTATE : -ROTATE));
        p.lifeSpan -= dt;
        if (p.lifeSpan < kLastHalfSecond) {
            // Losing 2 per second takes a full alpha of 1 to 0 in exactly the last half second.
            if (p.fadeOut) p.setAlpha(p.alpha() - 2 * dt);
            if (p.suddenSlow) {
                // Takes off a share dt of the speed each frame; over half a second about 0.6 of it
                // remains, gravity aside.
                p.velocity.x -= p.velocity.x * dt;
                p.velocity.y -= p.velocity.y * dt;
            }
        }
        if (p.lifeSpan <= 0 && !p.useDestination) KillMe(n);
    }
    lastTime_ = now;
}

void ParticleEmitter::KillMe(std::size_t index) {
    auto particle = particleArray[index];
    removeChild(particle.get(), true);
    particleArray.erase(particleArray.begin() + static_cast<std::ptrdiff_t>(index));
    core::Log::debug("removing particle: " + std::to_string(index));
}
