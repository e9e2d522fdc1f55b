#pragma once
#include "games/DragonRacer/RacerObject.h"
#include "platform/tween/tweener.h"

// A sailing boat, shown at 0.8 of its size; it bobs up and down while it is on a tile.
class Boat : public RacerObject {
  public:
    static constexpr double SCALE = 0.8;
    static constexpr double BOB_HEIGHT = 25;
    static constexpr double BOB_SECONDS = 1;

    explicit Boat(gpu::ImagePtr img);

    // The endless bob from the current y; the tile stops it when it lets the boat go.
    void startTween();
};
