#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gpu/render_state.h"

namespace particles {

struct ColorF {
    double r = 1, g = 1, b = 1, a = 1;
};

enum class EmitterType { Gravity = 0, Radial = 1 };

// An emitter description in the usual .pex XML fields (angles in degrees there, kept in
// degrees here; times in seconds; sizes in units).
struct EmitterConfig {
    EmitterType type = EmitterType::Gravity;
    int maxParticles = 100;
    double lifespan = 1, lifespanVariance = 0;
    double angle = 0, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    ColorF startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    double startSize = 20, startSizeVariance = 0, finishSize = 20, finishSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int blendSource = 770, blendDestination = 771;  // GL blend factors
    double duration = -1;                           // <= 0: endless
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;

    gpu::BlendMode blendMode() const;

    // Parses a .pex description; nullopt (one logged error naming `sourceName`) when broken.
    static std::optional<EmitterConfig> fromPex(std::string_view xml,
                                                std::string_view sourceName = {});
};

}  // namespace particles
