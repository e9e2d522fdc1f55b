/*
 * Asks the children before testing its own rectangle, so a child's hit counts even outside the
 * stage.
 */
#include "platform/gpu/stage.h"

namespace gpu {

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    Rect whole{0, 0, stageWidth(), stageHeight()};
    return whole.containsClosed(local) ? this : nullptr;
}

}  // namespace gpu
