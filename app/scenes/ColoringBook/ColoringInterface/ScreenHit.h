#pragma once
// Hit tests of the coloring book's polled input: only what is on screen can be hit.
#include "platform/classic/display_object.h"

namespace ScreenHit {

// The object and every ancestor are visible, and its topmost ancestor is a stage.
bool IsOnScreen(const classic::DisplayObject& object);

// The stage position in the object's own coordinates.
core::Point ToLocal(const classic::DisplayObject& object, core::Point stagePosition);

// On screen, and the stage position lies inside the bounds of the object's subtree (in its
// own coordinates: left and top edges inside, right and bottom ones outside).
bool HitsBounds(const classic::DisplayObject& object, core::Point stagePosition);

}  // namespace ScreenHit
