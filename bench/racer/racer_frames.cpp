// Frames of the full level-2 lap at top speed, saved or compared, to check that a change of
// the renderer keeps the pictures: `racer_frames write DIR` saves every 97th frame from the
// world's first frame to a lap and 400 frames later, `racer_frames compare DIR` draws them
// again and compares (bench/support/frame_check.h).
#include <cstdio>

#include "bench/racer/full_lap_scene.h"
#include "bench/support/frame_check.h"

namespace {

constexpr int kEvery = 97;
constexpr int kAfterLap = 400;

}  // namespace

int main(int argc, char** argv) {
    auto check = benchsupport::FrameCheck::fromArgs("racer_frames", argc, argv);
    if (!check) return 2;
    racerbench::FullLapScene scene;
    if (!scene.loadLevel2()) {
        std::fprintf(stderr, "racer_frames: no generated pack, or the world was not built\n");
        return 2;
    }
    const int last = scene.lapFrames() + kAfterLap;
    for (int frame = 0; frame <= last; ++frame) {
        scene.harness.frames(1);
        if (frame % kEvery == 0) check->check(frame, scene.harness.frame());
    }
    return check->finish();
}
