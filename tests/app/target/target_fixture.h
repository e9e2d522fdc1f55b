#pragma once
// The target game's scene on its own, headless on the generated pack: a host without the
// rest of the application and a GPU layer whose root stands in for the scene switcher (it
// answers "loadLobby" by broadcasting "dispose" and removing the scene). The random source
// is seeded, so every run raises the same figures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "games/WhackAMonkey/WhackAMonkey.h"
#include "platform/gpu/display_layer.h"
#include "tests/support/harness.h"

namespace targettest {

class TargetFixture : public ::testing::Test {
  protected:
    TargetFixture();
    ~TargetFixture() override;

    // Makes the scene as the switcher does and runs frames until it is built.
    void enterGame();
    // Picks a difficulty as a finger would: down on its button, up there.
    void pick(const std::string& difficulty);
    // Runs frames until `done` holds; fails the test after `maxSeconds` of virtual time.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 30);
    void wait(double seconds);
    double now() const;
    // A touch of one phase at a stage point, delivered to the scene's root as the layer
    // would deliver a touch that began on one of its pictures.
    void touchRoot(core::TouchPhase phase, double x, double y);
    void tapRoot(double x, double y);
    // The middle of a figure's box on the stage.
    gpu::Point middleOf(std::size_t figure) const;
    // Index of the first figure of the list with that kind and hole; fails when none.
    std::size_t figureAt(const std::string& kind, int hole) const;
    // Every figure back in its idle animation, the loop state as at a stage's start and no
    // spawn or ramp step pending.
    void settle();
    // Ends the forest by a hit on a risen hunter at goal - 1, taps past "GreatJob" and runs
    // until the next stage is laid out and running.
    void winStage();
    // Five misses counted.
    void missFiveTimes();
    // Taps past the end picture once it is fully shown; runs until the board is built.
    void openBoard();

    WhackAMonkey& game() { return *scene_; }

    testsupport::Harness harness_;
    std::unique_ptr<gpu::DisplayLayer> layer_;
    std::shared_ptr<WhackAMonkey> scene_;
    int lobbyRequests_ = 0;
};

}  // namespace targettest
