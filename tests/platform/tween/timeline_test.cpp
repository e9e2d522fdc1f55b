/*
 * Strings tween parts, waits and calls on one timeline and checks, by frame count at 60 frames a
 * second, when each begins and ends. Time passes only in runFrames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/tween/tweener.h"
#include "tests/platform/tween/test_target.h"

namespace {

using tween_test::runFrames;

using TimelineTest = tween_test::EngineTest;

TEST_F(TimelineTest, PartsRunInSequenceEachFromWhereTheLastLeftOff) {
    bool done = false;
    tween::Timeline line;
    line.to(target, 0.5, {{"x", 10.0}}, {.ease = "linear"})
        .to(target, 0.5, {{"x", 0.0}}, {.delay = 0.25, .ease = "linear"})
        .wait(0.25)
        .call([&] { done = true; });
    // A part's own delay counts toward the length: 0.5 + 0.25 + 0.5 + 0.25 s, so the call is due
    // on frame 90.
    EXPECT_DOUBLE_EQ(line.duration(), 1.5);
    runFrames(30);
    EXPECT_EQ(target->x, 10.0);
    runFrames(15);  // inside the second part's delay
    EXPECT_EQ(target->x, 10.0);
    runFrames(15);
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    runFrames(15);
    EXPECT_EQ(target->x, 0.0);
    EXPECT_FALSE(done);
    runFrames(15);
    EXPECT_TRUE(done);
    EXPECT_FALSE(line.active());
}

TEST_F(TimelineTest, KillStopsTheRemainingParts) {
    bool done = false;
    tween::Timeline line;
    line.to(target, 0.5, {{"x", 10.0}}).to(target, 0.5, {{"y", 10.0}}).call([&] { done = true; });
    // The first part ends on frame 30, which leaves y ten frames into its tween.
    runFrames(40);
    line.kill();
    runFrames(60);
    EXPECT_EQ(target->x, 10.0);
    EXPECT_LT(target->y, 10.0);
    EXPECT_FALSE(done);
}

}  // namespace
