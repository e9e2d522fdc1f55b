#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Zentrova.h"
#include "platform/core/viewport.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/touch.h"
#include "platform/host/host.h"
#include "platform/host/runtime.h"
#include "tests/scenarios/menu/menu_walk.h"

namespace {

struct WindowPoint {
    double x = 0, y = 0;
};

struct FitRow {
    const char* device;
    int windowWidth, windowHeight;
    // The screen the application sees and where its picture lands in the window.
    int screenWidth, screenHeight;
    int x, y, width, height;
};

std::string caseName(const FitRow& r) {
    std::string name = std::string(r.device) + "_" + std::to_string(r.windowWidth) + "x" +
                       std::to_string(r.windowHeight);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// Every profile in every window: the picture keeps the screen's proportions, fitted and
// centred; the desktop's screen follows the window between 4:3 and 16:9.
const FitRow kRows[] = {
    {"desktop", 1366, 768, 1366, 768, 0, 0, 1366, 768},
    {"desktop", 800, 600, 800, 600, 0, 0, 800, 600},
    {"desktop", 1600, 600, 1067, 600, 266, 0, 1067, 600},
    {"desktop", 600, 900, 600, 450, 0, 225, 600, 450},
    {"desktop", 1920, 1080, 1920, 1080, 0, 0, 1920, 1080},
    {"tablet-4x3", 1366, 768, 1024, 768, 171, 0, 1024, 768},
    {"tablet-4x3", 800, 600, 1024, 768, 0, 0, 800, 600},
    {"tablet-4x3", 1600, 600, 1024, 768, 400, 0, 800, 600},
    {"tablet-4x3", 600, 900, 1024, 768, 0, 225, 600, 450},
    {"tablet-4x3", 1920, 1080, 1024, 768, 240, 0, 1440, 1080},
    {"phone-16x9", 1366, 768, 1920, 1080, 0, 0, 1365, 768},
    {"phone-16x9", 800, 600, 1920, 1080, 0, 75, 800, 450},
    {"phone-16x9", 1600, 600, 1920, 1080, 266, 0, 1067, 600},
    {"phone-16x9", 600, 900, 1920, 1080, 0, 281, 600, 338},
    {"phone-16x9", 1920, 1080, 1920, 1080, 0, 0, 1920, 1080},
    {"desktop-16x10", 1366, 768, 1280, 800, 68, 0, 1229, 768},
    {"desktop-16x10", 800, 600, 1280, 800, 0, 50, 800, 500},
    {"desktop-16x10", 1600, 600, 1280, 800, 320, 0, 960, 600},
    {"desktop-16x10", 600, 900, 1280, 800, 0, 262, 600, 375},
    {"desktop-16x10", 1920, 1080, 1280, 800, 96, 0, 1728, 1080},
    {"wide-2x1", 1366, 768, 2000, 1000, 0, 42, 1366, 683},
    {"wide-2x1", 800, 600, 2000, 1000, 0, 100, 800, 400},
    {"wide-2x1", 1600, 600, 2000, 1000, 200, 0, 1200, 600},
    {"wide-2x1", 600, 900, 2000, 1000, 0, 300, 600, 300},
    {"wide-2x1", 1920, 1080, 2000, 1000, 0, 60, 1920, 960},
};

std::uint32_t rgbAt(const core::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::string profileCaseName(const ::testing::TestParamInfo<const char*>& profile) {
    std::string n = profile.param;
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
}

class WindowFit : public menuwalk::Walk {
  protected:
    void bootIn(const char* device, int width, int height) {
        testsupport::HarnessOptions options;
        options.device = device;
        options.args = {"--storage-dir", storage.path().string(), "--window",
                        std::to_string(width) + "x" + std::to_string(height)};
        h = std::make_unique<testsupport::Harness>(options);
        ASSERT_TRUE(h->started());
        ASSERT_FALSE(h->appDir().empty()) << "no asset pack to run on";
        ASSERT_TRUE(waitForMenu(20));
    }
    // Where a control's centre is drawn in the window.
    WindowPoint drawnCentre(const gpu::DisplayObject& control) const {
        const gpu::Rect b = control.getBounds(nullptr);
        const core::Viewport& v = gpu::DisplayLayer::current()->viewport();
        const core::Fit& fit = h->host().fit();
        return {fit.toOutputX(v.toDeviceX(b.x + b.width / 2)),
                fit.toOutputY(v.toDeviceY(b.y + b.height / 2))};
    }
    // What a window point hits on the GPU layer, through the fit and the viewport.
    gpu::DisplayObject* hitAt(WindowPoint window) const {
        const core::Viewport& v = gpu::DisplayLayer::current()->viewport();
        const core::Fit& fit = h->host().fit();
        return gpu::DisplayLayer::current()->hitTest(v.toStageX(fit.toPictureX(window.x)),
                                                     v.toStageY(fit.toPictureY(window.y)));
    }
    static bool within(const gpu::DisplayObject* hit, const gpu::DisplayObject& control) {
        for (const gpu::DisplayObject* o = hit; o != nullptr; o = o->parent())
            if (o == &control) return true;
        return false;
    }
    void checkRow(const FitRow& r) {
        SCOPED_TRACE(caseName(r));
        h->frames(2);
        host::Host& host = h->host();
        EXPECT_EQ(host::Runtime::instance().screenWidth(), r.screenWidth);
        EXPECT_EQ(host::Runtime::instance().screenHeight(), r.screenHeight);
        EXPECT_EQ(host.windowWidth(), r.windowWidth);
        EXPECT_EQ(host.windowHeight(), r.windowHeight);
        const core::Fit& fit = host.fit();
        EXPECT_EQ(fit.x, r.x);
        EXPECT_EQ(fit.y, r.y);
        EXPECT_EQ(fit.width, r.width);
        EXPECT_EQ(fit.height, r.height);

        // The border around the picture, the picture inside it.
        core::Image window = host.captureWindow();
        ASSERT_EQ(window.width, r.windowWidth);
        ASSERT_EQ(window.height, r.windowHeight);
        if (r.x > 0) {
            EXPECT_EQ(rgbAt(window, r.x / 2, r.windowHeight / 2), host::Host::kBorderColor);
            EXPECT_EQ(rgbAt(window, r.windowWidth - 1 - r.x / 2, r.windowHeight / 2),
                      host::Host::kBorderColor);
        }
        if (r.y > 0) {
            EXPECT_EQ(rgbAt(window, r.windowWidth / 2, r.y / 2), host::Host::kBorderColor);
            EXPECT_EQ(rgbAt(window, r.windowWidth / 2, r.windowHeight - 1 - r.y / 2),
                      host::Host::kBorderColor);
        }
        EXPECT_NE(rgbAt(window, r.x + r.width / 2, r.y + r.height / 2), host::Host::kBorderColor);
        EXPECT_EQ(h->frame().width, r.screenWidth);

        // The menu's controls nearest the edges are drawn inside the picture, and what is
        // drawn at their centres is they.
        auto menu = menuwalk::activeMenu();
        ASSERT_NE(menu, nullptr);
        for (const char* name : {"Options", "storyEnter", "game2Enter", "highscoreEnter"}) {
            SCOPED_TRACE(name);
            auto button = menu->button(name);
            ASSERT_NE(button, nullptr);
            const WindowPoint c = drawnCentre(*button);
            EXPECT_TRUE(fit.contains(c.x, c.y)) << c.x << "," << c.y;
            EXPECT_TRUE(within(hitAt(c), *button));
        }
        // A tap there, given as the mouse gives it, reaches the control.
        auto button = menu->button("storyEnter");
        int touched = 0;
        int listener = button->addEventListener(gpu::events::kTouch, [&](core::Event& ev) {
            auto& t = static_cast<gpu::TouchEvent&>(ev);
            if (t.getTouch(button.get(), core::TouchPhase::Began)) ++touched;
        });
        core::PointerEvent e;
        const WindowPoint c = drawnCentre(*button);
        e.x = c.x;
        e.y = c.y;
        e.phase = core::TouchPhase::Began;
        h->host().queueWindowPointer(e);
        h->frames(1);
        e.phase = core::TouchPhase::Ended;
        h->host().queueWindowPointer(e);
        h->frames(1);
        EXPECT_EQ(touched, 1);
        button->removeEventListenerById(listener);
    }
};

// The desktop's screen is made from the window it starts in: one start per window.
TEST_F(WindowFit, TheDesktopInEachWindow) {
    for (const FitRow& r : kRows) {
        if (std::string(r.device) != "desktop") continue;
        bootIn(r.device, r.windowWidth, r.windowHeight);
        checkRow(r);
        h.reset();
    }
}

// A profile's screen is fixed: one start, then the window takes each size in turn.
class FixedProfileFit : public WindowFit, public ::testing::WithParamInterface<const char*> {};

TEST_P(FixedProfileFit, InEachWindow) {
    bool booted = false;
    for (const FitRow& r : kRows) {
        if (std::string(r.device) != GetParam()) continue;
        if (!booted) {
            bootIn(r.device, r.windowWidth, r.windowHeight);
            booted = true;
        } else {
            h->host().setWindowSize(r.windowWidth, r.windowHeight);
        }
        checkRow(r);
    }
    EXPECT_TRUE(booted);
}

INSTANTIATE_TEST_SUITE_P(Profiles, FixedProfileFit,
                         ::testing::Values("tablet-4x3", "phone-16x9", "desktop-16x10", "wide-2x1"),
                         profileCaseName);

class WindowResize : public menuwalk::Walk {};

TEST_F(WindowResize, TheDesktopScreenFollowsTheWindowThroughTheScreenPath) {
    testsupport::HarnessOptions options;
    options.device = "desktop";
    options.args = {"--storage-dir", storage.path().string(), "--window", "1024x768"};
    h = std::make_unique<testsupport::Harness>(options);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(Zentrova::SCREEN_START_X, 171);
    EXPECT_EQ(Zentrova::VIEWPORT_WIDTH, 1024);

    // Wider, within 16:9: the screen follows, the viewport values are those of the new
    // screen, the start-up edges stay.
    h->host().setWindowSize(1366, 768);
    h->frames(1);
    EXPECT_EQ(host::Runtime::instance().screenWidth(), 1366);
    EXPECT_EQ(Zentrova::VIEWPORT_WIDTH, 1366);
    EXPECT_EQ(Zentrova::VIEWPORT_HEIGHT, 768);
    EXPECT_EQ(Zentrova::VIEWPORT_OFFSET, 0);
    EXPECT_EQ(Zentrova::SCREEN_START_X, 171);
    EXPECT_NEAR(gpu::DisplayLayer::current()->viewport().x, 0, 1e-9);
    EXPECT_NEAR(gpu::DisplayLayer::current()->viewport().scale(), 1, 1e-9);

    // Wider than 16:9: held at 16:9, with borders at the sides.
    h->host().setWindowSize(1600, 600);
    h->frames(1);
    EXPECT_EQ(host::Runtime::instance().screenWidth(), 1067);
    EXPECT_EQ(host::Runtime::instance().screenHeight(), 600);
    EXPECT_EQ(Zentrova::VIEWPORT_WIDTH, 1067);
    EXPECT_EQ(Zentrova::VIEWPORT_OFFSET, 149);
    EXPECT_EQ(h->host().fit().x, 266);

    // Taller than 4:3 (portrait): held at 4:3, with borders above and below.
    h->host().setWindowSize(600, 900);
    h->frames(1);
    EXPECT_EQ(host::Runtime::instance().screenWidth(), 600);
    EXPECT_EQ(host::Runtime::instance().screenHeight(), 450);
    EXPECT_EQ(Zentrova::VIEWPORT_HEIGHT, 450);
    EXPECT_EQ(h->host().fit().y, 225);
    const core::Viewport& v = gpu::DisplayLayer::current()->viewport();
    // The 4:3 band from stage x 171 to 1195 fills the screen exactly.
    EXPECT_NEAR(v.toDeviceX(171), 0, 0.5);
    EXPECT_NEAR(v.toDeviceX(1195), 600, 0.5);

    // The menu still answers a tap where its settings button is drawn.
    auto button = menuwalk::activeMenu()->button("Options");
    ASSERT_NE(button, nullptr);
    int touched = 0;
    button->addEventListener(gpu::events::kTouch, [&](core::Event&) { ++touched; });
    const gpu::Rect b = button->getBounds(nullptr);
    core::PointerEvent e;
    e.x = h->host().fit().toOutputX(v.toDeviceX(b.x + b.width / 2));
    e.y = h->host().fit().toOutputY(v.toDeviceY(b.y + b.height / 2));
    e.phase = core::TouchPhase::Began;
    h->host().queueWindowPointer(e);
    h->frames(1);
    EXPECT_GE(touched, 1);
}

TEST_F(WindowResize, AWindowNarrowerThanTheStartShapeKeepsTheCornerControlsInSight) {
    testsupport::HarnessOptions options;
    options.device = "desktop";
    options.args = {"--storage-dir", storage.path().string(), "--window", "1366x768"};
    h = std::make_unique<testsupport::Harness>(options);
    ASSERT_TRUE(waitForMenu());
    ASSERT_EQ(Zentrova::SCREEN_START_X, 0);
    // Corner controls were placed for the whole width; a 4:3 window shows that whole width
    // fitted, with borders above and below, rather than a 4:3 crop.
    h->host().setWindowSize(1024, 768);
    h->frames(1);
    EXPECT_EQ(host::Runtime::instance().screenWidth(), 1024);
    EXPECT_EQ(host::Runtime::instance().screenHeight(), 576);
    const core::Viewport& v = gpu::DisplayLayer::current()->viewport();
    EXPECT_NEAR(v.toDeviceX(0), 0, 0.5);
    EXPECT_NEAR(v.toDeviceX(1366), 1024, 0.5);
    EXPECT_EQ(h->host().fit().y, 96);
}

TEST_F(WindowResize, ATapOnTheBorderTouchesNothing) {
    testsupport::HarnessOptions options;
    options.device = "tablet-4x3";
    options.args = {"--storage-dir", storage.path().string(), "--window", "1366x768"};
    h = std::make_unique<testsupport::Harness>(options);
    ASSERT_TRUE(waitForMenu(20));
    int touches = 0;
    gpu::DisplayLayer::current()->stage()->addEventListener(gpu::events::kTouch,
                                                            [&](core::Event&) { ++touches; });
    core::PointerEvent e;
    e.x = 80;  // the border left of the 1024-wide picture at x 171
    e.y = 384;
    e.phase = core::TouchPhase::Began;
    h->host().queueWindowPointer(e);
    h->frames(1);
    e.phase = core::TouchPhase::Ended;
    h->host().queueWindowPointer(e);
    h->frames(1);
    EXPECT_EQ(touches, 0);
    // The same tap inside the picture lands on the stage.
    e.x = 683;
    e.phase = core::TouchPhase::Began;
    h->host().queueWindowPointer(e);
    h->frames(1);
    EXPECT_GE(touches, 1);
}

}  // namespace
