#pragma once
#include <memory>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"

// What the classic screens of the parents' corner and the promotion share: the GPU layer's
// rendering and visibility, the classic overlay, and the two kinds of plain rectangles
// they are made of.
namespace ClassicScreens {

void stopGpuRendering();
void startGpuRendering();
void setGpuLayerVisible(bool visible);
bool gpuLayerVisible();
bool gpuRendering();

// The classic overlay: stage units over the GPU layer.
classic::DisplayObjectContainer& overlay();

// A one-pixel opaque black picture stretched to the rectangle, inside a sprite (so that it
// takes the pointer), at the given alpha.
std::shared_ptr<classic::Sprite> blackRect(double x, double y, double width, double height,
                                           double alpha);

}  // namespace ClassicScreens
