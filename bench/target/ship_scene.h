#pragma once
// The program on the target game's ship stage, play stopped, ten figures kept rising, the
// dragon firing every tenth frame and the praise particles streaming: the scene the ship
// benchmark and the frame dumps share.
#include <memory>
#include <vector>

#include "games/WhackAMonkey/WhackAMonkey.h"
#include "tests/support/harness.h"

namespace shipbench {

constexpr int kUp = 10;

struct Ship {
    // Boots the program headless and goes to the ship as a won ice cave does.
    Ship();
    // One frame of play: every figure that is down rises again, the dragon fires now and then.
    void frame();

    std::unique_ptr<testsupport::Harness> h;
    std::shared_ptr<WhackAMonkey> game;
    std::vector<TargetPtr> figures;
    int count = 0;
};

}  // namespace shipbench
