/*
 * Drives the headless program to the ship stage and then keeps it busy frame by frame. The
 * constructor runs frames until each condition holds and picks the figures; frame() restarts those
 * that have left their rising animations, then advances the harness by one frame.
 */
#include "bench/target/ship_scene.h"

#include <functional>

#include "Root.h"
#include "platform/assets/load_pump.h"
#include "platform/gpu/display_layer.h"
#include "platform/tween/tweener.h"

namespace shipbench {

namespace {

Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

// Gives up after maxFrames; done() is asked once more at the end, so a condition met by the last
// frame still counts.
bool runUntil(testsupport::Harness& h, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        assets::waitForLoadActivity(2);
        h.frames(1);
    }
    return done();
}

}  // namespace

Ship::Ship() {
    testsupport::HarnessOptions options;
    h = std::make_unique<testsupport::Harness>(options);
    runUntil(*h, [] { return root() && root()->activeScene() && !root()->sceneRequestPending(); });
    root()->activeScene()->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<int>{2});
    runUntil(*h, [this] {
        game = std::dynamic_pointer_cast<WhackAMonkey>(root()->activeScene());
        return game && game->built() && !root()->sceneRequestPending();
    });
    // Straight to the ship, as a won ice cave goes there.
    game->canTap = false;
    for (const auto& item : game->difficultyScreen()) item->setVisible(false);
    game->pointsNeeded = WhackAMonkey::iceEasy;
    game->goStageMove();
    runUntil(*h, [this] { return game->stageShown() == 3 && game->loadingCover()->alpha() == 0; });
    tween::Tweener::instance().killDelayedCalls({game.get(), "timerComplete"});
    tween::Tweener::instance().killDelayedCalls({game.get(), "IncreaseMonkeys"});
    game->picture("AmazingJob")->setAlpha(0.01);  // the praise particles stream
    // Takes indices 1, 5, 9 and so on, at most kUp of them; i + 1 < size() leaves out the last
    // element, the one frame() makes fire.
    for (std::size_t i = 1; figures.size() < kUp && i + 1 < game->armatureVector.size(); i += 4)
        figures.push_back(game->armatureVector[i]);
}

void Ship::frame() {
    for (const auto& f : figures)
        if (f->state() != "in1" && f->state() != "in2")
            f->play(f->state() == "idle2" ? "in2" : "in1");
    // Counts 10, 30 and 50 fire left; 20, 40 and 60 fire right.
    if (++count % 10 == 0)
        game->armatureVector.back()->play(count % 20 ? "Fire Left" : "Fire right");
    h->frames(1);
}

}  // namespace shipbench
