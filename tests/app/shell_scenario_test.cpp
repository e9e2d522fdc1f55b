#include <gtest/gtest.h>

#include "Root.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/tween/tweener.h"
#include "tests/support/harness.h"

namespace {

Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

std::string activeName() {
    Root* r = root();
    return r && r->activeScene() ? r->activeScene()->name() : std::string();
}

// Loading runs on worker threads at the machine's own pace, so a load may take any number
// of frames: the tests wait for its outcome, never a fixed time.
constexpr double kLoadLimit = 60;

// Runs until the first scene has reported itself loaded.
void startToTheFirstScene(testsupport::Harness& h) {
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
}

// Runs until the cover has been lowered after the next scene reported itself loaded.
void waitForTheCoverToLower(testsupport::Harness& h) {
    for (int i = 0; i < kLoadLimit * 60 && root()->cover()->touchable(); ++i) h.frames(1);
    ASSERT_FALSE(root()->cover()->touchable());
}

TEST(ShellScenario, DesktopStartsOnTheMenuAfterTheFade) {
    testsupport::Harness h;
    ASSERT_TRUE(h.waitForLog("Loading Menu", kLoadLimit));
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->getChildByName("progressBar"), nullptr);
    ASSERT_NE(root()->getChildByName("startupPicture"), nullptr);
    h.wait(0.5);
    EXPECT_NEAR(root()->getChildByName("startupPicture")->alpha(), 1.0, 0.05);
    h.wait(0.5);
    EXPECT_EQ(root()->getChildByName("startupPicture"), nullptr);
    EXPECT_TRUE(root()->activeScene() == nullptr);
    h.wait(0.25);
    EXPECT_EQ(activeName(), "Menu");
    EXPECT_FALSE(root()->cover()->touchable());
}

TEST(ShellScenario, RoomTableAndCover) {
    testsupport::Harness h;
    startToTheFirstScene(h);
    ASSERT_EQ(activeName(), "Menu");
    struct Row {
        std::any data;
        std::string scene;
    } rows[] = {{std::vector<int>{0}, "DragonRacer"},
                {std::vector<int>{1}, "PageManager"},
                {std::vector<int>{2}, "WhackAMonkey"},
                {std::any{}, "DragonRacer"},
                {std::string("abc"), "DragonRacer"}};
    // Each request comes from the scene before, as the racer's replay sends it.
    for (const Row& row : rows) {
        root()->activeScene()->dispatchEventWith(Root::LOAD_ROOM, true, row.data);
        EXPECT_TRUE(root()->cover()->touchable());
        h.wait(0.1);
        EXPECT_TRUE(root()->activeScene() == nullptr);
        h.wait(0.2);
        EXPECT_EQ(activeName(), row.scene);
        EXPECT_TRUE(root()->cover()->touchable());
        waitForTheCoverToLower(h);
    }
    root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
    h.wait(0.25);
    ASSERT_EQ(activeName(), "Menu");
    waitForTheCoverToLower(h);
    root()->activeScene()->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<int>{3});
    EXPECT_FALSE(root()->cover()->touchable());
    h.wait(0.5);
    EXPECT_EQ(activeName(), "Menu");
}

TEST(ShellScenario, SecondRequestDuringAPendingSwitchIsIgnored) {
    testsupport::Harness h;
    startToTheFirstScene(h);
    root()->activeScene()->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<int>{1});
    root()->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<int>{2});
    h.wait(0.5);
    EXPECT_EQ(activeName(), "PageManager");
    EXPECT_EQ(root()->sceneContainer()->numChildren(), 1);
}

TEST(ShellScenario, TabletSlidesTheSplashIn) {
    testsupport::HarnessOptions tablet;
    tablet.device = "tablet-4x3";
    testsupport::Harness h(tablet);
    // Timed from the end of the global load, which takes longer the more files the pack holds.
    ASSERT_TRUE(h.waitForLog("Loading Menu", kLoadLimit));
    h.wait(1.25);
    ASSERT_EQ(activeName(), "Splash_Video");
    EXPECT_FALSE(root()->activeScene()->touchable());
    EXPECT_GT(root()->activeScene()->x(), 1000);
    h.wait(1.1);
    EXPECT_NEAR(root()->activeScene()->x(), 0, 0.5);
}

TEST(ShellScenario, DeactivationPausesAndBackKeyExits) {
    testsupport::Harness h;
    startToTheFirstScene(h);
    h.deactivate();
    EXPECT_FALSE(gpu::DisplayLayer::current()->isStarted());
    EXPECT_TRUE(tween::Tweener::instance().paused());
    h.activate();
    EXPECT_TRUE(gpu::DisplayLayer::current()->isStarted());
    EXPECT_FALSE(tween::Tweener::instance().paused());
    bool laterSawUnhandled = false;
    core::Input::instance().key.connect(
        [&](core::KeyEvent& e) { laterSawUnhandled |= !e.handled; });
    h.key("back");
    EXPECT_TRUE(h.exited());
    EXPECT_FALSE(laterSawUnhandled);
}

// The back key ends the program on Android and the desktop only; only Android lets the
// screen sleep while the program is in the background and keeps it awake when it returns.
TEST(ShellScenario, BackKeyAndIdleModeFollowThePlatform) {
    struct Row {
        const char* device;
        bool backExits;
        bool androidIdle;
    } rows[] = {{"desktop", true, false}, {"tablet-4x3", false, false}, {"phone-16x9", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        testsupport::HarnessOptions options;
        options.device = row.device;
        testsupport::Harness h(options);
        ASSERT_TRUE(h.waitForLog("Loading Menu", kLoadLimit));
        // Past the splash films on phone and tablet, which keep the screen awake themselves.
        for (int i = 0; i < 20 * 60 && activeName() != "Menu"; ++i) h.frames(1);
        ASSERT_EQ(activeName(), "Menu");
        auto& runtime = host::Runtime::instance();
        EXPECT_EQ(runtime.idleMode(), host::IdleMode::Normal);
        runtime.setIdleMode(host::IdleMode::KeepAwake);
        h.deactivate();
        EXPECT_EQ(runtime.idleMode(),
                  row.androidIdle ? host::IdleMode::Normal : host::IdleMode::KeepAwake);
        runtime.setIdleMode(host::IdleMode::Normal);
        h.activate();
        EXPECT_EQ(runtime.idleMode(),
                  row.androidIdle ? host::IdleMode::KeepAwake : host::IdleMode::Normal);
        h.key("back");
        EXPECT_EQ(h.exited(), row.backExits);
    }
}

}  // namespace
