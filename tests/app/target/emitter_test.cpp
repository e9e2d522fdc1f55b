// The application's own particle emitter: its four bursts and its per-frame step, on the
// virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/image.h"
#include "platform/core/random.h"
#include "platform/gpu/texture.h"
#include "tests/support/harness.h"
#include "utils/ParticleSystem/ParticleEmitter.h"

namespace {

// The harness supplies the virtual clock. As a member it is built before the constructor body
// runs, so the seed is set last and the random draws start from the same point in each test.
class Emitter : public ::testing::Test {
  protected:
    Emitter() { core::Random::instance().seed(11); }
    std::shared_ptr<ParticleEmitter> make(bool gravity = true) {
        return std::make_shared<ParticleEmitter>(gpu::Texture::fromImage(core::Image(10, 6)),
                                                 gravity);
    }
    // Lets `frames` frames of virtual time pass, then runs one step.
    void step(ParticleEmitter& e, int frames = 1) {
        // However many frames pass, Update runs once and sees them as a single time step: step(e,
        // 6) is one step of 0.1 s, not six short ones.
        harness_.frames(frames);
        e.Update();
    }
    testsupport::Harness harness_{testsupport::HarnessOptions{
        .device = "desktop", .appDir = {}, .args = {"--window", "320x200"}, .boot = false}};
};

// The clock counts milliseconds, and six frames at 60 per second make the 100 expected here.
TEST_F(Emitter, WithoutParticlesAStepOnlyMovesItsClock) {
    auto e = make();
    const auto before = e->lastTime();
    step(*e, 6);
    EXPECT_EQ(e->lastTime(), before + 100);
    EXPECT_EQ(e->numChildren(), 0);
}

// A count of zero leaves the particle list empty in all four bursts, but the pointed burst stores
// its destination regardless of the count.
TEST_F(Emitter, EmptyBurstsMakeNothingButAPointedOneStillMovesTheDestination) {
    auto e = make();
    e->CreateBurst(0);
    e->CreateVerticalBurst(0);
    e->CreateHorizontalBurst(0);
    EXPECT_TRUE(e->particles().empty());
    e->CreatePointedBurst(0, {40, -30}, {0, 0});
    EXPECT_TRUE(e->particles().empty());
    EXPECT_DOUBLE_EQ(e->destination().x, 40);
    EXPECT_DOUBLE_EQ(e->destination().y, -30);
}

// The limits follow from the arguments: a vertical burst given 400 draws from 300 to 500, a
// horizontal one given 250 from 150 to 350, and sideways spreads such as 60 run from -60 to 60.
// The pointed burst's 200 is its own, not an argument. Speeds exclude the upper limit, while sizes
// may reach it.
TEST_F(Emitter, EachBurstDrawsItsSpeedsAndSizesFromItsRanges) {
    struct Case {
        const char* burst;
        double vxLow, vxHigh, vyLow, vyHigh, scaleLow, scaleHigh;
    };
    auto e = make();
    for (const Case& c :
         {Case{"all", -60, 60, -80, 80, 1, 1}, Case{"vertical", -60, 60, 300, 500, 1, 1},
          Case{"horizontal", 150, 350, -80, 80, 0.4, 0.8},
          Case{"pointed", -200, 200, -200, 200, 0.3, 1}}) {
        // One emitter serves all the cases and nothing steps it, so particles pile up and each
        // case examines just the 40 added after this index.
        const std::size_t first = e->particles().size();
        const std::string burst = c.burst;
        if (burst == "all") e->CreateBurst(40, 60, 80);
        if (burst == "vertical") e->CreateVerticalBurst(40, 60, 400);
        if (burst == "horizontal")
            e->CreateHorizontalBurst(40, 250, 80, 1.25, false, false, true, true);
        if (burst == "pointed") e->CreatePointedBurst(40, {500, 0}, {20, 30});
        ASSERT_EQ(e->particles().size(), first + 40) << burst;
        for (std::size_t i = first; i < e->particles().size(); ++i) {
            const TexturedParticle& p = *e->particles()[i];
            EXPECT_GE(p.velocity.x, c.vxLow) << burst;
            EXPECT_LT(p.velocity.x, c.vxHigh) << burst;
            EXPECT_GE(p.velocity.y, c.vyLow) << burst;
            EXPECT_LT(p.velocity.y, c.vyHigh) << burst;
            EXPECT_GE(p.scaleX(), c.scaleLow) << burst;
            EXPECT_LE(p.scaleX(), c.scaleHigh) << burst;
            EXPECT_DOUBLE_EQ(p.scaleX(), p.scaleY());
            EXPECT_FALSE(p.touchable());
            EXPECT_EQ(p.suddenSlow, burst == "horizontal");
            EXPECT_EQ(p.useDestination, burst == "pointed");
            EXPECT_DOUBLE_EQ(p.lifeSpan, burst == "pointed" ? 1 : 1.25);
        }
    }
    // Every particle's picture is pivoted at its centre.
    const auto& picture = e->particles().front()->getChildAt(0);
    // The picture is 10 by 6, so its centre is at 5, 3.
    EXPECT_DOUBLE_EQ(picture->pivotX(), 5);
    EXPECT_DOUBLE_EQ(picture->pivotY(), 3);
}

TEST_F(Emitter, PlainParticlesFallKeepTheirLookAndDieAtTheEndOfTheirLife) {
    auto e = make();
    e->CreateBurst(5);
    e->Update();  // dt 0
    // The starting speeds are random, so they are noted here and the test compares the change: 500
    // per second over 0.1 s adds 50.
    std::vector<double> vy;
    for (const auto& p : e->particles()) vy.push_back(p->velocity.y);
    step(*e, 6);  // 0.1 s
    for (std::size_t i = 0; i < vy.size(); ++i) {
        EXPECT_NEAR(e->particles()[i]->velocity.y, vy[i] + 50, 1e-9) << "gravity 500 per s";
        EXPECT_DOUBLE_EQ(e->particles()[i]->alpha(), 1);
        EXPECT_DOUBLE_EQ(e->particles()[i]->rotation(), 0);
    }
    // The two steps bracket the default life of 1.25 s: at 1.2 s all five particles are still
    // there, at 1.3 s none is.
    step(*e, 66);  // 1.2 s in all
    EXPECT_EQ(e->particles().size(), 5u);
    step(*e, 6);  // 1.3 s: past 1.25
    EXPECT_TRUE(e->particles().empty());
    EXPECT_EQ(e->numChildren(), 0);
}

// Life is 1 s here. Two steps have run when the rotation is checked, hence 10 degrees, with the
// sign taken from the sideways direction. Gravity is off for this emitter.
TEST_F(Emitter, FadingSpinningParticlesFadeInTheirLastHalfSecondAndTurnFiveDegreesAFrame) {
    auto e = make(false);
    e->CreateBurst(3, 100, 100, 1, true, true);
    e->Update();  // the spin is per step, whatever the time: this one turns too
    step(*e, 1);
    for (const auto& p : e->particles())
        EXPECT_DOUBLE_EQ(p->rotation(), p->velocity.x >= 0 ? 10 : -10);
    step(*e, 24);  // 0.4167 s: more than half a second left
    for (const auto& p : e->particles()) EXPECT_DOUBLE_EQ(p->alpha(), 1);
    // The fade takes 2 per second off alpha over the whole 0.2 s step, although only about 0.117 s
    // of it lies in the last half second. The result is 1 - 0.4 = 0.6, not the 0.77 that the
    // remaining life alone would give.
    step(*e, 12);  // 0.6167 s
    for (const auto& p : e->particles()) EXPECT_NEAR(p->alpha(), 1 - 2 * 0.2, 0.02);
}

// A pointed burst has a life span of 1 s, which these particles outlive. In the last half second
// of it their speed becomes 500, whatever they started with.
TEST_F(Emitter, HomingParticlesNeverDieOfAgeAndEndAtTheDestination) {
    auto e = make();
    e->CreatePointedBurst(4, {300, 0}, {0, 0});
    e->Update();
    step(*e, 40);  // 0.667 s: less than half a second of life left from now on
    step(*e, 1);
    ASSERT_FALSE(e->particles().empty());
    for (const auto& p : e->particles())
        EXPECT_NEAR(std::hypot(p->velocity.x, p->velocity.y), 500, 1e-6) << "straight at it";
    // The bound keeps a particle that misses its destination from looping forever; 120 steps are 2
    // s, enough for 1000 units at that speed.
    for (int f = 0; f < 120 && !e->particles().empty(); ++f) step(*e, 1);
    EXPECT_TRUE(e->particles().empty()) << "each reached the destination's box";
}

// A single 2 s step must remove six neighbouring particles in one pass without skipping any. The
// two with 5 s of life and the two homing ones remain in their original order, and the destination
// is too far away to be reached in that step.
TEST_F(Emitter, AfterAGapEveryShortLivedParticleGoesAtOnce) {
    auto e = make();
    e->CreateBurst(6, 100, 100, 0.5);
    e->CreateBurst(2, 100, 100, 5);
    e->CreatePointedBurst(2, {100000, 0}, {0, 0});
    e->Update();
    step(*e, 120);  // 2 s away
    ASSERT_EQ(e->particles().size(), 4u);
    EXPECT_FALSE(e->particles()[0]->useDestination);
    EXPECT_TRUE(e->particles()[3]->useDestination);
}

}  // namespace
