/*
 * Steps a headless host and checks what a step brings: queued input first, then the frame loop's
 * phases, with the virtual clock one frame further on. The tests hook lambdas into process-wide
 * signals and phases and read back what these recorded. start() creates the host but resets
 * nothing, so a test that starts a second one first drops the old host and resets the process
 * state.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/core/reset_registry.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

using ::testing::ElementsAre;

using HostLoop = HeadlessHostTest;

TEST_F(HostLoop, PhasesRunInOrderAndInputComesFirst) {
    Host& host = start();
    std::vector<std::string> order;
    auto& loop = core::FrameLoop::instance();
    // Registered in reverse to show that the phase, not the order of registration, decides.
    loop.add(core::FramePhase::Present, [&] { order.push_back("present"); });
    loop.add(core::FramePhase::Render, [&] { order.push_back("render"); });
    loop.add(core::FramePhase::PerFrame, [&] { order.push_back("per-frame"); });
    loop.add(core::FramePhase::FrameClock, [&] { order.push_back("frame-clock"); });
    loop.add(core::FramePhase::Tween, [&] { order.push_back("tween"); });
    // Pointer input is a signal and not a phase. Its place at the head of the list shows that
    // delivery is over before the first phase runs.
    core::Input::instance().pointer.connect([&](core::PointerEvent&) { order.push_back("touch"); });

    host.queuePointer(core::PointerEvent{});
    host.step();
    EXPECT_THAT(order,
                ElementsAre("touch", "tween", "frame-clock", "per-frame", "render", "present"));
}

TEST_F(HostLoop, EachStepIsOneFrameOfVirtualTime) {
    Host& host = start();
    auto& clock = core::VirtualClock::instance();
    std::int64_t before = clock.frames();
    for (int i = 0; i < 90; ++i) host.step();
    EXPECT_EQ(clock.frames() - before, 90);
    // 90 frames at 60 a second are 1.5 seconds, however long the loop really takes.
    EXPECT_DOUBLE_EQ(clock.seconds() - static_cast<double>(before) / 60.0, 1.5);
    EXPECT_EQ(Runtime::instance().milliseconds(), clock.milliseconds());
}

TEST_F(HostLoop, InputQueuedDuringDeliveryWaitsForTheNextFrame) {
    Host& host = start();
    std::vector<std::int64_t> frames;
    core::Input::instance().key.connect([&](core::KeyEvent& k) {
        frames.push_back(core::VirtualClock::instance().frames());
        // B is queued while A is being delivered. Handing it out in the same step would give both
        // the same frame number, and a listener that queues a key for each key could keep the step
        // from ending.
        if (k.keyCode == 'A') host.queueKey('B');
    });
    host.queueKey('A');
    host.step();
    host.step();
    // Must stop here on a wrong count, as frames[1] is read next.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(HostLoop, HeadlessOutputHasTheProfileSize) {
    struct Row {
        const char* device;
        int width, height;
    };
    for (Row row :
         {Row{"tablet-4x3", 1024, 768}, Row{"wide-2x1", 2000, 1000}, Row{"desktop", 1366, 768}}) {
        // The host goes before the process state, in the same order as in TearDown. On the first
        // pass there is no host yet and the reset does nothing.
        host_.reset();
        resetProcessState();
        Host& host = start(row.device);
        host.step();
        Runtime& rt = Runtime::instance();
        EXPECT_EQ(rt.outputWidth(), row.width) << row.device;
        EXPECT_EQ(rt.outputHeight(), row.height) << row.device;
        EXPECT_EQ(rt.screenWidth(), row.width) << row.device;
        core::Image frame = host.captureFrame();
        EXPECT_EQ(frame.width, row.width) << row.device;
        EXPECT_EQ(frame.height, row.height) << row.device;
    }
}

TEST_F(HostLoop, KeyboardKeysBecomeRuntimeKeyCodes) {
    Host& host = start();
    std::vector<std::uint32_t> codes;
    std::vector<std::string> edits;
    core::Input::instance().key.connect([&](core::KeyEvent& k) { codes.push_back(k.keyCode); });
    core::Input::instance().editKey.connect([&](const std::string& e) { edits.push_back(e); });
    // These go through SDL's own queue instead of queueKey, so the translation from SDL key codes
    // is tested too.
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a, SDLK_7, SDLK_RETURN}) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    host.step();
    // Escape and the back key share one code, letters come as capitals, and Return gives both key
    // 13 and the edit key "enter".
    EXPECT_THAT(codes, ElementsAre(16777238u, 16777238u, 'A', '7', 13u));
    EXPECT_THAT(edits, ElementsAre("enter"));
}

TEST_F(HostLoop, ActivationChangesReachTheRuntimeOnce) {
    Host& host = start();
    std::vector<std::string> seen;
    Runtime& rt = Runtime::instance();
    rt.deactivated.connect([&] { seen.push_back("deactivated"); });
    rt.activated.connect([&] { seen.push_back("activated"); });
    host.queueActivation(false);
    // Repeats the state already queued, so it must not raise a second "deactivated".
    host.queueActivation(false);
    host.step();
    EXPECT_FALSE(rt.active());
    host.queueActivation(true);
    host.step();
    EXPECT_TRUE(rt.active());
    EXPECT_THAT(seen, ElementsAre("deactivated", "activated"));
}

TEST_F(HostLoop, RuntimeExitEndsTheRunWithItsCode) {
    Host& host = start();
    auto& clock = core::VirtualClock::instance();
    core::FrameLoop::instance().add(core::FramePhase::PerFrame, [&] {
        // The exit is asked for during frame 5, and run() must return without starting a sixth.
        if (clock.frames() == 5) Runtime::instance().exit(3);
    });
    EXPECT_EQ(host.run(), 3);
    EXPECT_EQ(clock.frames(), 5);
}

TEST_F(HostLoop, ResetLeavesNothingConnected) {
    start();
    int calls = 0;
    core::FrameLoop::instance().add(core::FramePhase::Tween, [&] { ++calls; });
    Runtime::instance().activated.connect([&] { ++calls; });
    core::Input::instance().pointer.connect([&](core::PointerEvent&) { ++calls; });
    host_.reset();
    resetProcessState();
    EXPECT_EQ(core::VirtualClock::instance().frames(), 0);
    Host& again = start();
    again.queuePointer(core::PointerEvent{});
    again.queueActivation(false);
    // Off and then on again, because only a change raises the signal: activating an active runtime
    // would prove nothing about the old listener.
    again.queueActivation(true);
    again.step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(core::VirtualClock::instance().frames(), 1);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST_F(HostLoop, ProcessResetRunsModuleResetsLatestFirst) {
    std::vector<std::string> order;
    int a = core::ResetRegistry::add("first module", [&] { order.push_back("first"); });
    int b = core::ResetRegistry::add("second module", [&] { order.push_back("second"); });
    resetProcessState();
    // Both entries must be removed before the test ends: they refer to the local order, and
    // TearDown runs the resets once more. The second reset here shows that removed entries stay
    // silent.
    core::ResetRegistry::remove(a);
    core::ResetRegistry::remove(b);
    resetProcessState();
    EXPECT_THAT(order, ElementsAre("second", "first"));
}

}  // namespace
}  // namespace host
