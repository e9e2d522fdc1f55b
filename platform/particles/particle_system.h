#pragma once
#include <memory>
#include <vector>

#include "platform/gpu/display_object.h"
#include "platform/gpu/juggler.h"
#include "platform/gpu/texture.h"
#include "platform/particles/emitter_config.h"

namespace particles {

// Particles of one texture following an emitter description. Put it on the display tree to
// see it and on the frame clock to animate it. start() emits for the description's duration
// (endless when it has none), start(seconds) for that long; stop() ends the emission and
// lets the living particles finish. "complete" is sent when the emission has ended and
// the last particle has died. Particle positions are in the system's own space.
class ParticleSystem : public gpu::DisplayObject, public gpu::Animatable {
  public:
    ParticleSystem(EmitterConfig config, std::shared_ptr<gpu::Texture> texture);

    void start();
    void start(double seconds);
    void stop(bool clearParticles = false);
    bool isEmitting() const { return emissionTime_ > 0; }
    int numParticles() const { return static_cast<int>(particles_.size()); }

    double emitterX() const { return emitterX_; }
    double emitterY() const { return emitterY_; }
    void setEmitterX(double v) { emitterX_ = v; }
    void setEmitterY(double v) { emitterY_ = v; }

    const EmitterConfig& config() const { return config_; }

    void advanceTime(double seconds) override;
    void render(gpu::Painter& painter, const gpu::RenderState& state) override;
    void dispose() override;

    // emitterX, emitterY besides the display object's own.
    bool getProperty(std::string_view name, double& value) const override;
    bool setProperty(std::string_view name, double value) override;

  private:
    struct Particle {
        double x, y, startX, startY, vx, vy;
        double time, life;
        double scale, scaleDelta, rotation, rotationDelta;
        ColorF color, colorDelta;
        double radialAcc, tangentialAcc;
        double emitRadius, emitRadiusDelta, emitRotation, emitRotationDelta;
    };
    void spawn(double age);
    void advance(Particle& p, double dt) const;

    EmitterConfig config_;
    std::shared_ptr<gpu::Texture> texture_;
    std::vector<Particle> particles_;
    double emitterX_ = 0, emitterY_ = 0;
    double emissionTime_ = 0;  // seconds left; infinity while endless
    double frameTime_ = 0;
    bool completeSent_ = true;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace particles
