/*
 * Tests the harness that the scenarios run on: starting and stopping, input verbs, logs, pictures,
 * program exit and looking up display objects. All but the first test leave the program out, so
 * frames run only what the test itself hooks up. Time is virtual at 60 frames a second, which is
 * why frame counts and drag positions can be compared exactly. The clock, the input and the frame
 * loop are singletons, so each harness must hand them on without leftovers from its run.
 */
#include "tests/support/harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/host/device_profile.h"
#include "platform/host/runtime.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// With boot off, the host runs on the chosen device profile but the program isn't started, and
// there is no display layer unless a test makes one.
HarnessOptions hostOnly(const char* device = "desktop") {
    HarnessOptions o;
    o.device = device;
    o.boot = false;
    return o;
}

TEST(Harness, BootsTheProgramHeadlessAndRunsFrames) {
    Harness h;
    ASSERT_TRUE(h.started());
    EXPECT_TRUE(host::Runtime::instance().headless());
    EXPECT_EQ(host::Runtime::instance().storageDir(), h.storageDir());
    EXPECT_EQ(host::Runtime::instance().appDir(), h.appDir());
    h.wait(1);
    // Exactly 60 for one second, so starting the program must not advance the clock by itself.
    EXPECT_EQ(core::VirtualClock::instance().frames(), 60);
    core::Image frame = h.frame();
    EXPECT_EQ(frame.width, 1366);
    EXPECT_EQ(frame.height, 768);
}

TEST(Harness, CanBeMadeAgainAndStartsAfreshEachTime) {
    std::vector<fs::path> storages;
    for (const char* device : {"tablet-4x3", "phone-16x9", "desktop"}) {
        // Declared outside the inner block because the callbacks hold it by reference and it is
        // read after the harness has gone.
        int ticks = 0;
        {
            Harness h(hostOnly(device));
            ASSERT_TRUE(h.started()) << device;
            EXPECT_EQ(core::VirtualClock::instance().frames(), 0) << device;
            EXPECT_TRUE(fs::is_directory(h.storageDir()));
            EXPECT_TRUE(fs::is_empty(h.storageDir()));
            storages.push_back(h.storageDir());
            EXPECT_EQ(host::Runtime::instance().osString(), host::findDeviceProfile(device)->os);
            core::FrameLoop::instance().add(core::FramePhase::PerFrame, [&] { ++ticks; });
            host::Runtime::instance().deactivated.connect([&] { ticks += 1000; });
            h.frames(5);
            h.deactivate();
        }
        // Five frames give 5, the deactivated signal adds 1000, and deactivate() runs one frame of
        // its own for the last 1. A second signal during teardown would make it 2006.
        EXPECT_EQ(ticks, 1006) << device;  // nothing of this run reaches into the next
        EXPECT_FALSE(fs::exists(storages.back())) << "storage folder left behind";
    }
    EXPECT_NE(storages[0], storages[1]);
}

TEST(Harness, VerbsArriveAsDeviceInput) {
    Harness h(hostOnly("tablet-4x3"));
    std::vector<std::string> seen;
    core::Input& in = core::Input::instance();
    auto frame = [] { return std::to_string(core::VirtualClock::instance().frames()); };
    // Each touch is noted as id, phase number, device position and frame. Phase 0 is the start, 1
    // a move and 3 the end.
    in.pointer.connect([&](core::PointerEvent& e) {
        seen.push_back("touch " + std::to_string(e.id) + " " +
                       std::to_string(static_cast<int>(e.phase)) + " " +
                       std::to_string(static_cast<int>(e.x)) + "," +
                       std::to_string(static_cast<int>(e.y)) + " @" + frame());
    });
    in.key.connect([&](core::KeyEvent& k) { seen.push_back("key " + std::to_string(k.keyCode)); });
    in.text.connect([&](const core::TextEvent& t) { seen.push_back("text " + t.utf8); });
    host::Runtime::instance().deactivated.connect([&] { seen.push_back("deactivated"); });
    host::Runtime::instance().activated.connect([&] { seen.push_back("activated"); });

    h.tap(683, 384);  // the 4:3 band starts at stage x 171
    // Verbs take stage coordinates and listeners get device ones: stage x 171 arrives as 0, and
    // 1195 as 1195 - 171 = 1024. The last argument is the touch id.
    h.press(171, 0, 2);
    h.move(1195, 768, 2);
    h.release(1195, 768, 2);
    h.key("back");
    h.keyCode(65);
    h.text("hé");
    h.deactivate();
    h.activate();
    EXPECT_THAT(seen,
                ElementsAre("touch 0 0 512,384 @1", "touch 0 3 512,384 @2", "touch 2 0 0,0 @3",
                            "touch 2 1 1024,768 @4", "touch 2 3 1024,768 @5", "key 16777238",
                            "key 65", "text hé", "deactivated", "activated"));
    // A tap takes two frames, one for each phase, and the eight other verbs take one each: 2 + 8 =
    // 10.
    EXPECT_EQ(core::VirtualClock::instance().frames(), 10);
}

TEST(Harness, DragTakesItsTimeAndEndsWhereItShould) {
    Harness h(hostOnly());
    std::vector<core::PointerEvent> touches;
    core::Input::instance().pointer.connect([&](core::PointerEvent& e) { touches.push_back(e); });
    h.drag(100, 600, 400, 600, 0.5);
    // Half a second is 30 frames with one move each, plus the start and the end of the touch: 32
    // events.
    ASSERT_EQ(touches.size(), 32u);
    EXPECT_EQ(touches.front().phase, core::TouchPhase::Began);
    EXPECT_EQ(touches.back().phase, core::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(touches.back().x, 400);
    // Index 0 is the start, so index 15 is the 15th of 30 moves, halfway along at x 250.
    EXPECT_DOUBLE_EQ(touches[15].x, 100 + 300 * 15 / 30.0);
}

TEST(Harness, UnknownKeyNameIsATestFailure) {
    Harness h(hostOnly());
    // Passes only if the call itself reports a failure with this text, so a mistyped key name
    // can't go unnoticed in a scenario.
    EXPECT_NONFATAL_FAILURE(h.key("hyper"), "unknown key 'hyper'");
}

TEST(Harness, SeesEveryLogLineOfItsRun) {
    Harness h(hostOnly());
    core::Log::debug("before any frame");
    core::FrameLoop::instance().add(core::FramePhase::PerFrame, [] {
        if (core::VirtualClock::instance().frames() == 40) core::Log::info("forty frames");
    });
    // Found without running a frame, so lines logged before the first frame are kept too.
    EXPECT_TRUE(h.logged("before any"));
    EXPECT_FALSE(h.logged("forty"));
    // Runs its full 0.5 s, 30 frames, and gives up ten frames before the line is written.
    EXPECT_FALSE(h.waitForLog("forty", 0.5));
    EXPECT_EQ(core::VirtualClock::instance().frames(), 30);
    // Returns as soon as the line appears, at frame 40, instead of using up the whole second.
    EXPECT_TRUE(h.waitForLog("forty", 1));
    EXPECT_EQ(core::VirtualClock::instance().frames(), 40);
    EXPECT_THAT(h.logLines(), ::testing::Contains("forty frames"));
}

TEST(Harness, ShotWritesThePngOfTheFrame) {
    Harness h(hostOnly("wide-2x1"));
    h.frames(1);
    // The storage folder starts empty, so shot() has to create "shots" itself.
    fs::path file = h.storageDir() / "shots" / "wide.png";
    ASSERT_TRUE(h.shot(file));
    std::ifstream in(file, std::ios::binary);
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = core::decodePng(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2000);
    EXPECT_EQ(image->height, 1000);
}

TEST(Harness, ExitOfTheProgramStopsTheFrames) {
    Harness h(hostOnly());
    core::FrameLoop::instance().add(core::FramePhase::PerFrame, [] {
        if (core::VirtualClock::instance().frames() == 3) host::Runtime::instance().exit(0);
    });
    // Two seconds would be 120 frames; the exit in frame 3 has to cut the wait short.
    h.wait(2);
    EXPECT_TRUE(h.exited());
    EXPECT_EQ(h.exitCode(), 0);
    EXPECT_EQ(core::VirtualClock::instance().frames(), 3);
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

TEST(Harness, FindsDisplayObjectsByTheirPathOnTheGpuStage) {
    Harness h(hostOnly("tablet-4x3"));
    EXPECT_FALSE(h.find("menu").has_value());  // no display layer yet

    {
        gpu::DisplayLayer layer([] {
            auto root = std::make_shared<gpu::Sprite>();
            root->setName("root");
            auto menu = std::make_shared<gpu::Sprite>();
            menu->setName("menu");
            menu->setX(100);
            menu->setAlpha(0.5);
            auto button = std::make_shared<gpu::Quad>(40, 20, 0xff0000);
            button->setName("playButton");
            button->setX(10);
            button->setTouchable(false);
            menu->addChild(button);
            root->addChild(menu);
            return root;
        });
        layer.start();
        h.frames(2);

        auto node = h.find("root/menu/playButton");
        ASSERT_TRUE(node.has_value());
        EXPECT_EQ(node->name, "playButton");
        // Position and alpha are those on the stage: x adds up to 100 + 10, and alpha is the
        // menu's 0.5 times the button's 1. The 4:3 band's offset isn't taken off.
        EXPECT_DOUBLE_EQ(node->x, 110);
        EXPECT_DOUBLE_EQ(node->width, 40);
        EXPECT_DOUBLE_EQ(node->alpha, 0.5);
        EXPECT_TRUE(node->visible);
        EXPECT_FALSE(node->touchable);
        // A path whose last part is unknown gives nothing, not the nearest parent.
        EXPECT_FALSE(h.find("root/menu/missing").has_value());
    }
}

}  // namespace
}  // namespace testsupport
