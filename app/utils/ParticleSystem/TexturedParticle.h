#pragma once
// One particle of ParticleEmitter: a sprite holding one picture, pivoted at its centre, with
// its speed and the rules it lives by.
#include <memory>

#include "platform/gpu/container.h"
#include "platform/gpu/geometry.h"
#include "platform/gpu/quad.h"

class TexturedParticle : public gpu::Sprite {
  public:
    TexturedParticle(std::shared_ptr<gpu::Image> img, gpu::Point newVelocity, double life = 2);

    gpu::Point velocity;          // units per second, in the emitter's coordinates
    double lifeSpan;              // seconds of life left
    bool fadeOut = false;         // fades during its last half second
    bool rotate = false;          // spins the way it moves sideways
    bool suddenSlow = false;      // brakes during its last half second
    bool useDestination = false;  // homes in on the emitter's destination; never dies of age
};
