#pragma once
#include "games/DragonRacer/RacerObject.h"

// A house of level 1: the picture centred on the object's x, its top at y 0.
class House : public RacerObject {
  public:
    explicit House(gpu::ImagePtr img);
};
