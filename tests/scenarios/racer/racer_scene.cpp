/*
 * Puts an empty display layer on an unbooted host, so that a race or a world can be added under
 * root() and run frame by frame. The constructor sets the visible edges and starts the layer
 * before error lines are collected; load then fills assets_, from which the tests build their
 * scene.
 */
#include "tests/scenarios/racer/racer_scene.h"

#include <cstdlib>

#include "Zentrova.h"
#include "platform/assets/load_pump.h"
#include "platform/core/log.h"
#include "platform/host/runtime.h"
#include "platform/tween/tweener.h"

namespace racerscene {

namespace fs = std::filesystem;

fs::path shotDir() {
    const char* build = std::getenv("VARDEL2_BUILD_DIR");
    fs::path dir = fs::path(build ? build : ".") / "scenario-shots" / "racer";
    fs::create_directories(dir);
    return dir;
}

RacerScene::RacerScene()
    : h_(testsupport::HarnessOptions{
          .device = "desktop", .appDir = {}, .args = {"--window", "1366x768"}, .boot = false}) {
    auto& runtime = host::Runtime::instance();
    Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
    layer_ = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
    layer_->start();
    h_.frames(1);
    errorSlot_ = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors_.emplace_back(line);
    });
}

RacerScene::~RacerScene() {
    // The observer captures this fixture, so it goes first. Tweens are ended before the layer they
    // may be moving things on is destroyed.
    core::Log::removeObserver(errorSlot_);
    tween::Tweener::instance().killAll();
    layer_.reset();
}

bool RacerScene::load(const std::vector<std::string>& entries) {
    assets_ = std::make_shared<assets::AssetSet>();
    for (const std::string& entry : entries) assets_->enqueue(entry);
    bool done = false;
    assets_->loadQueue([&](double ratio) { done = ratio >= 1; });
    for (int frame = 0; frame < 60 * 60 && !done; ++frame) {
        assets::waitForLoadActivity(2);
        h_.frames(1);
    }
    return done;
}

gpu::Sprite& RacerScene::root() const {
    // The cast holds because the constructor's factory makes the root a Sprite.
    return static_cast<gpu::Sprite&>(*layer_->root());
}

void RacerScene::shot(const std::string& name) {
    EXPECT_TRUE(h_.shot(shotDir() / name)) << name;
}

}  // namespace racerscene
