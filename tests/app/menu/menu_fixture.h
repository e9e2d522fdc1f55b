#pragma once
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Root.h"
#include "Zentrova.h"
#include "boot.h"
#include "platform/core/clock.h"
#include "platform/gpu/display_layer.h"
#include "scenes/Menu.h"
#include "tests/app/menu/menu_pack.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace menutest {

inline Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

inline std::shared_ptr<Menu> activeMenu() {
    Root* r = root();
    return r ? std::dynamic_pointer_cast<Menu>(r->activeScene()) : nullptr;
}

inline std::string activeName() {
    Root* r = root();
    return r && r->activeScene() ? r->activeScene()->name() : std::string();
}

// A scene request as it reached the scene switcher.
struct Request {
    std::string type;
    int room;      // Root::roomNumber of the data
    bool hasData;  // whether the event carried data at all
    double at;     // seconds since the harness started
};

// The whole program on a small pack of its own, started and left on the built menu with
// the cover down; every scene request reaching Root is recorded.
class MenuScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh storage keeps the settings as they are: start them from their defaults.
        app::resetSettings();
        start();
    }

    void start(std::string device = "desktop") {
        writeMenuPack(pack.path());
        testsupport::HarnessOptions options;
        options.device = std::move(device);
        options.appDir = pack.path();
        options.args = {"--storage-dir", storage.path().string()};
        h = std::make_unique<testsupport::Harness>(options);
        ASSERT_TRUE(waitUntil([] { return activeMenu() && activeMenu()->built(); }, 10));
        h->wait(0.7);  // the cover's fade-out after "sceneLoaded"
        ASSERT_FALSE(root()->cover()->touchable());
        for (const char* type : {Root::LOAD_ROOM, Root::LOAD_COLOR, Root::LOAD_LOBBY}) {
            root()->addEventListener(
                type,
                [this](core::Event& e) {
                    requests.push_back(
                        {e.type, Root::roomNumber(e.data), e.data.has_value(), seconds()});
                },
                {}, 100);
        }
    }

    void stop() {
        requests.clear();
        h.reset();
    }

    static double seconds() { return core::VirtualClock::instance().seconds(); }

    bool waitUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < maxSeconds * 60; ++i) {
            if (done()) return true;
            h->frames(1);
        }
        return done();
    }
    void wait(double s) { h->wait(s); }
    void tap(const std::string& button) {
        auto b = activeMenu()->button(button);
        ASSERT_NE(b, nullptr) << button;
        const gpu::Point at = b->localToGlobal({b->pivotX(), b->pivotY()});
        h->tap(at.x, at.y);
    }

    testsupport::TempDir pack{"vardel2-menu-pack"};
    testsupport::TempDir storage{"vardel2-menu-storage"};
    std::unique_ptr<testsupport::Harness> h;
    std::vector<Request> requests;
};

}  // namespace menutest
