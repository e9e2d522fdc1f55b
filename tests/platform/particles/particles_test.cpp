/*
 * Checks particle descriptions and the emitter that plays them. The first tests parse XML through
 * EmitterConfig::fromPex and look at the fields, including values far out of range. The fixture
 * then puts a system on a layer's stage and juggler, and its tests run frames at 60 a second and
 * look at the particle count, the complete event and the drawn pixels. The last test advances a
 * system by hand, without a layer. Random numbers come from one shared generator, so it is seeded
 * before each run that depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/gpu/display_layer.h"
#include "platform/particles/particle_system.h"
#include "tests/platform/gpu/layer_fixture.h"

namespace {

// A life of 0.5 seconds is 30 frames, and with no variance each particle lives just that long,
// which the frame counts below rely on. Two tests edit this text by searching for the angle
// element and for the first 0.5 that closes an element, so keep both findable when changing it.
const char* kPex = R"(<particleEmitterConfig>
  <emitterType value="0"/>
  <maxParticles value="20"/>
  <particleLifeSpan value="0.5"/>
  <particleLifespanVariance value="0"/>
  <angle value="90"/>
  <speed value="100"/>
  <gravity x="0" y="0"/>
  <startColor red="1" green="0.5" blue="0" alpha="1"/>
  <finishColor red="1" green="0.5" blue="0" alpha="0"/>
  <startParticleSize value="8"/>
  <finishParticleSize value="8"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <duration value="-1"/>
</particleEmitterConfig>)";

class ParticlesTest : public gpu_test::LayerFixture {
  protected:
    ParticlesTest() : LayerFixture(1366, 768) {}
    void SetUp() override {
        // Seeded before anything is built, so each test starts from the same random sequence.
        core::Random::instance().seed(7);
        LayerFixture::SetUp();
        auto cfg = particles::EmitterConfig::fromPex(kPex, "test.pex");
        ASSERT_TRUE(cfg.has_value());
        core::Image px(8, 8);
        // Sets all channels to 255, opaque white, so the texture leaves the emitter's colours as
        // they are and the particles show up in the output.
        std::fill(px.rgba.begin(), px.rgba.end(), 255);
        system = std::make_shared<particles::ParticleSystem>(
            *cfg, gpu::Texture::fromImage(std::move(px)));
        // Both are needed: the stage gets the system drawn, and the juggler moves it forward in
        // time.
        layer->stage()->addChild(system);
        layer->juggler().add(system);
    }
    void TearDown() override {
        // Lets go of the system before the base class takes the layer down, so this pointer does
        // not keep it alive past its layer.
        system.reset();
        LayerFixture::TearDown();
    }
    std::shared_ptr<particles::ParticleSystem> system;
};

struct PexCase {
    const char* name;
    const char* xml;
    bool parses;
};

class PexTable : public ::testing::TestWithParam<PexCase> {};

TEST_P(PexTable, ParsesOrRefuses) {
    // Refused descriptions are expected here, so the log's echo is off during the parse. It is
    // turned on again because the setting is shared with later tests.
    core::Log::setEcho(false);
    EXPECT_EQ(particles::EmitterConfig::fromPex(GetParam().xml).has_value(), GetParam().parses);
    core::Log::setEcho(true);
}

// A description without any fields is valid and falls back to defaults, while unclosed XML or
// another root element is refused.
INSTANTIATE_TEST_SUITE_P(Table, PexTable,
                         ::testing::Values(PexCase{"good", kPex, true},
                                           PexCase{"broken", "<particleEmitterConfig>", false},
                                           PexCase{"wrongRoot", "<emitter/>", false},
                                           PexCase{"emptyUsesDefaults", "<particleEmitterConfig/>",
                                                   true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EmitterConfig, ReadsFieldsAndBlending) {
    auto c = particles::EmitterConfig::fromPex(R"(<particleEmitterConfig>
        <emitterType value="1"/><maxRadius value="50"/><minRadius value="5"/><rotatePerSecond value="90"/>
        <FinishParticleSizeVariance value="3"/><sourcePositionVariance x="4" y="6"/>
        <blendFuncSource value="1"/><blendFuncDestination value="771"/></particleEmitterConfig>)");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->type, particles::EmitterType::Radial);
    EXPECT_EQ(c->maxRadius, 50);
    EXPECT_EQ(c->finishSizeVariance, 3);
    EXPECT_EQ(c->sourceVarianceY, 6);
    EXPECT_EQ(c->blendMode(), gpu::BlendMode::Normal);
}

// Whole-number fields far out of range (or not numbers) are kept in range, never converted
// out of range.
TEST(EmitterConfig, AbsurdWholeNumbersAreKeptInRange) {
    auto c = particles::EmitterConfig::fromPex(R"(<particleEmitterConfig>
        <maxParticles value="1e20"/><emitterType value="1e30"/>
        <blendFuncSource value="-1e300"/><blendFuncDestination value="nan"/></particleEmitterConfig>)");
    ASSERT_TRUE(c);
    // The count is held between 0 and 100000, so 1e20 ends at the top and -1e20, further down, at
    // 0. A nan compares false with both ends of a range, so a plain range check would let it
    // through.
    EXPECT_EQ(c->maxParticles, 100000);
    EXPECT_EQ(c->type, particles::EmitterType::Gravity);
    EXPECT_EQ(c->blendSource, -1);
    EXPECT_EQ(c->blendDestination, 771);
    auto none = particles::EmitterConfig::fromPex(
        R"(<particleEmitterConfig><maxParticles value="-1e20"/></particleEmitterConfig>)");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->maxParticles, 0);
}

TEST_F(ParticlesTest, TimedEmissionEndsWithCompleteOnceTheLastParticleDies) {
    int completes = 0;
    system->addEventListener("complete", [&](core::Event&) { ++completes; });
    system->setEmitterX(683);
    system->setEmitterY(100);
    // 0.2 seconds of emission is 12 frames. The last particle is born by then and lives 30 more,
    // so all are gone after about 42 frames; the test runs 6 + 12 + 30 = 48. The complete event
    // must wait for that last death and not come when emission ends.
    system->start(0.2);
    gpu_test::runFrames(6);
    EXPECT_GT(system->numParticles(), 0);
    EXPECT_LE(system->numParticles(), 20);
    gpu_test::runFrames(12);  // 0.3 s: emission over, particles still alive
    EXPECT_FALSE(system->isEmitting());
    EXPECT_GT(system->numParticles(), 0);
    EXPECT_EQ(completes, 0);
    gpu_test::runFrames(30);
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_EQ(completes, 1);
}

TEST_F(ParticlesTest, EndlessEmissionIsCappedAndDrawnWhereItFlies) {
    system->setEmitterX(683);
    system->setEmitterY(100);
    system->start();
    // Two seconds is four lifetimes, long enough for births and deaths to balance. The lower bound
    // of 15 leaves some room below the cap of 20.
    gpu_test::runFrames(120);
    EXPECT_TRUE(system->isEmitting());
    EXPECT_LE(system->numParticles(), 20);
    EXPECT_GE(system->numParticles(), 15);
    // Angle 90 at 100 units a second: particles travel straight down from the emitter.
    std::uint32_t below = output.pixel(683, 120);
    // This point is 20 units below the emitter, which a particle reaches after 0.2 of its 0.5
    // seconds. The point 40 units above must stay empty, as an 8-unit particle reaches only about
    // 4 units past its centre.
    EXPECT_NE(below, 0u);
    EXPECT_EQ(output.pixel(683, 60), 0u);
    system->stop();
    // 40 frames outlast the 30-frame life of the youngest particle.
    gpu_test::runFrames(40);
    EXPECT_EQ(system->numParticles(), 0);
}

TEST_F(ParticlesTest, NothingMovesWhileRenderingIsStopped) {
    system->start();
    gpu_test::runFrames(10);
    // After 10 of 30 frames no particle has died yet. The 60 frames that follow are two whole
    // lifetimes, so a system still running would not stay at this early count.
    int n = system->numParticles();
    layer->stop();
    gpu_test::runFrames(60);
    EXPECT_EQ(system->numParticles(), n);
}

// Where the particles are, not only how many (the rate fixes the count whatever the seed):
// an emitter that scatters its particles draws the same picture for the same seed only.
TEST_F(ParticlesTest, SameSeedSameParticles) {
    std::string pex = kPex;
    // Keeps the angle and adds variance to angle and speed, so the particles spread out. Without
    // it they would fly in one line and the seed would hardly show.
    pex.replace(pex.find("<angle value=\"90\"/>"), std::string("<angle value=\"90\"/>").size(),
                "<angle value=\"90\"/><angleVariance value=\"180\"/><speedVariance value=\"80\"/>");
    auto cfg = particles::EmitterConfig::fromPex(pex, "scatter.pex");
    ASSERT_TRUE(cfg.has_value());
    core::Image px(8, 8);
    std::fill(px.rgba.begin(), px.rgba.end(), 255);
    // Takes the fixture's plain system off the stage, so only the scattering one is in the
    // picture.
    system->removeFromParent();
    system =
        std::make_shared<particles::ParticleSystem>(*cfg, gpu::Texture::fromImage(std::move(px)));
    layer->stage()->addChild(system);
    layer->juggler().add(system);
    system->setEmitterX(683);
    system->setEmitterY(384);
    auto picture = [&](std::uint64_t seed) {
        // The seed is set before any particle is born, and stop(true) comes before start() so that
        // a run does not begin with particles of the run before.
        core::Random::instance().seed(seed);
        system->stop(true);
        system->start(1);
        gpu_test::runFrames(20);
        // An FNV-style hash, in which the order of the pixels matters, so the same particles in
        // other places give another value. It samples every second pixel both ways, and an 8-unit
        // particle is too large to slip between the samples.
        std::uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1366; x += 2) hash = (hash ^ output.pixel(x, y)) * 1099511628211ull;
        return std::make_pair(system->numParticles(), hash);
    };
    const auto first = picture(99);
    ASSERT_GT(first.first, 0);
    // Also shows that a run is not affected by the one before it, since the same system is used
    // again.
    EXPECT_EQ(picture(99), first);
    const auto other = picture(100);
    EXPECT_EQ(other.first, first.first) << "the rate fixes the count";
    EXPECT_NE(other.second, first.second) << "another seed scatters them elsewhere";
}

TEST_F(ParticlesTest, DisposeStopsEverything) {
    system->start();
    gpu_test::runFrames(5);
    // The oldest particle has lived 5 of its 30 frames here and would be at 10 when checked, so
    // the count of 0 comes from the disposal and not from age.
    system->removeFromParent(true);
    gpu_test::runFrames(5);
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_TRUE(system->isDisposed());
}

// A description whose particles live next to no time asks for countless particles a frame:
// the system fills up to its cap and drops the rest of what falls due, frame after frame.
TEST(ParticleSystemLimits, ATinyLifespanFillsTheCapWithoutEndlessSpawning) {
    std::string pex = kPex;
    // The search includes the closing characters, so it finds the lifespan and not the green value
    // of the start colour, which is also 0.5.
    pex.replace(pex.find("0.5\"/>"), 3, "1e-300");
    auto cfg = particles::EmitterConfig::fromPex(pex, "tiny.pex");
    ASSERT_TRUE(cfg.has_value());
    // Makes sure that the edit hit the lifespan and that the parser kept the tiny value. If it
    // were raised or rounded to zero, the loop below would test something else.
    ASSERT_EQ(cfg->lifespan, 1e-300);
    cfg->lifespanVariance = 0;
    particles::ParticleSystem system(*cfg, gpu::Texture::fromImage(core::Image(4, 4)));
    system.start();
    for (int frame = 0; frame < 3; ++frame) {
        // One frame of 1/60 second is about 1.7e298 such lifetimes, so a loop that spawned each
        // particle due would never end. Returning from this call at all is part of the test.
        system.advanceTime(1.0 / 60);
        // Last frame's particles are gone; this frame's are no more than the cap.
        EXPECT_LE(system.numParticles(), 20);
        EXPECT_TRUE(system.isEmitting());
    }
}

}  // namespace
