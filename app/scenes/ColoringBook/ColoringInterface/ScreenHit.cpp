/*
 * Decides whether a stage position hits an object, after first walking up its parents to make sure
 * it is really shown.
 */
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"

#include "platform/classic/stage.h"

namespace ScreenHit {

bool IsOnScreen(const classic::DisplayObject& object) {
    const classic::DisplayObject* node = &object;
    while (node) {
        if (!node->visible()) return false;
        // A node without a parent ends the walk, and only a stage counts as the top: a visible
        // button in a detached holder is off screen.
        if (!node->parent()) return dynamic_cast<const classic::Stage*>(node) != nullptr;
        node = node->parent();
    }
    return false;
}

core::Point ToLocal(const classic::DisplayObject& object, core::Point stagePosition) {
    return object.globalToLocal(stagePosition);
}

bool HitsBounds(const classic::DisplayObject& object, core::Point stagePosition) {
    if (!IsOnScreen(object)) return false;
    const core::Rect bounds = object.localBounds();
    // An empty object has no area to hit.
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    const core::Point local = ToLocal(object, stagePosition);
    return bounds.contains(local.x, local.y);
}

}  // namespace ScreenHit
