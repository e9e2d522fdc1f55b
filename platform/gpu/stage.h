#pragma once
#include "platform/core/viewport.h"
#include "platform/gpu/container.h"

namespace gpu {

// The top of the GPU layer's tree: 1366 by 768 units. A touch inside it that hits no
// child lands on the stage itself.
class Stage : public DisplayObjectContainer {
  public:
    double stageWidth() const { return core::kStageWidth; }
    double stageHeight() const { return core::kStageHeight; }
    DisplayObject* hitTest(Point local) override;
};

}  // namespace gpu
