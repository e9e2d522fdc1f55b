#pragma once
// The whole program headless on the generated pack, in a small window so that drawing is
// cheap, taken from the menu into the target game (room 2) as the menu's button does. The
// random source is seeded, so every run raises the same figures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "games/WhackAMonkey/WhackAMonkey.h"
#include "tests/support/harness.h"

namespace targettest {

class TargetFixture : public ::testing::Test {
  protected:
    TargetFixture();
    ~TargetFixture() override;

    // Asks the switcher for the game and runs frames until it is built and shown.
    void enterGame();
    // Home, as the home button does; runs until the scene is gone.
    void leaveGame();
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
    // Raises a figure as the spawn step does (its rising animation, its hole and kind listed).
    void raise(std::size_t figure);
    // Index of the first figure of the list with that kind and hole; fails when none.
    std::size_t figureAt(const std::string& kind, int hole) const;
    // Every figure back in its idle animation, the loop state as at a stage's start and no
    // step of the start sequence, spawn or ramp step pending.
    void settle();
    // Ends the forest by a hit on a risen hunter at goal - 1, taps past "GreatJob" and runs
    // until the next stage is laid out and running.
    void winStage();
    // Five misses counted.
    void missFiveTimes();
    // Taps past the end picture once it is fully shown; runs until the board is built.
    void openBoard();

    WhackAMonkey& game() { return *scene_; }

    std::unique_ptr<testsupport::Harness> harness_;
    std::shared_ptr<WhackAMonkey> scene_;
    int lobbyRequests_ = 0;
};

}  // namespace targettest
