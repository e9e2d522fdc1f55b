// The whole program twice in one process: the second run starts from nothing the first one
// left behind, even when the first one ended in the middle of the storybook.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Root.h"
#include "Vardel2.h"
#include "platform/classic/display_object.h"
#include "platform/classic/stage.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "scenes/Menu.h"
#include "scenes/Pages/PageManager.h"
#include "tests/support/harness.h"

namespace {

Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

template <typename Scene>
Scene* active() {
    Root* r = root();
    return r ? dynamic_cast<Scene*>(r->activeScene().get()) : nullptr;
}

// What a run may leave in the process: children, listeners, tweens, sounds, clock entries.
std::vector<std::string> leftovers() {
    std::vector<std::string> found;
    auto note = [&](bool left, const char* what) {
        if (left) found.emplace_back(what);
    };
    note(!classic::Layer::instance().empty(), "children on the classic stage");
    note(gpu::DisplayLayer::current() != nullptr, "a GPU layer");
    note(tween::Tweener::instance().pendingCount() != 0, "tweens or delayed calls");
    note(core::FrameLoop::instance().transientCount() != 0, "frame work");
    note(core::VirtualClock::instance().seconds() != 0, "time on the clock");
    note(!Root::soundManagers().empty(), "registered sound managers");
    note(sound::Mixer::instance().voiceCount() != 0, "sound channels");
    note(sound::SoundManager::shared().isPlaying("homeButton"), "the shared manager's sounds");
    const core::Input& input = core::Input::instance();
    note(!input.pointer.empty() || !input.overlayPointer.empty() || !input.key.empty() ||
             !input.text.empty() || !input.editKey.empty(),
         "input listeners");
    const host::Runtime& runtime = host::Runtime::instance();
    note(!runtime.activated.empty() || !runtime.deactivated.empty() ||
             !runtime.outputResized.empty(),
         "activation listeners");
    note(Root::assets() != nullptr, "the global asset set");
    note(PageManager::NarrationXML || PageManager::NarrationSound, "the story");
    note(Vardel2::savedVariablesObject != nullptr, "the saved-settings store");
    return found;
}

bool runUntil(testsupport::Harness& h, const std::function<bool()>& done, double maxSeconds) {
    for (int frame = 0; frame < maxSeconds * 60; ++frame) {
        if (done()) return true;
        h.frames(1);
    }
    return done();
}

void tapOn(testsupport::Harness& h, const gpu::DisplayObject& object) {
    const gpu::Rect r = object.getBounds(nullptr);
    h.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// Boots, opens the storybook and stops mid-page, with narration, music, tweens, listeners and
// a picture on the classic stage (where the coloring book draws) all still there.
void runIntoTheStorybook() {
    testsupport::Harness h;
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(runUntil(
        h, [] { return active<Menu>() && active<Menu>()->built(); }, 30));
    ASSERT_TRUE(runUntil(
        h, [] { return !root()->cover()->touchable(); }, 5));
    auto story = active<Menu>()->button("storyEnter");
    ASSERT_NE(story, nullptr);
    tapOn(h, *story);
    ASSERT_TRUE(runUntil(
        h, [] { return active<PageManager>() && active<PageManager>()->page(); }, 30));
    h.wait(1);  // the arrows' fade-in and the narration are still to come
    classic::Layer::instance().nativeStage().addChild(classic::Sprite::create());

    // Everything the check looks for is really there before the run ends.
    const std::vector<std::string> during = leftovers();
    for (const char* expected :
         {"children on the classic stage", "a GPU layer", "tweens or delayed calls", "frame work",
          "time on the clock", "registered sound managers", "sound channels", "input listeners",
          "activation listeners", "the global asset set", "the story",
          "the saved-settings store"}) {
        EXPECT_NE(std::find(during.begin(), during.end(), expected), during.end()) << expected;
    }
}

TEST(TwoRuns, TheSecondRunFindsNothingLeftFromTheFirst) {
    runIntoTheStorybook();
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    {
        testsupport::Harness h;
        ASSERT_TRUE(h.started());
        // The classic stage holds this run's start-up picture only.
        classic::Stage& stage = classic::Layer::instance().nativeStage();
        ASSERT_EQ(stage.numChildren(), 1);
        EXPECT_EQ(stage.getChildAt(0)->name(), "startupPicture");
        ASSERT_TRUE(runUntil(
            h, [] { return active<Menu>() && active<Menu>()->built(); }, 30));
        // Only this run's managers: the shared one and the menu's.
        ASSERT_EQ(Root::soundManagers().size(), 2u);
        EXPECT_EQ(Root::soundManagers()[0], &sound::SoundManager::shared());
        EXPECT_EQ(Root::soundManagers()[1], active<Menu>()->soundManager());
        EXPECT_FALSE(PageManager::muted);
        EXPECT_EQ(PageManager::NarrationXML, nullptr);
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
