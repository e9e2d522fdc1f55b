#pragma once
#include <memory>
#include <vector>

#include "platform/gpu/touch.h"

namespace menutest {

// A one-finger touch of the given phase at a stage point, delivered to `target` as the
// display layer would deliver it: to the object the touch began on, bubbling up.
inline void touch(const std::shared_ptr<gpu::DisplayObject>& target, core::TouchPhase phase,
                  double stageX, double stageY) {
    gpu::Touch t;
    t.phase = phase;
    t.globalX = stageX;
    t.globalY = stageY;
    t.target = target;
    gpu::TouchEvent event(std::vector<gpu::Touch>{t});
    target->dispatchEvent(event);
}

// Press on `target`, move to (x, y) in stage units, release there.
inline void dragTo(const std::shared_ptr<gpu::DisplayObject>& target, double x, double y) {
    const gpu::Point start = target->localToGlobal({target->pivotX(), target->pivotY()});
    touch(target, core::TouchPhase::Began, start.x, start.y);
    touch(target, core::TouchPhase::Moved, x, y);
    touch(target, core::TouchPhase::Ended, x, y);
}

}  // namespace menutest
