#pragma once
#include "platform/core/viewport.h"
#include "platform/gpu/container.h"

namespace gpu {

// The top of the GPU layer's tree, the application's stage (core::stageSize()) in units. A touch
// inside it that hits no child lands on the stage itself.
class Stage : public DisplayObjectContainer {
  public:
    double stageWidth() const { return core::stageSize().width; }
    double stageHeight() const { return core::stageSize().height; }
    DisplayObject* hitTest(Point local) override;
};

}  // namespace gpu
