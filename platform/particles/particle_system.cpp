/*
 * Simulates particles and draws each as a textured quad. start() sets how long to emit; each
 * advanceTime() then ages the living particles, removes the dead, spawns those that fell due and
 * reports completion once emission is over and none is left. spawn() draws a particle's random
 * values and turns start and end values into rates per second, which advance() applies. render()
 * only reads this state.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/random.h"
#include "platform/gpu/change_tracker.h"
#include "platform/gpu/painter.h"

namespace particles {
namespace {

// Maps a uniform draw to a signed factor for the variances: 0 gives -1, 0.5 gives 0.
double rand11() {
    return core::Random::instance().uniform() * 2.0 - 1.0;
}
double rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
// Variances can push a channel outside 0 to 1, so it is clamped before the conversion: 1.2 gives
// 255, 0.5 gives 128.
std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterConfig config, std::shared_ptr<gpu::Texture> texture)
    : config_(std::move(config)), texture_(std::move(texture)) {
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    setTouchable(false);
}

void ParticleSystem::start() {
    start(config_.duration > 0 ? config_.duration : std::numeric_limits<double>::infinity());
}

void ParticleSystem::start(double seconds) {
    // Also protects advanceTime(), which divides by both values while emitting.
    if (config_.maxParticles <= 0 || config_.lifespan <= 0) return;
    emissionTime_ = std::max(0.0, seconds);
    // Arms the completion event again; a start with no time to emit leaves it as it was.
    if (emissionTime_ > 0) completeSent_ = false;
}

// Without clearParticles the living particles play out. In both cases a completion event still
// owed comes from a later advanceTime(), not from here.
void ParticleSystem::stop(bool clearParticles) {
    emissionTime_ = 0;
    frameTime_ = 0;
    if (clearParticles) {
        particles_.clear();
        gpu::markChanged();
    }
}

// age is the time since the particle fell due within the current step; it is advanced by that much
// so that particles born in one long step do not bunch up at the emitter.
void ParticleSystem::spawn(double age) {
    const EmitterConfig& c = config_;
    Particle p{};
    double life = c.lifespan + c.lifespanVariance * rand11();
    // A variance larger than the lifespan can lead here. The rates below divide by life, so it
    // must be positive.
    if (life <= 0) return;
    p.life = life;
    p.time = 0;
    p.x = emitterX_ + c.sourceVarianceX * rand11();
    p.y = emitterY_ + c.sourceVarianceY * rand11();
    // Remembers where the emitter stood, so that radial and tangential forces keep their centre
    // when it moves on.
    p.startX = emitterX_;
    p.startY = emitterY_;
    double angle = rad(c.angle + c.angleVariance * rand11());
    double speed = c.speed + c.speedVariance * rand11();
    p.vx = speed * std::cos(angle);
    p.vy = speed * std::sin(angle);
    // The radius runs from the maximum to the minimum over the particle's life. Only the Radial
    // type uses these values.
    p.emitRadius = c.maxRadius + c.maxRadiusVariance * rand11();
    double minRadius = c.minRadius + c.minRadiusVariance * rand11();
    p.emitRadiusDelta = (minRadius - p.emitRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = rad(c.rotatePerSecond + c.rotatePerSecondVariance * rand11());
    p.radialAcc = c.radialAcceleration + c.radialAccelerationVariance * rand11();
    p.tangentialAcc = c.tangentialAcceleration + c.tangentialAccelerationVariance * rand11();
    // Sizes become scales relative to the texture width: size 20 on a texture 40 wide gives 0.5.
    // The 1 avoids a division by zero.
    double texW = texture_ && texture_->width() > 0 ? texture_->width() : 1;
    double startSize = std::max(0.1, c.startSize + c.startSizeVariance * rand11());
    double endSize = std::max(0.1, c.finishSize + c.finishSizeVariance * rand11());
    p.scale = startSize / texW;
    p.scaleDelta = (endSize - startSize) / life / texW;
    auto vary = [](const ColorF& base, const ColorF& var) {
        return ColorF{base.r + var.r * rand11(), base.g + var.g * rand11(),
                      base.b + var.b * rand11(), base.a + var.a * rand11()};
    };
    p.color = vary(c.startColor, c.startColorVariance);
    ColorF end = vary(c.finishColor, c.finishColorVariance);
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    double rs = c.rotationStart + c.rotationStartVariance * rand11();
    double re = c.rotationEnd + c.rotationEndVariance * rand11();
    p.rotation = rs;
    p.rotationDelta = (re - rs) / life;
    advance(p, age);
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, double dt) const {
    // Cut to the life that remains, so values do not run past their end: with life 1 and time 0.9,
    // a step of 0.25 counts as 0.1.
    dt = std::min(dt, p.life - p.time);
    if (dt <= 0) return;
    p.time += dt;
    if (config_.type == EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Uses the emitter's present position, so living Radial particles move along with it. The
        // minus puts angle 0 to the left of the emitter.
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX, dy = p.y - p.startY;
        // The minimum avoids dividing by zero for a particle right at its origin, which then gets
        // no radial or tangential push.
        double dist = std::max(0.01, std::sqrt(dx * dx + dy * dy));
        double rx = dx / dist, ry = dy / dist;
        // The outward direction turned by a quarter. It must be taken before rx and ry are scaled
        // by the radial acceleration.
        double tx = -ry * p.tangentialAcc, ty = rx * p.tangentialAcc;
        rx *= p.radialAcc;
        ry *= p.radialAcc;
        p.vx += dt * (config_.gravityX + rx + tx);
        p.vy += dt * (config_.gravityY + ry + ty);
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    p.scale += p.scaleDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (isDisposed() || seconds <= 0) return;
    // Remembered so that the step in which the last particle dies still marks a change, and the
    // picture is redrawn without it.
    bool hadAny = !particles_.empty();
    for (Particle& p : particles_) advance(p, seconds);
    // Done before emission, so that the dead free their places for new particles.
    std::erase_if(particles_, [](const Particle& p) { return p.time >= p.life; });
    if (emissionTime_ > 0) {
        // Keeps the system about full: 100 particles living 2 seconds mean 50 a second, one every
        // 0.02.
        double rate = config_.maxParticles / config_.lifespan;
        double between = 1.0 / rate;
        // Positive is how long the next particle is overdue, negative the wait until it is due.
        // From 0, with 0.02 between particles, a step of 0.05 spawns at ages 0.05, 0.03 and 0.01
        // and leaves -0.01.
        frameTime_ += seconds;
        while (frameTime_ > 0) {
            if (static_cast<int>(particles_.size()) >= config_.maxParticles) {
                // Full: no particle dies within this step, so what else falls due is dropped
                // at once (a tiny lifespan would otherwise mean countless turns here).
                double rest = std::fmod(frameTime_, between);
                // Leaves what the loop would have left, so the rhythm holds: 0.05 with 0.02
                // between gives a rest of 0.01 and thus -0.01.
                frameTime_ = rest > 0 ? rest - between : 0;
                break;
            }
            spawn(frameTime_);
            frameTime_ -= between;
        }
        if (std::isfinite(emissionTime_)) emissionTime_ = std::max(0.0, emissionTime_ - seconds);
    } else {
        frameTime_ = 0;
    }
    if (hadAny || !particles_.empty()) gpu::markChanged();
    if (particles_.empty() && emissionTime_ <= 0 && !completeSent_) {
        // Set before the dispatch, so a listener that calls start() can arm the event anew without
        // it being overwritten here.
        completeSent_ = true;
        // Holds a reference during the dispatch, in case a listener lets go of the last other one.
        auto keep = shared();
        dispatchEventWith(gpu::events::kComplete);
    }
}

void ParticleSystem::render(gpu::Painter& painter, const gpu::RenderState& state) {
    if (!texture_ || !texture_->source() || particles_.empty()) return;
    // A mode set on the object wins through the inherited state; the description's factors count
    // only for Auto.
    gpu::BlendMode blend = blendMode() == gpu::BlendMode::Auto ? config_.blendMode() : state.blend;
    const gpu::Matrix& m = state.matrix;
    gpu::Rect uv = texture_->region();
    gpu::Rect drawn = texture_->drawnRect();
    double hw = texture_->width() / 2, hh = texture_->height() / 2;
    // Corners relative to the middle of the texture's full size, so particles turn and scale about
    // their centre. The order is top left, top right, bottom left, bottom right, the same in all
    // four arrays.
    const double lx[4] = {drawn.x - hw, drawn.right() - hw, drawn.x - hw, drawn.right() - hw};
    const double ly[4] = {drawn.y - hh, drawn.y - hh, drawn.bottom() - hh, drawn.bottom() - hh};
    const double pu[4] = {uv.x, uv.right(), uv.x, uv.right()};
    const double pv[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
    gpu::QuadVertex v[4];
    for (const Particle& p : particles_) {
        double a = p.color.a * state.alpha;
        if (a <= 0 || p.scale <= 0) continue;
        double r = rad(p.rotation);
        double cs = std::cos(r) * p.scale, sn = std::sin(r) * p.scale;
        std::uint8_t cr = byte(p.color.r), cg = byte(p.color.g), cb = byte(p.color.b), ca = byte(a);
        for (int i = 0; i < 4; ++i) {
            // Scales and rotates about the particle's centre, then moves to its position; the
            // object's matrix comes last.
            double x = p.x + lx[i] * cs - ly[i] * sn;
            double y = p.y + lx[i] * sn + ly[i] * cs;
            gpu::Point q = m.apply(x, y);
            v[i] = {static_cast<float>(q.x),
                    static_cast<float>(q.y),
                    static_cast<float>(pu[i]),
                    static_cast<float>(pv[i]),
                    cr,
                    cg,
                    cb,
                    ca};
        }
        painter.drawQuad(texture_->source(), v, blend);
    }
}

// The particles vanish without a completion event, since advanceTime() does nothing once the
// object is disposed.
void ParticleSystem::dispose() {
    particles_.clear();
    emissionTime_ = 0;
    texture_.reset();
    gpu::DisplayObject::dispose();
}

bool ParticleSystem::getProperty(std::string_view name, double& value) const {
    if (name == "emitterX")
        value = emitterX_;
    else if (name == "emitterY")
        value = emitterY_;
    else
        return gpu::DisplayObject::getProperty(name, value);
    return true;
}

// Moving the emitter shifts living Radial particles at their next step, while Gravity particles
// keep their course and only new ones start from the new place.
bool ParticleSystem::setProperty(std::string_view name, double value) {
    if (name == "emitterX")
        emitterX_ = value;
    else if (name == "emitterY")
        emitterY_ = value;
    else
        return gpu::DisplayObject::setProperty(name, value);
    return true;
}

}  // namespace particles
