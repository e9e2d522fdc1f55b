#pragma once
// Level 2's race world on a lap whose tiles are all full, at top speed, with the poof's
// particles emitting without end: the scene the racer benchmarks and the frame dumps share.
#include <initializer_list>
#include <memory>
#include <string>

#include "games/DragonRacer/RaceWorld.h"
#include "platform/assets/asset_set.h"
#include "platform/gpu/display_layer.h"
#include "tests/support/harness.h"

namespace racerbench {

// Five full tiles, repeated seven times after the start tile: together they take as much of
// each pool as five tiles in a row may (three sheep, one rope, the boulder, a pillar of each
// type, three spike rows...).
std::string fullLevel();

// Queues the pack's entries into `set` and runs frames until they have loaded (at most a
// minute of frames); false when they did not.
bool loadEntries(testsupport::Harness& harness, assets::AssetSet& set,
                 std::initializer_list<const char*> entries);

struct FullLapScene {
    // The harness and the display layer at 1366 × 768, no application booted.
    FullLapScene();
    ~FullLapScene();
    FullLapScene(const FullLapScene&) = delete;
    FullLapScene& operator=(const FullLapScene&) = delete;

    // Loads level 2's art and builds the world on the stage at top speed; false without a
    // generated pack or when the world cannot be built.
    bool loadLevel2();
    // Frames for one lap at top speed.
    int lapFrames() const;
    // One frame of the program, exactly as its run loop steps it (no script driver around it).
    void frame();

    // Counts heap allocations for the step's counters (the benchmark's own operator new);
    // null: none counted.
    long long (*allocationCount)() = nullptr;
    // What the world's own step (the scroll and the background, on "enterFrame") cost.
    long long stepAllocations = 0, backgroundAllocations = 0, framesFilling = 0;
    double updateSeconds = 0;

    testsupport::Harness harness;
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<assets::AssetSet> assets;
    std::shared_ptr<RaceWorld> world;
};

}  // namespace racerbench
