/*
 * Runs one storybook scene on a display layer under virtual time, so that a test can enter the
 * book, tap its arrows and read when things happened. The constructor prepares the host, saved
 * variables, fonts and layer, then puts listeners on the layer's root that turn events into
 * counters and time stamps. enterBook() and turn() run frames through runUntil() until those
 * values change. The destructor takes the scene apart before the layer it hangs on.
 */
#include "tests/app/pages/story_fixture.h"

#include "Root.h"
#include "Vardel2.h"
#include "builtin/builtin.h"
#include "platform/assets/load_pump.h"
#include "platform/core/clock.h"
#include "platform/host/runtime.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/tween/tweener.h"

namespace storytest {

StoryFixture::StoryFixture()
    : harness_(testsupport::HarnessOptions{
          .device = "desktop", .appDir = {}, .args = {"--window", "320x200"}, .boot = false}) {
    auto& runtime = host::Runtime::instance();
    Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
    Vardel2::savedVariablesObject = store::Store::open("Vardel2SavedData");
    // The words are drawn in the built-in "Corbel", which the main class registers.
    for (const builtin::Font& font : builtin::fonts())
        text::Fonts::registerBytes(font.bytes, std::string(font.family));
    layer_ = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
    layer_->start();
    harness_.frames(1);
    auto root = layer_->root();
    root->addEventListener(Root::LOAD_LOBBY, [this](core::Event&) {
        ++lobbyRequests_;
        // The root listens before enterBook() has made a scene, so a request may find none and is
        // only counted. Removal leaves scene_ set, which is why sceneGone() and the destructor go
        // by its parent.
        if (!scene_) return;
        scene_->broadcastEventWith(Root::DISPOSE);
        scene_->removeFromParent(true);
    });
    root->addEventListener(Root::SCENE_LOADED, [this](core::Event&) { pageShownAt_ = now(); });
    root->addEventListener(PageManager::TRANSITION_FINISHED, [this](core::Event&) {
        ++transitions_;
        transitionAt_ = now();
    });
    activatedSlot_ = runtime.activated.connect([this] {
        layer_->start();
        tween::Tweener::instance().resumeAll();
    });
    deactivatedSlot_ = runtime.deactivated.connect([this] {
        layer_->stop();
        tween::Tweener::instance().pauseAll();
    });
}

StoryFixture::~StoryFixture() {
    if (scene_ && scene_->parent()) {
        scene_->broadcastEventWith(Root::DISPOSE);
        scene_->removeFromParent(true);
    }
    scene_.reset();
    // Both slots capture this and use layer_, so they are disconnected before the layer is reset.
    host::Runtime::instance().activated.disconnect(activatedSlot_);
    host::Runtime::instance().deactivated.disconnect(deactivatedSlot_);
    layer_.reset();
    Vardel2::savedVariablesObject.reset();
    // This flag is static and outlives the fixture, so a test that mutes the book must not pass
    // that on to the next.
    PageManager::muted = false;
}

double StoryFixture::now() const {
    return core::VirtualClock::instance().seconds();
}

// A condition that already holds costs no frame. A timeout is recorded without leaving the caller,
// so enterBook() wraps the call in ASSERT_TRUE to stop there.
bool StoryFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!done()) {
        if (now() > end) {
            ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
            return false;
        }
        assets::waitForLoadActivity(2);
        harness_.frames(1);
    }
    return true;
}

void StoryFixture::enterBook() {
    // Zero means not shown yet, so the second wait below cannot be met by a time left from an
    // earlier scene.
    pageShownAt_ = 0;
    scene_ = PageManager::make(-1);
    std::static_pointer_cast<gpu::Sprite>(layer_->root())->addChild(scene_);
    // The scene is built in the frame its files have loaded.
    ASSERT_TRUE(runUntil([this] { return scene_->page() != nullptr; }));
    builtAt_ = now();
    ASSERT_TRUE(runUntil([this] { return pageShownAt_ > 0; }));
}

void StoryFixture::tapOn(const gpu::DisplayObject& object) {
    gpu::Rect r = object.getBounds(nullptr);
    harness_.tap(r.x + r.width / 2, r.y + r.height / 2);
}

double StoryFixture::turn(bool forward) {
    // The count is taken before the tap, so a transition finished earlier cannot end the wait.
    const int before = transitions_;
    tapOn(forward ? *book().forwardArrow() : *book().backArrow());
    runUntil([&] { return transitions_ > before; });
    return transitionAt_;
}

}  // namespace storytest
