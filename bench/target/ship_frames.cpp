// Frames of the ship stage (the benchmark's scene), saved or compared, to check that a change
// of the renderer keeps the pictures exactly: `ship_frames write DIR` saves every 23rd of 480
// frames, `ship_frames compare DIR` draws them again and compares (bench/support/frame_check.h).
#include <cstdio>

#include "bench/support/frame_check.h"
#include "bench/target/ship_scene.h"

namespace {

constexpr int kFrames = 480;
constexpr int kEvery = 23;

}  // namespace

int main(int argc, char** argv) {
    auto check = benchsupport::FrameCheck::fromArgs("ship_frames", argc, argv);
    if (!check) return 2;
    shipbench::Ship ship;
    if (ship.game->stageShown() != 3) {
        std::fprintf(stderr, "ship_frames: no generated pack, or the ship was not laid out\n");
        return 2;
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        ship.frame();
        if (frame % kEvery == 0) check->check(frame, ship.h->frame());
    }
    return check->finish();
}
