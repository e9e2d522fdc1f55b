/*
 * Turns a particle description in XML into an EmitterConfig. fromPex() parses the text, checks the
 * root element and then reads field by field through small helpers that search the root's direct
 * children. A missing field takes a default instead of failing, so only unreadable XML or a wrong
 * root gives no result. blendMode() later maps the stored GL factors to the blend modes the
 * renderer knows.
 */
#include "platform/particles/emitter_config.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "platform/core/log.h"

namespace particles {
namespace {

// Element lookup without regard to case: files differ ("particleLifespanVariance",
// "FinishParticleSizeVariance").
pugi::xml_node find(const pugi::xml_node& root, std::string_view name) {
    // The first match wins when a name occurs twice. Without a match the empty node returned tests
    // as false.
    for (pugi::xml_node n : root.children()) {
        std::string_view nn = n.name();
        // The sizes must be compared first, because std::equal reads as many characters from name
        // as nn has.
        if (nn.size() == name.size() &&
            std::equal(nn.begin(), nn.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return n;
        }
    }
    return {};
}

// The fallback serves both a missing element and a missing "value" attribute; text that is not a
// number reads as 0.
double value(const pugi::xml_node& root, std::string_view name, double fallback) {
    pugi::xml_node n = find(root, name);
    return n ? n.attribute("value").as_double(fallback) : fallback;
}

// A whole-number field, kept within [lo, hi] before it becomes an int (a huge or NaN value in
// a file must not make an out-of-range conversion); NaN reads as the fallback.
int whole(const pugi::xml_node& root, std::string_view name, int fallback, int lo, int hi) {
    double v = value(root, name, fallback);
    // std::clamp would let NaN through, and converting that to int is undefined.
    if (std::isnan(v)) return fallback;
    // Fractions are cut off after clamping: with limits 0 and 100000, 12.9 gives 12 and 1e9 gives
    // 100000.
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

// Each coordinate is its own fallback, so an absent element or attribute leaves the caller's value
// as it was.
void point(const pugi::xml_node& root, std::string_view name, double& x, double& y) {
    if (pugi::xml_node n = find(root, name)) {
        x = n.attribute("x").as_double(x);
        y = n.attribute("y").as_double(y);
    }
}

// Channels missing in the file keep what c already holds: 1 for the base colours, 0 for the
// variances.
void color(const pugi::xml_node& root, std::string_view name, ColorF& c) {
    if (pugi::xml_node n = find(root, name)) {
        c.r = n.attribute("red").as_double(c.r);
        c.g = n.attribute("green").as_double(c.g);
        c.b = n.attribute("blue").as_double(c.b);
        c.a = n.attribute("alpha").as_double(c.a);
    }
}

}  // namespace

// A destination factor of 1 decides alone, whatever the source. The defaults 770 and 771 give
// Normal, as does any pair not listed here.
gpu::BlendMode EmitterConfig::blendMode() const {
    if (blendDestination == 1) return gpu::BlendMode::Add;  // ONE: additive
    if (blendSource == 0x0306 && blendDestination == 0)
        return gpu::BlendMode::Multiply;  // DST_COLOR, ZERO
    return gpu::BlendMode::Normal;
}

std::optional<EmitterConfig> EmitterConfig::fromPex(std::string_view xml,
                                                    std::string_view sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    std::string who = sourceName.empty() ? "(unnamed)" : std::string(sourceName);
    if (!ok) {
        core::Log::error("particle description " + who + ": not readable XML: " + ok.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    // Unlike the field names, the root name must match in case.
    if (std::string_view(root.name()) != "particleEmitterConfig") {
        core::Log::error("particle description " + who +
                         ": the root element is not particleEmitterConfig");
        return std::nullopt;
    }
    EmitterConfig c;
    // Only 1 selects Radial. The limits leave room on both sides, so 7 is clamped to 2 and -5 to
    // -1, and both mean Gravity instead of turning into 1.
    c.type = whole(root, "emitterType", 0, -1, 2) == 1 ? EmitterType::Radial : EmitterType::Gravity;
    // The upper limit bounds the memory ParticleSystem reserves up front. With 0 its start() does
    // nothing.
    c.maxParticles = whole(root, "maxParticles", 100, 0, 100000);
    // Negative values become 0, and so does NaN, since std::max keeps its first argument when the
    // comparison fails. A lifespan of 0 keeps the system from starting.
    c.lifespan = std::max(0.0, value(root, "particleLifeSpan", 1));
    c.lifespanVariance = value(root, "particleLifespanVariance", 0);
    c.angle = value(root, "angle", 0);
    c.angleVariance = value(root, "angleVariance", 0);
    c.speed = value(root, "speed", 0);
    c.speedVariance = value(root, "speedVariance", 0);
    point(root, "gravity", c.gravityX, c.gravityY);
    c.radialAcceleration = value(root, "radialAcceleration", 0);
    // The element is spelled "Accel" here, although the field without variance is spelled out.
    c.radialAccelerationVariance = value(root, "radialAccelVariance", 0);
    c.tangentialAcceleration = value(root, "tangentialAcceleration", 0);
    c.tangentialAccelerationVariance = value(root, "tangentialAccelVariance", 0);
    color(root, "startColor", c.startColor);
    color(root, "startColorVariance", c.startColorVariance);
    color(root, "finishColor", c.finishColor);
    color(root, "finishColorVariance", c.finishColorVariance);
    c.startSize = value(root, "startParticleSize", 20);
    c.startSizeVariance = value(root, "startParticleSizeVariance", 0);
    c.finishSize = value(root, "finishParticleSize", 20);
    c.finishSizeVariance = value(root, "finishParticleSizeVariance", 0);
    c.rotationStart = value(root, "rotationStart", 0);
    c.rotationStartVariance = value(root, "rotationStartVariance", 0);
    c.rotationEnd = value(root, "rotationEnd", 0);
    c.rotationEndVariance = value(root, "rotationEndVariance", 0);
    c.blendSource = whole(root, "blendFuncSource", 770, -1, 0xFFFF);
    c.blendDestination = whole(root, "blendFuncDestination", 771, -1, 0xFFFF);
    // The default of -1 makes start() emit without end.
    c.duration = value(root, "duration", -1);
    point(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    c.maxRadius = value(root, "maxRadius", 0);
    c.maxRadiusVariance = value(root, "maxRadiusVariance", 0);
    c.minRadius = value(root, "minRadius", 0);
    c.minRadiusVariance = value(root, "minRadiusVariance", 0);
    c.rotatePerSecond = value(root, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance", 0);
    return c;
}

}  // namespace particles
