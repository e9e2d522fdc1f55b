/*
 * Checks the scheduling rules of core::FrameLoop: work runs by phase, then by rank, then in order
 * of registration, and may add or remove work while a frame is running. It also checks that a
 * frame moves core::VirtualClock by a fixed step. Loop and clock are process-wide singletons, so
 * the fixture empties the loop around each test and sets the clock back before it.
 */
#include "platform/core/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::FrameLoop::instance().clear();
        core::VirtualClock::instance().reset();
    }
    // The tests register lambdas that refer to their own local variables; ordinary work left
    // behind would touch dead variables in the next frame anyone runs.
    void TearDown() override { core::FrameLoop::instance().clear(); }
};

// Registration is the exact reverse of the expected order, so running work as registered cannot
// pass.
TEST_F(FrameLoopTest, PhasesRunInFixedOrderWhateverTheRegistrationOrder) {
    auto& loop = core::FrameLoop::instance();
    std::vector<std::string> order;
    loop.add(core::FramePhase::Present, [&] { order.push_back("present"); });
    loop.add(core::FramePhase::Render, [&] { order.push_back("render"); });
    loop.add(core::FramePhase::PerFrame, [&] { order.push_back("perframe"); });
    loop.add(core::FramePhase::FrameClock, [&] { order.push_back("clock"); });
    loop.add(core::FramePhase::Tween, [&] { order.push_back("tween"); });
    loop.add(core::FramePhase::Input, [&] { order.push_back("input"); });
    loop.runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "tween", "clock", "perframe", "render",
                                               "present"}));
}

// The lower rank runs first although it was added second, and the two entries of rank 10 keep
// their order of registration.
TEST_F(FrameLoopTest, RankOrdersWorkInsideOnePhase) {
    auto& loop = core::FrameLoop::instance();
    std::vector<int> order;
    loop.add(
        core::FramePhase::Render, [&] { order.push_back(2); }, 10);
    loop.add(
        core::FramePhase::Render, [&] { order.push_back(1); }, -10);
    loop.add(
        core::FramePhase::Render, [&] { order.push_back(3); }, 10);
    loop.runFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Time follows the number of frames, not the wall clock: 90 frames / 60 = 1.5 seconds = 1500
// milliseconds, however fast the loop runs.
TEST_F(FrameLoopTest, EachFrameAdvancesTheVirtualClockByExactlyOneSixtieth) {
    auto& clock = core::VirtualClock::instance();
    for (int i = 0; i < 90; ++i) core::FrameLoop::instance().runFrame();
    EXPECT_EQ(clock.frames(), 90);
    EXPECT_DOUBLE_EQ(clock.seconds(), 1.5);
    EXPECT_EQ(clock.milliseconds(), 1500);
}

TEST_F(FrameLoopTest, WorkMayRemoveItselfAndAddMoreWhileTheFrameRuns) {
    auto& loop = core::FrameLoop::instance();
    int selfRuns = 0, addedRuns = 0;
    int self = 0;
    // The id is captured by reference, since add() returns it only after the lambda has been made;
    // by the time the work runs it is set.
    self = loop.add(core::FramePhase::Tween, [&] {
        ++selfRuns;
        loop.remove(self);
        loop.add(core::FramePhase::Tween, [&] { ++addedRuns; });
    });
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 1);  // added during frame 1, after the snapshot: first runs in frame 2
}

// Input comes before Render, so the removal happens before the other work's turn. Additions wait
// for the next frame, but removals count at once.
TEST_F(FrameLoopTest, WorkRemovedEarlierInTheSameFrameDoesNotRun) {
    auto& loop = core::FrameLoop::instance();
    int later = 0, laterRuns = 0;
    loop.add(core::FramePhase::Input, [&] { loop.remove(later); });
    later = loop.add(core::FramePhase::Render, [&] { ++laterRuns; });
    loop.runFrame();
    EXPECT_EQ(laterRuns, 0);
}

}  // namespace

namespace {

TEST_F(FrameLoopTest, ClearEndsOrdinaryWorkButKeepsPermanentWork) {
    auto& loop = core::FrameLoop::instance();
    int ordinary = 0, permanent = 0;
    loop.add(core::FramePhase::Tween, [&] { ++ordinary; });
    // This work survives clear(), the fixture's included, so the test has to remove it by id;
    // otherwise its reference to a local would outlive the test.
    int id = loop.addPermanent(core::FramePhase::Tween, [&] { ++permanent; });
    loop.clear();
    loop.runFrame();
    EXPECT_EQ(ordinary, 0);
    EXPECT_EQ(permanent, 1);
    loop.remove(id);  // permanent work can still be removed on purpose
    loop.runFrame();
    EXPECT_EQ(permanent, 1);
}

}  // namespace
