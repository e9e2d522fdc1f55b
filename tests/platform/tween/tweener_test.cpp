/*
 * Drives the shared tween engine one frame at a time and checks what it writes to a plain target
 * and which callbacks it runs. Time passes only in runFrames, at 60 frames a second, so 0.5 s is
 * 30 frames and the expected values can be worked out by hand. End values are compared exactly and
 * interpolated ones with a tolerance, because a tween has to land on its end value, not merely
 * near it. The engine is one instance for the whole process, so the fixture empties it around each
 * test.
 */
#include "platform/tween/tweener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/value_target.h"
#include "tests/platform/tween/test_target.h"

namespace {

using tween::Options;
using tween::Tweener;
using tween_test::runFrames;
using tween_test::Target;

// The base fixture kills leftovers and lifts a pause on both sides of a test, so a test that fails
// while the engine is paused does not freeze the next one.
class TweenerTest : public tween_test::EngineTest {
  protected:
    Tweener& tweener = Tweener::instance();
};

TEST_F(TweenerTest, ToReachesItsEndExactlyOnTheLastFrameAndCompletesOnce) {
    int completed = 0;
    target->x = 3.0;
    tweener.to(target, 0.5, {{"x", 10.1}}, {.ease = "linear", .onComplete = [&] { ++completed; }});
    runFrames(15);
    EXPECT_NEAR(target->x, 3.0 + 7.1 / 2.0, 1e-9);
    // Frame 29 of 30: still short of the end, and onComplete must not have run early.
    runFrames(14);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(target->x, 10.1);
    runFrames(1);
    EXPECT_EQ(target->x, 10.1);
    EXPECT_EQ(completed, 1);
    // Ten frames past the end catch a tween that stays in the engine and completes again.
    runFrames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, DefaultEaseIsQuadraticEaseOut) {
    tweener.to(target, 1.0, {{"x", 100.0}});
    runFrames(15);
    // A quarter of the way in, ease-out gives 1 - (1 - 0.25)^2 = 0.4375 of the 100; a linear tween
    // would stand at 25.
    EXPECT_NEAR(target->x, 43.75, 1e-9);
}

TEST_F(TweenerTest, StartValuesAreReadWhenTheDelayEnds) {
    bool started = false;
    tweener.to(target, 0.5, {{"x", 20.0}},
               {.delay = 0.5, .ease = "linear", .onStart = [&] { started = true; }});
    runFrames(10);
    target->x = 10.0;  // moved during the delay
    // Frame 29, one short of the 30-frame delay, so neither onStart nor a write to x may have
    // happened.
    runFrames(19);
    EXPECT_FALSE(started);
    EXPECT_EQ(target->x, 10.0);
    runFrames(16);  // 0.25 s into the tween
    EXPECT_TRUE(started);
    // Halfway from 10 to 20. Had the start been read when the tween was created, with x at 0, this
    // would be 10.
    EXPECT_NEAR(target->x, 15.0, 1e-9);
}

TEST_F(TweenerTest, FromShowsTheStartValuesAtOnceAndEndsOnTheValuesBefore) {
    target->alpha = 0.8;
    tweener.from(target, 0.4, {{"alpha", 0.0}}, {.delay = 1.0, .ease = "linear"});
    // No frame has run yet: the start value is written by from() itself, although the delay is a
    // full second. Otherwise the object would show at 0.8 until the tween began.
    EXPECT_EQ(target->alpha, 0.0);
    // 60 frames of delay, then 12 of the tween's 24, which is half of the way back to 0.8.
    runFrames(60 + 12);
    EXPECT_NEAR(target->alpha, 0.4, 1e-9);
    runFrames(12);
    EXPECT_EQ(target->alpha, 0.8);
}

TEST_F(TweenerTest, OnUpdateSeesTheValuesOfItsStep) {
    std::vector<double> seen;
    tweener.to(target, 0.05, {{"x", 3.0}},
               {.ease = "linear", .onUpdate = [&] { seen.push_back(target->x); }});
    // The tween lasts three frames; the two extra ones show that onUpdate stops with it.
    runFrames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0, 1e-9);
    EXPECT_NEAR(seen[1], 2.0, 1e-9);
    EXPECT_EQ(seen[2], 3.0);
}

TEST_F(TweenerTest, NewerTweenTakesOverOnlyItsOwnProperties) {
    bool olderCompleted = false;
    tweener.to(target, 1.0, {{"x", 100.0}, {"alpha", 0.0}},
               {.ease = "linear", .onComplete = [&] { olderCompleted = true; }});
    runFrames(30);
    // At frame 30 the older tween has x at 50 and alpha at 0.5. The newer one takes its start from
    // that 50.
    tweener.to(target, 0.5, {{"x", -50.0}}, {.ease = "linear"});
    runFrames(15);
    // x now follows the newer tween from 50 towards -50; alpha still runs in the older one.
    EXPECT_NEAR(target->x, 0.0, 1e-9);
    // The older tween is at frame 45 of 60, so alpha is 1 - 0.75.
    EXPECT_NEAR(target->alpha, 0.25, 1e-9);
    runFrames(15);
    EXPECT_EQ(target->x, -50.0);
    EXPECT_EQ(target->alpha, 0.0);
    // Losing x does not cancel the older tween: it still owns alpha, runs to frame 60 and
    // completes.
    EXPECT_TRUE(olderCompleted);
}

// A tween whose last property is taken over has nothing left to animate. It ends then, and since
// it never reached its end value, onComplete stays silent.
TEST_F(TweenerTest, TweenLeftWithNoPropertyDiesWithoutOnComplete) {
    bool fadeInCompleted = false;
    auto fadeIn =
        tweener.to(target, 1.0, {{"alpha", 1.0}}, {.onComplete = [&] { fadeInCompleted = true; }});
    target->alpha = 0.0;
    auto fadeOut = tweener.to(target, 0.2, {{"alpha", 0.0}}, {.delay = 0.4});
    // The fade-out's delay is 24 frames. Ownership of alpha passes when the newer tween starts,
    // not when it is created, so one frame earlier the fade-in is still alive.
    runFrames(23);
    EXPECT_TRUE(fadeIn.active());  // the newer one has not started yet
    runFrames(2);
    EXPECT_FALSE(fadeIn.active());
    // Far past the fade-in's own 60 frames, so a late completion or a late write of alpha = 1
    // would show here.
    runFrames(60);
    EXPECT_FALSE(fadeInCompleted);
    EXPECT_EQ(target->alpha, 0.0);
    EXPECT_FALSE(fadeOut.active());
}

TEST_F(TweenerTest, TweensOfDifferentPropertiesOfOneTargetRunTogether) {
    tweener.to(target, 0.5, {{"x", 10.0}}, {.ease = "linear"});
    tweener.to(target, 0.5, {{"y", 20.0}}, {.ease = "linear"});
    runFrames(15);
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    EXPECT_NEAR(target->y, 10.0, 1e-9);
}

// Expected x at a frame counted from the tween's creation, not from the previous sample.
struct LegSample {
    int frame;
    double x;
};

// The way back retraces the curve in reverse; it is not a fresh quadIn from 10 to 0. At frame 45
// the retraced curve gives 10 * 0.5^2 = 2.5, while a fresh one would give 10 - 2.5 = 7.5.
TEST_F(TweenerTest, YoyoPlaysTheEasedCurveBackwardsOnOddLegs) {
    // Duration 0.5 s (30 frames), two repeats: three legs, ending forward on 10.
    bool completed = false;
    tweener.to(
        target, 0.5, {{"x", 10.0}},
        {.ease = "quadIn", .repeat = 2, .yoyo = true, .onComplete = [&] { completed = true; }});
    const LegSample samples[] = {
        {15, 2.5},                                 // leg 1 forward, quadIn(0.5)
        {30, 10.0},                                // turn
        {45, 2.5},                                 // leg 2 backwards: quadIn(1 - 0.5)
        {52, 10.0 * (8.0 / 30.0) * (8.0 / 30.0)},  // quadIn(1 - 22/30)
        {60, 0.0},                                 // turn
        {75, 2.5},                                 // leg 3 forward again
    };
    int at = 0;
    for (const LegSample& s : samples) {
        // Sample frames are totals, so only the difference from the last sample is run.
        runFrames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(target->x, s.x, 1e-3) << "frame " << s.frame;
        // The turns at frames 30 and 60 end a leg, not the tween; onComplete waits for the third
        // leg.
        EXPECT_FALSE(completed);
    }
    runFrames(90 - at);
    EXPECT_EQ(target->x, 10.0);
    EXPECT_TRUE(completed);
}

TEST_F(TweenerTest, RepeatWithoutYoyoRestartsFromTheStart) {
    tweener.to(target, 0.5, {{"x", 10.0}}, {.ease = "linear", .repeat = 1});
    runFrames(45);
    // Frame 15 of the second leg. A yoyo would also pass 5 here, so it is the final 10 that proves
    // the restart; a yoyo would finish on 0.
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    runFrames(15);
    EXPECT_EQ(target->x, 10.0);
}

// One repeat makes two legs of 15 frames, out to 8 and back. The end value is then the start value
// 4, and it is hit exactly.
TEST_F(TweenerTest, YoyoWithAnEvenNumberOfLegsEndsOnTheStartValue) {
    target->x = 4.0;
    tweener.to(target, 0.25, {{"x", 8.0}}, {.repeat = 1, .yoyo = true});
    runFrames(30);
    EXPECT_EQ(target->x, 4.0);
}

TEST_F(TweenerTest, EndlessRepeatKeepsRunning) {
    auto h = tweener.to(target, 0.5, {{"x", 10.0}}, {.ease = "linear", .repeat = -1, .yoyo = true});
    // Twenty legs of 30 frames bring x back to 0, and 15 more take it halfway out again.
    runFrames(600 + 15);
    EXPECT_TRUE(h.active());
    EXPECT_NEAR(target->x, 5.0, 1e-9);
}

// Each tween lasts 12 frames and starts 6 after the one before, so the three run over frames 0 to
// 12, 6 to 18 and 12 to 24. The options' onComplete runs once per target, the last argument once
// for the group.
TEST_F(TweenerTest, StaggerStartsEachTargetLaterAndReportsTheEndOfAll) {
    std::vector<std::shared_ptr<Target>> dots{
        std::make_shared<Target>(), std::make_shared<Target>(), std::make_shared<Target>()};
    int completedEach = 0;
    bool completedAll = false;
    tweener.staggerTo({dots[0], dots[1], dots[2]}, 0.2, {{"y", 12.0}}, 0.1,
                      {.ease = "linear", .onComplete = [&] { ++completedEach; }},
                      [&] { completedAll = true; });
    runFrames(6);
    EXPECT_NEAR(dots[0]->y, 6.0, 1e-9);
    EXPECT_EQ(dots[1]->y, 0.0);
    EXPECT_EQ(dots[2]->y, 0.0);
    runFrames(6);
    EXPECT_EQ(dots[0]->y, 12.0);
    EXPECT_NEAR(dots[1]->y, 6.0, 1e-9);
    EXPECT_EQ(dots[2]->y, 0.0);
    // Frame 23, one before the last target arrives.
    runFrames(11);
    EXPECT_FALSE(completedAll);
    runFrames(1);
    EXPECT_TRUE(completedAll);
    EXPECT_EQ(completedEach, 3);
    for (auto& d : dots) EXPECT_EQ(d->y, 12.0);
}

// The second target waits half a second for its turn, yet its start value must be written right
// away, or it would stay visible until then. It ends on frame 48, within the 60 run here.
TEST_F(TweenerTest, StaggerFromWritesEveryStartAtOnce) {
    auto a = std::make_shared<Target>();
    auto b = std::make_shared<Target>();
    tweener.staggerFrom({a, b}, 0.3, {{"alpha", 0.0}}, 0.5);
    EXPECT_EQ(a->alpha, 0.0);
    EXPECT_EQ(b->alpha, 0.0);
    runFrames(60);
    EXPECT_EQ(a->alpha, 1.0);
    EXPECT_EQ(b->alpha, 1.0);
}

TEST_F(TweenerTest, KillAllWithoutCompletionStopsEverythingWhereItIs) {
    bool completed = false;
    bool called = false;
    tweener.to(target, 1.0, {{"x", 10.0}},
               {.ease = "linear", .onComplete = [&] { completed = true; }});
    tweener.delayedCall(0.5, [&] { called = true; });
    runFrames(30);
    EXPECT_TRUE(called);
    // The first call has run on frame 30; the flag is cleared so that it can show whether the
    // second, killed before its time, still runs.
    called = false;
    tweener.delayedCall(0.5, [&] { called = true; });
    tweener.killAll();
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    runFrames(120);
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(called);
}

// Completing runs user callbacks, and those may add tweens and calls. Only the entries present
// when killAll(true) was called are finished; otherwise callbacks that keep adding work could hold
// it in a loop.
TEST_F(TweenerTest, KillAllWithCompletionCompletesOnlyWhatExistedWhenAsked) {
    auto other = std::make_shared<Target>();
    std::vector<std::string> order;
    tweener.to(target, 1.0, {{"x", 10.0}},
               {.delay = 2.0, .onComplete = [&] {
                    order.push_back("tween");
                    // created meanwhile: not completed now
                    tweener.to(other, 0.5, {{"x", 7.0}},
                               {.onComplete = [&] { order.push_back("late tween"); }});
                }});
    tweener.delayedCall(5.0, [&] {
        order.push_back("call");
        tweener.delayedCall(0.0, [&] { order.push_back("late call"); });
    });
    // The tween is still in its two-second delay, and completing it must put x on 10 all the same.
    runFrames(1);
    tweener.killAll(true);
    EXPECT_EQ(order, (std::vector<std::string>{"tween", "call"}));
    EXPECT_EQ(target->x, 10.0);
    EXPECT_EQ(other->x, 0.0);
    runFrames(30);
    // The late call is due on the next frame and the late tween after 30, hence their order.
    EXPECT_EQ(order, (std::vector<std::string>{"tween", "call", "late call", "late tween"}));
    EXPECT_EQ(other->x, 7.0);
}

TEST_F(TweenerTest, PauseFreezesTweensDelaysAndCallsUntilResumed) {
    bool called = false;
    tweener.to(target, 1.0, {{"x", 10.0}}, {.ease = "linear"});
    tweener.delayedCall(0.75, [&] { called = true; });
    runFrames(30);
    tweener.pauseAll();
    runFrames(600);
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    EXPECT_FALSE(called);
    // A tween created during the pause is accepted but waits as well; it runs its six frames after
    // resumeAll.
    tweener.to(target, 0.1, {{"y", 1.0}});
    runFrames(60);
    EXPECT_EQ(target->y, 0.0);
    tweener.resumeAll();
    // 30 frames before the pause and 14 after make 44; the call is due on frame 45. The 660 paused
    // frames count for nothing.
    runFrames(14);
    EXPECT_FALSE(called);
    runFrames(1);
    EXPECT_TRUE(called);
    EXPECT_NEAR(target->x, 7.5, 1e-9);
    runFrames(15);
    EXPECT_EQ(target->x, 10.0);
    EXPECT_EQ(target->y, 1.0);
}

// The end value of a one-second tween from 0, the frame to look at, and the whole number the field
// must hold there.
struct TruncationCase {
    double end;
    int frame;
    int expected;
};

// The engine must compute from its own real value and not read the cut field back. From 0 to 100,
// frame 2 is 3.33, stored as 3; adding 1.67 to the stored 1 of frame 1 would give 2. Negative
// values cut toward zero too: -1.5 becomes -1.
TEST_F(TweenerTest, WholeNumberPropertyCutsTowardZeroWithoutDrifting) {
    // Linear over 1 s: the engine's own value is end * frame / 60; the field keeps its whole part.
    const TruncationCase cases[] = {
        {10.0, 9, 1},    {10.0, 30, 5},   {10.0, 59, 9},    {10.0, 60, 10}, {-10.0, 9, -1},
        {-10.0, 33, -5}, {-10.0, 59, -9}, {-10.0, 60, -10}, {100.0, 1, 1},  {100.0, 2, 3},
    };
    for (const TruncationCase& c : cases) {
        // Most cases stop before frame 60, so the previous tween must go before count is set back.
        tween_test::resetEngine();
        target->count = 0;
        tweener.to(target, 1.0, {{"count", c.end}}, {.ease = "linear"});
        runFrames(c.frame);
        EXPECT_EQ(target->count, c.expected) << c.end << " at frame " << c.frame;
    }
}

// A tween must not keep its target alive: if it did, it would run on to frame 60 and set
// completed.
TEST_F(TweenerTest, FreedTargetEndsItsTweensSilently) {
    bool completed = false;
    bool updatedAfterFree = false;
    bool freed = false;
    auto h = tweener.to(
        target, 1.0, {{"x", 10.0}},
        {.onUpdate = [&] { updatedAfterFree = freed; }, .onComplete = [&] { completed = true; }});
    runFrames(20);
    target.reset();
    freed = true;
    runFrames(60);
    EXPECT_FALSE(h.active());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfterFree);
}

TEST_F(TweenerTest, KillTweensOfStopsOnlyThatTarget) {
    auto other = std::make_shared<Target>();
    tweener.to(target, 0.5, {{"x", 10.0}});
    tweener.to(other, 0.5, {{"x", 10.0}});
    runFrames(10);
    // Ten of 30 frames in, x is partway; the kill must leave it there, neither finishing nor
    // rewinding it.
    double stoppedAt = target->x;
    tweener.killTweensOf(target);
    runFrames(30);
    EXPECT_EQ(target->x, stoppedAt);
    EXPECT_EQ(other->x, 10.0);

    tweener.to(other, 0.5, {{"y", 10.0}});
    // A raw pointer names the target as well. No frame has run since the tween was made, so y
    // never leaves 0.
    tweener.killTweensOf(other.get());
    runFrames(30);
    EXPECT_EQ(other->y, 0.0);
}

TEST_F(TweenerTest, HandleKillStopsWithoutOnComplete) {
    bool completed = false;
    auto h = tweener.to(target, 0.5, {{"x", 10.0}}, {.onComplete = [&] { completed = true; }});
    runFrames(5);
    h.kill();
    // The handle turns inactive inside kill(), not on the next frame.
    EXPECT_FALSE(h.active());
    runFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_LT(target->x, 10.0);
}

// A zero delay means the next frame, even when asked for from inside a running call. Running it in
// place would put "second" before "first done", and running it later in the same frame would let a
// call that renews itself hang the frame.
TEST_F(TweenerTest, DelayedCallOfZeroRunsOnTheNextFrameNeverInside) {
    std::vector<std::string> order;
    tweener.delayedCall(0.0, [&] {
        order.push_back("first");
        tweener.delayedCall(0.0, [&] { order.push_back("second"); });
        order.push_back("first done");
    });
    EXPECT_TRUE(order.empty());
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first done"}));
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first done", "second"}));
}

TEST_F(TweenerTest, DelayedCallRunsAfterItsSeconds) {
    bool called = false;
    tweener.delayedCall(0.3, [&] { called = true; });
    // 0.3 s is 18 frames; the call must not run on the 17th.
    runFrames(17);
    EXPECT_FALSE(called);
    runFrames(1);
    EXPECT_TRUE(called);
}

TEST_F(TweenerTest, KillDelayedCallsStopsOnlyTheCallsWithThatKey) {
    int owner = 0;
    std::vector<std::string> ran;
    tweener.delayedCall(0.1, [&] { ran.push_back("begin"); }, {&owner, "begin"});
    tweener.delayedCall(0.2, [&] { ran.push_back("begin"); }, {&owner, "begin"});
    tweener.delayedCall(0.1, [&] { ran.push_back("fade"); }, {&owner, "fade"});
    tweener.delayedCall(0.1, [&] { ran.push_back("anonymous"); });
    // A key is an owner and a name together. Both "begin" calls share it and go, whatever their
    // delay; the same owner's "fade" stays.
    tweener.killDelayedCalls({&owner, "begin"});
    runFrames(30);
    EXPECT_EQ(ran, (std::vector<std::string>{"fade", "anonymous"}));
}

TEST_F(TweenerTest, KillingAnOwnersCallsLeavesOtherOwnersAndTweens) {
    int owner = 0, other = 0;
    std::vector<std::string> ran;
    tweener.delayedCall(0.2, [&] { ran.push_back("begin"); }, {&owner, "begin"});
    tweener.delayedCall(0.1, [&] { ran.push_back("fade"); }, {&owner, "fade"});
    // Same name as the killed "fade" but another owner, so it survives.
    tweener.delayedCall(0.1, [&] { ran.push_back("other"); }, {&other, "fade"});
    tweener.delayedCall(0.1, [&] { ran.push_back("anonymous"); });
    tweener.to(target, 0.1, {{"x", 5.0}}, {.onComplete = [&] { ran.push_back("tween"); }});
    tweener.killDelayedCallsOf(&owner);
    tweener.killDelayedCallsOf(nullptr);  // not the anonymous calls
    runFrames(30);
    // All three survivors are due on frame 6 and run in the order they were created.
    EXPECT_EQ(ran, (std::vector<std::string>{"other", "anonymous", "tween"}));
}

// An unknown property is skipped without stopping the rest of its tween, and the warning is
// written once for the same miss, so a tween started again and again does not flood the log.
TEST_F(TweenerTest, APropertyTheTargetLacksIsOneWarningAndTheRestTweens) {
    std::vector<std::string> warnings;
    core::Log::setEcho(false);
    const int id = core::Log::addObserver([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Warning) warnings.emplace_back(line);
    });
    target->x = 0.0;
    tweener.to(target, 0.1, {{"x", 6.0}, {"glow", 1.0}}, {.ease = "linear"});
    tweener.from(target, 0.1, {{"glow", 0.5}});  // the same miss: not written again
    runFrames(10);
    // The observer refers to the local warnings list, so it has to be removed before the test
    // returns.
    core::Log::removeObserver(id);
    core::Log::setEcho(true);
    EXPECT_EQ(target->x, 6.0);
    EXPECT_EQ(warnings, (std::vector<std::string>{"tween: an object without a name has no property "
                                                  "\"glow\"; it is left out of the tween"}));
}

TEST_F(TweenerTest, PlainValuesTweenThroughAValueTarget) {
    int risingScore = 0;
    std::vector<int> shown;
    auto score = tween::ValueTarget::make(
        "value", [&] { return static_cast<double>(risingScore); },
        [&](double v) { risingScore = static_cast<int>(v); });
    // Over three frames the real values are 83.33, 166.67 and 250. The setter cuts them to whole
    // numbers, and onUpdate runs after it, so it sees the new score.
    tweener.to(score, 0.05, {{"value", 250.0}},
               {.ease = "linear", .onUpdate = [&] { shown.push_back(risingScore); }});
    runFrames(3);
    EXPECT_EQ(shown, (std::vector<int>{83, 166, 250}));
}

TEST_F(TweenerTest, PropertyTheTargetLacksIsLeftOut) {
    bool completed = false;
    tweener.to(target, 0.1, {{"rotation", 90.0}, {"x", 1.0}},
               {.onComplete = [&] { completed = true; }});
    // The missing property does not hold back completion: 0.1 s is six frames.
    runFrames(6);
    EXPECT_TRUE(completed);
    EXPECT_EQ(target->x, 1.0);
}

// With an empty property list the tween still lives out its duration, 180 frames, and completes.
// That sets it apart from a tween that has lost its properties to a newer one.
TEST_F(TweenerTest, TweenOfNoPropertyIsATimer) {
    bool completed = false;
    tweener.to(target, 3.0, {}, {.onComplete = [&] { completed = true; }});
    runFrames(179);
    EXPECT_FALSE(completed);
    runFrames(1);
    EXPECT_TRUE(completed);
}

}  // namespace
