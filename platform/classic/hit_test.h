#pragma once
#include "platform/classic/display_object.h"

namespace classic {

// The deepest object of the subtree drawn at a point of the object's parent space (or of
// its own space with ownTransform false), or null. Hidden objects do not hit; alpha does
// not matter; masks limit the area. `global` is the same point in root units (for masks).
const DisplayObject* hitDeepest(const DisplayObject& object, Point point, Point global,
                                bool ownTransform = true);

// hitTestPoint: the object and its ancestors must be visible and their masks must cover
// the point; then its bounds (or its drawn shape) must hold it.
bool hitTestGlobal(const DisplayObject& object, Point global, bool shapeFlag);

// The object that receives a pointer event at a point of the root's units: the nearest
// mouse-enabled interactive ancestor of the deepest hit, respecting mouseChildren; null
// when nothing is hit.
DisplayObject* mouseTarget(const DisplayObjectContainer& root, Point global);

}  // namespace classic
