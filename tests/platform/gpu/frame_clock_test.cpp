/*
 * Drives delayed calls and movie clips by running display frames by hand, so time is counted and
 * never waited for. Each frame moves the virtual clock by a sixtieth of a second, and a started
 * layer passes that time to its juggler, which fires calls and advances clips. Stopping the layer
 * freezes the juggler but not the clock. The tests also pin down cancelling, purging and the weak
 * hold on animated objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "tests/platform/gpu/layer_fixture.h"

namespace {

std::vector<std::shared_ptr<gpu::Texture>> frames(int n) {
    std::vector<std::shared_ptr<gpu::Texture>> out;
    // Each texture is one pixel wider than the one before, from 4 up, so a clip's width tells
    // which frame it shows.
    for (int i = 0; i < n; ++i) out.push_back(gpu::Texture::fromImage(core::Image(4 + i, 4)));
    return out;
}

class FrameClockTest : public gpu_test::LayerFixture {
  protected:
    FrameClockTest() : LayerFixture(64, 36) {}
};

TEST_F(FrameClockTest, DelayedCallsRunOnTheVirtualClockAndStopWithRendering) {
    std::vector<std::int64_t> firedAt;
    auto& clock = core::VirtualClock::instance();
    layer->juggler().delayedCall(0.15, [&] { firedAt.push_back(clock.frames()); });
    gpu_test::runFrames(8);
    EXPECT_TRUE(firedAt.empty());
    gpu_test::runFrames(1);  // 9 frames = 0.15 s
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{9}));

    layer->juggler().delayedCall(0.1, [&] { firedAt.push_back(clock.frames()); });
    // The new call needs 0.1 s, or 6 frames. The 30 frames run while stopped move the clock but
    // use up none of that delay, so it fires at frame 45.
    layer->stop();
    gpu_test::runFrames(30);
    EXPECT_EQ(firedAt.size(), 1u);
    layer->start();
    gpu_test::runFrames(6);
    EXPECT_EQ(firedAt.back(), 9 + 30 + 6);
}

TEST_F(FrameClockTest, CancelByIdOrKeyAndPurge) {
    int a = 0, b = 0, c = 0;
    core::ListenerKey key{&b, 0};
    int id = layer->juggler().delayedCall(0.05, [&] { ++a; });
    layer->juggler().delayedCall(
        0.05, [&] { ++b; }, key);
    layer->juggler().delayedCall(
        0.05, [&] { ++b; }, key);
    layer->juggler().delayedCall(0.05, [&] { ++c; });
    layer->juggler().cancel(id);
    // One removal by key must leave no call behind, although two were made under it. The unkeyed
    // call to c is untouched and fires after 3 of the 5 frames.
    layer->juggler().removeDelayedCalls(key);
    gpu_test::runFrames(5);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c, 1);

    auto clip = std::make_shared<gpu::MovieClip>(frames(3));
    layer->juggler().add(clip);
    layer->juggler().delayedCall(1, [&] { ++c; });
    // Purging drops clips and waiting calls alike. The 70 frames that follow exceed the 60 the
    // call needed, so a survivor would show.
    layer->juggler().purge();
    EXPECT_FALSE(layer->juggler().contains(clip.get()));
    gpu_test::runFrames(70);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(FrameClockTest, ACallMadeFromACallWaitsForALaterFrame) {
    std::vector<std::int64_t> at;
    auto& j = layer->juggler();
    // A delay of zero means the next frame. The inner call is made during frame 1 and waits for
    // frame 2, so a call that renews itself cannot hold up one frame forever.
    j.delayedCall(0, [&] {
        at.push_back(core::VirtualClock::instance().frames());
        j.delayedCall(0, [&] { at.push_back(core::VirtualClock::instance().frames()); });
    });
    gpu_test::runFrames(3);
    EXPECT_EQ(at, (std::vector<std::int64_t>{1, 2}));
}

struct ClipCase {
    const char* name;
    bool loop;
    int frames;
    double fps;
    int runFrames;  // at 60 a second
    int expectedCompletes;
    int expectedFrame;
    bool expectedPlaying;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ClipTable : public FrameClockTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTable, CompleteOncePerPass) {
    const ClipCase& c = GetParam();
    auto clip = std::make_shared<gpu::MovieClip>(frames(c.frames), c.fps);
    clip->setLoop(c.loop);
    int completes = 0;
    clip->addEventListener("complete", [&](core::Event&) { ++completes; });
    layer->juggler().add(clip);
    gpu_test::runFrames(c.runFrames);
    EXPECT_EQ(completes, c.expectedCompletes);
    EXPECT_EQ(clip->currentFrame(), c.expectedFrame);
    EXPECT_EQ(clip->isPlaying(), c.expectedPlaying);
}

// In "loopingThreePasses", 65 = 3 * 20 + 5, which gives three completes and frame 1. In "fastClip"
// a clip frame lasts 60 / 24 = 2.5 display frames, a pass 7.5, and 30 display frames make exactly
// four passes. A clip that does not loop completes once and holds its last frame.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipTable,
    ::testing::Values(
        // 4 frames at 12 fps: 5 display frames each, one pass = 20 display frames.
        ClipCase{"halfPass", true, 4, 12, 10, 0, 2, true},
        ClipCase{"justBeforeEnd", true, 4, 12, 19, 0, 3, true},
        ClipCase{"loopingOnePass", true, 4, 12, 20, 1, 0, true},
        ClipCase{"loopingThreePasses", true, 4, 12, 65, 3, 1, true},
        ClipCase{"onceStopsOnLastFrame", false, 4, 12, 65, 1, 3, false},
        ClipCase{"fastClip", true, 3, 24, 30, 4, 0, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(FrameClockTest, ClipAnimatesOnlyOnTheClockAndStopRewinds) {
    auto clip = std::make_shared<gpu::MovieClip>(frames(4));
    gpu_test::runFrames(10);
    EXPECT_EQ(clip->currentFrame(), 0);
    layer->juggler().add(clip);
    gpu_test::runFrames(10);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(clip->width(), 6);  // frame 2's texture is 6 wide
    // The clip is still on the juggler after this, yet it does not advance; taking it off is a
    // separate step.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clip->isPlaying());
    gpu_test::runFrames(10);
    EXPECT_EQ(clip->currentFrame(), 0);
    layer->juggler().remove(clip.get());
    EXPECT_FALSE(layer->juggler().contains(clip.get()));
}

TEST_F(FrameClockTest, AClipWithoutFramesIsHarmless) {
    // With no frames there is no pass length and no current texture, so both advancing and drawing
    // have to cope with an empty list.
    auto clip = std::make_shared<gpu::MovieClip>(std::vector<std::shared_ptr<gpu::Texture>>{});
    layer->juggler().add(clip);
    layer->stage()->addChild(clip);
    gpu_test::runFrames(5);
    EXPECT_EQ(clip->numFrames(), 0);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(FrameClockTest, TheClockHoldsObjectsWeakly) {
    auto clip = std::make_shared<gpu::MovieClip>(frames(2));
    layer->juggler().add(clip);
    // Used just as an address to look up; the object is gone once clip is reset, so this must not
    // be dereferenced.
    const gpu::Animatable* raw = clip.get();
    clip.reset();
    gpu_test::runFrames(2);
    EXPECT_FALSE(layer->juggler().contains(raw));
}

}  // namespace
