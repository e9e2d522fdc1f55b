// The engine reuses the record of a finished tween for the next one it starts: what a record
// held before must never show through, and handles kept from before must stay dead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/tweener.h"
#include "tests/platform/tween/test_target.h"

namespace {

using tween::Tweener;
using tween::TweenHandle;
using tween_test::runFrames;
using tween_test::Target;

class TweenPoolTest : public tween_test::EngineTest {
  protected:
    Tweener& tweener = Tweener::instance();
};

TEST_F(TweenPoolTest, HandleOfAFinishedTweenNeverReachesTheTweenReusingItsRecord) {
    int laterCompleted = 0;
    TweenHandle finished = tweener.to(target, 0.1, {{"x", 1.0}});
    runFrames(6);  // done and removed: its record is free now
    ASSERT_FALSE(finished.active());
    // The record freed last is the one taken next.
    TweenHandle later = tweener.to(target, 0.5, {{"y", 10.0}},
                                   {.ease = "linear", .onComplete = [&] { ++laterCompleted; }});
    EXPECT_FALSE(finished.active());
    finished.kill();
    EXPECT_TRUE(later.active());
    runFrames(15);
    EXPECT_NEAR(target->y, 5.0, 1e-9);
    finished.kill();
    runFrames(15);
    EXPECT_EQ(target->y, 10.0);
    EXPECT_EQ(laterCompleted, 1);
    EXPECT_EQ(tweener.pendingCount(), 0u);
}

TEST_F(TweenPoolTest, HandleOfAKilledDelayedCallNeverReachesTheCallReusingItsRecord) {
    std::vector<std::string> ran;
    TweenHandle killed = tweener.delayedCall(0.5, [&] { ran.push_back("killed"); });
    killed.kill();
    TweenHandle copy = killed;  // copies expire alike
    TweenHandle next = tweener.delayedCall(0.1, [&] { ran.push_back("next"); });
    copy.kill();
    killed.kill();
    EXPECT_FALSE(copy.active());
    EXPECT_TRUE(next.active());
    runFrames(6);
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
    EXPECT_FALSE(next.active());
}

TEST_F(TweenPoolTest, TimelineKeptPastItsEndLeavesNewerTweensAlone) {
    tween::Timeline line;
    line.to(target, 0.1, {{"x", 5.0}}).wait(0.1);
    runFrames(6);
    ASSERT_FALSE(line.active());
    tweener.to(target, 0.5, {{"y", 10.0}});
    EXPECT_FALSE(line.active());
    line.kill();
    runFrames(30);
    EXPECT_EQ(target->y, 10.0);
}

// A tween that used every option, killed, then one with none: nothing carries over.
TEST_F(TweenPoolTest, ReusedRecordStartsFromCleanOptions) {
    int oldStarts = 0, oldUpdates = 0, oldCompletes = 0;
    TweenHandle busy = tweener.to(target, 0.2, {{"x", 50.0}, {"y", 50.0}, {"alpha", 0.0}},
                                  {.ease = "elasticOut",
                                   .repeat = -1,
                                   .yoyo = true,
                                   .onStart = [&] { ++oldStarts; },
                                   .onUpdate = [&] { ++oldUpdates; },
                                   .onComplete = [&] { ++oldCompletes; }});
    runFrames(3);
    busy.kill();
    const int startsBefore = oldStarts, updatesBefore = oldUpdates;
    target->x = 0.0;
    target->y = 0.0;
    target->alpha = 1.0;

    tweener.to(target, 1.0, {{"x", 100.0}});
    runFrames(30);
    EXPECT_NEAR(target->x, 75.0, 1e-9);  // the default ease: quadratic ease-out
    runFrames(30);
    EXPECT_EQ(target->x, 100.0);
    runFrames(60);
    EXPECT_EQ(target->x, 100.0);  // no repeat left over
    // Only x was asked for: y and alpha of the old tween are not written.
    EXPECT_EQ(target->y, 0.0);
    EXPECT_EQ(target->alpha, 1.0);
    EXPECT_EQ(oldStarts, startsBefore);
    EXPECT_EQ(oldUpdates, updatesBefore);
    EXPECT_EQ(oldCompletes, 0);
    EXPECT_EQ(tweener.pendingCount(), 0u);
}

TEST_F(TweenPoolTest, ReusedRecordIsNotAFromTweenNorADelayedCallAnyMore) {
    target->x = 10.0;
    tweener.from(target, 0.1, {{"x", 0.0}}).kill();
    target->x = 20.0;
    tweener.to(target, 0.5, {{"x", 30.0}}, {.ease = "linear"});
    runFrames(15);
    EXPECT_NEAR(target->x, 25.0, 1e-9);  // from its value at the start, to its own end
    runFrames(15);
    EXPECT_EQ(target->x, 30.0);

    // A call without a key in the record of a keyed one: killing by that key leaves it.
    int owner = 0;
    bool keylessCalled = false;
    tweener.delayedCall(1.0, [] {}, {&owner, "wave"}).kill();
    tweener.delayedCall(0.1, [&] { keylessCalled = true; });
    tweener.killDelayedCalls({&owner, "wave"});
    tweener.killDelayedCallsOf(&owner);
    runFrames(6);
    EXPECT_TRUE(keylessCalled);

    // A delayed call in the record of a tween: no target, so killing the target's tweens
    // leaves it, and it runs.
    bool called = false;
    tweener.to(target, 1.0, {{"x", 0.0}}).kill();
    tweener.delayedCall(0.1, [&] { called = true; });
    tweener.killTweensOf(target);
    runFrames(6);
    EXPECT_TRUE(called);
}

struct PendingStep {
    const char* what;
    std::size_t pending;
};

TEST_F(TweenPoolTest, PendingCountStaysRightThroughKillsCompletionsAndReuse) {
    int owner = 0;
    std::vector<TweenHandle> handles;
    std::vector<PendingStep> seen;
    auto note = [&](const char* what) { seen.push_back({what, tweener.pendingCount()}); };

    handles.push_back(tweener.to(target, 0.1, {{"x", 1.0}}));
    handles.push_back(tweener.to(target, 1.0, {{"y", 1.0}}));
    handles.push_back(tweener.delayedCall(0.5, [] {}, {&owner, "a"}));
    handles.push_back(tweener.delayedCall(2.0, [] {}));
    note("four made");
    handles[1].kill();
    handles[1].kill();
    note("one killed twice");
    runFrames(6);
    note("the short tween done");
    handles[0].kill();  // already done: nothing changes
    tweener.killDelayedCalls({&owner, "a"});
    note("the keyed call killed");
    tweener.to(target, 1.0, {{"x", 2.0}});
    tweener.to(target, 1.0, {{"alpha", 0.0}});
    tweener.delayedCall(1.0, [] {});
    note("three more in freed records");
    runFrames(60);
    note("a second later");
    runFrames(60);
    note("all done");

    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"four made", 4u},
        {"one killed twice", 3u},
        {"the short tween done", 2u},
        {"the keyed call killed", 1u},
        {"three more in freed records", 4u},
        {"a second later", 1u},
        {"all done", 0u},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].what, expected[i].first);
        EXPECT_EQ(seen[i].pending, expected[i].second) << seen[i].what;
    }
    for (const TweenHandle& h : handles) EXPECT_FALSE(h.active());
}

TEST_F(TweenPoolTest, ManyRoundsOfReuseKeepEveryTweenItsOwn) {
    // Ten targets, each tweened to its own end, a hundred times over in records that are
    // freed and taken again in another order each round.
    std::vector<std::shared_ptr<Target>> targets;
    for (int i = 0; i < 10; ++i) targets.push_back(std::make_shared<Target>());
    int completions = 0;
    for (int round = 0; round < 100; ++round) {
        std::vector<TweenHandle> handles;
        for (int i = 0; i < 10; ++i) {
            const double end = round * 100 + i;
            const int frames = 1 + (i * 7 + round) % 5;
            handles.push_back(tweener.to(targets[static_cast<std::size_t>(i)], frames / 60.0,
                                         {{"x", end}}, {.onComplete = [&] { ++completions; }}));
        }
        runFrames(5);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(targets[static_cast<std::size_t>(i)]->x, round * 100 + i) << round;
            EXPECT_FALSE(handles[static_cast<std::size_t>(i)].active());
        }
        ASSERT_EQ(tweener.pendingCount(), 0u) << round;
    }
    EXPECT_EQ(completions, 1000);
}

// What a callback holds is let go when its tween ends, not kept by the pool.
TEST_F(TweenPoolTest, CallbacksLetGoOfWhatTheyHoldWhenTheirTweenEnds) {
    auto completedHold = std::make_shared<int>(1);
    auto killedHold = std::make_shared<int>(2);
    auto callHold = std::make_shared<int>(3);
    std::weak_ptr<int> completedSeen = completedHold, killedSeen = killedHold, callSeen = callHold;
    tweener.to(target, 0.1, {{"x", 1.0}},
               {.onComplete = [hold = std::move(completedHold)] { (void)hold; }});
    TweenHandle killed = tweener.to(target, 1.0, {{"y", 1.0}},
                                    {.onUpdate = [hold = std::move(killedHold)] { (void)hold; }});
    tweener.delayedCall(0.05, [hold = std::move(callHold)] { (void)hold; });
    killed.kill();
    EXPECT_TRUE(killedSeen.expired());
    EXPECT_FALSE(completedSeen.expired());
    runFrames(3);
    EXPECT_TRUE(callSeen.expired());
    EXPECT_FALSE(completedSeen.expired());
    runFrames(3);
    EXPECT_TRUE(completedSeen.expired());
}

// A capture whose destructor starts a delayed call, as a scene torn down by its last tween
// may: the new call is scheduled and runs, whatever record it takes. A moved-from one starts
// nothing.
struct StartsACallWhenDestroyed {
    std::shared_ptr<std::vector<std::string>> log;
    ~StartsACallWhenDestroyed() {
        if (!log) return;
        auto logged = log;
        Tweener::instance().delayedCall(0.1, [logged] { logged->push_back("after"); });
    }
    explicit StartsACallWhenDestroyed(std::shared_ptr<std::vector<std::string>> l)
        : log(std::move(l)) {}
    StartsACallWhenDestroyed(const StartsACallWhenDestroyed& other) = default;
    StartsACallWhenDestroyed(StartsACallWhenDestroyed&& other) noexcept
        : log(std::move(other.log)) {}
};

TEST_F(TweenPoolTest, CaptureDestroyedAtTheEndMayScheduleAgain) {
    auto log = std::make_shared<std::vector<std::string>>();
    {
        StartsACallWhenDestroyed capture(log);
        tweener.to(target, 0.05, {{"x", 1.0}},
                   {.onComplete = [capture = std::move(capture), log] { log->push_back("done"); }});
    }
    EXPECT_TRUE(log->empty());
    runFrames(3);
    EXPECT_EQ(*log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(tweener.pendingCount(), 1u);
    runFrames(6);
    EXPECT_EQ(*log, (std::vector<std::string>{"done", "after"}));
    EXPECT_EQ(tweener.pendingCount(), 0u);
}

TEST_F(TweenPoolTest, KillAllCompletesWhatIsPendingAndFreesEveryRecord) {
    std::vector<std::string> ran;
    for (int round = 0; round < 3; ++round) {
        tweener.to(target, 1.0, {{"x", 4.0}}, {.onComplete = [&] { ran.push_back("tween"); }});
        tweener.delayedCall(1.0, [&] { ran.push_back("call"); });
        tweener.killAll(true);
        EXPECT_EQ(target->x, 4.0);
        EXPECT_EQ(tweener.pendingCount(), 0u);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"tween", "call", "tween", "call", "tween", "call"}));
}

}  // namespace
