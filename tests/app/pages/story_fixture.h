#pragma once
// The storybook scene on its own, headless, on the generated pack: a host without the rest
// of the application, a GPU layer whose root stands in for the scene switcher (it answers
// "loadLobby" by broadcasting "dispose" and removing the scene, as the switcher does), and
// the activation handling of the main class (stop the layer and pause the tween engine).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Zentrova.h"
#include "platform/gpu/display_layer.h"
#include "scenes/Pages/PageManager.h"
#include "tests/support/harness.h"

namespace storytest {

// A small 16:10 desktop window: drawing is cheap, and the arrows sit at the visible edges
// (x 68 and 1298).
class StoryFixture : public ::testing::Test {
  protected:
    StoryFixture();
    ~StoryFixture() override;

    // Makes a new storybook scene (as the switcher does) and runs frames until its own files
    // have loaded and it is built; then until page 1 has loaded as well.
    void enterBook();
    // Runs frames until `done` holds; fails the test after `maxSeconds` of virtual time.
    // Between frames it lets the loading threads move on, so that a load costs little
    // virtual time.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 30);
    // Taps the middle of a display object.
    void tapOn(const gpu::DisplayObject& object);
    // Turns with the arrow and runs until the new page's slide has started; returns the
    // virtual time of that moment.
    double turn(bool forward);
    double now() const;

    PageManager& book() { return *scene_; }
    BookPage& page() { return *scene_->page(); }
    bool sceneGone() const { return !scene_ || !scene_->parent(); }

    testsupport::Harness harness_;
    std::unique_ptr<gpu::DisplayLayer> layer_;
    std::shared_ptr<PageManager> scene_;
    int lobbyRequests_ = 0;
    int transitions_ = 0;
    double builtAt_ = 0;       // when the scene's own files had loaded
    double pageShownAt_ = 0;   // when page 1 showed
    double transitionAt_ = 0;  // when the last "transitionFinished" arrived
    int activatedSlot_ = 0, deactivatedSlot_ = 0;
};

}  // namespace storytest
