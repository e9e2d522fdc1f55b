#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Root.h"
#include "Zentrova.h"
#include "boot.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "scenes/Menu.h"
#include "tests/support/harness.h"
#include "tests/support/warning_log.h"

// Walking the whole program headless on the generated pack: finding the scenes, waiting on
// the virtual clock, tapping display objects where they are drawn, keeping pictures.
namespace menuwalk {

namespace fs = std::filesystem;

inline Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

inline std::shared_ptr<gpu::DisplayObject> activeScene() {
    Root* r = root();
    return r ? r->activeScene() : nullptr;
}

inline std::shared_ptr<Menu> activeMenu() {
    return std::dynamic_pointer_cast<Menu>(activeScene());
}

// The first object of that name under `from`, depth first.
inline std::shared_ptr<gpu::DisplayObject> findNamed(
    const std::shared_ptr<gpu::DisplayObject>& from, const std::string& name) {
    auto container = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(from);
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        if (child->name() == name) return child;
        if (auto found = findNamed(child, name)) return found;
    }
    return nullptr;
}

// Where the pictures go: $VARDEL2_SHOTS_DIR, else shots/ in the build folder ctest names,
// else the current folder's shots/.
inline fs::path shotsDir(const std::string& area) {
    fs::path base;
    if (const char* dir = std::getenv("VARDEL2_SHOTS_DIR"); dir && *dir) {
        base = dir;
    } else if (const char* build = std::getenv("VARDEL2_BUILD_DIR"); build && *build) {
        base = fs::path(build) / "shots";
    } else {
        base = "shots";
    }
    fs::create_directories(base / area);
    return base / area;
}

// The program on the generated pack, headless, on one device and one storage folder that
// outlives the program, so that a second start reads what the first one saved.
class Walk : public ::testing::Test {
  protected:
    // The settings start from their defaults whatever an earlier test left in them; a fresh
    // storage keeps what they are.
    void SetUp() override { app::resetSettings(); }
    void boot(const std::string& device = "desktop") {
        testsupport::HarnessOptions options;
        options.device = device;
        options.args = {"--storage-dir", storage.path().string()};
        h = std::make_unique<testsupport::Harness>(options);
        ASSERT_TRUE(h->started());
        ASSERT_FALSE(h->appDir().empty()) << "no asset pack to run on";
    }
    void quit() { h.reset(); }

    bool waitUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < maxSeconds * 60; ++i) {
            if (done()) return true;
            h->frames(1);
        }
        return done();
    }
    // The cover is down and takes no touches.
    bool coverDown() {
        Root* r = root();
        return r && r->cover() && !r->cover()->touchable() && r->cover()->alpha() == 0;
    }
    // Until the menu is built and its cover has gone.
    bool waitForMenu(double maxSeconds = 10) {
        return waitUntil([&] { return activeMenu() && activeMenu()->built() && coverDown(); },
                         maxSeconds);
    }
    void tapOn(const gpu::DisplayObject& object) {
        const gpu::Rect r = object.getBounds(nullptr);
        h->tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    void tapButton(const std::string& name) {
        auto menu = activeMenu();
        ASSERT_NE(menu, nullptr);
        auto button = menu->button(name);
        ASSERT_NE(button, nullptr) << name;
        tapOn(*button);
    }
    void shot(const std::string& area, const std::string& name) {
        EXPECT_TRUE(h->shot(shotsDir(area) / (name + ".png")));
    }

    testsupport::TempDir storage{"vardel2-walk-storage"};
    testsupport::WarningLog warnings;
    std::unique_ptr<testsupport::Harness> h;
};

}  // namespace menuwalk
