#pragma once
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

// One wrapping picture of the race's background, `height` below the layer's top.
class BgLayer : public gpu::Sprite {
  public:
    BgLayer(gpu::ImagePtr img, double height);

    // x −= speed × parallax; once a whole width past the left edge it comes back at
    // resetPosition.
    void Move(double speed, double resetPosition);

    double parallax = 0;
};
