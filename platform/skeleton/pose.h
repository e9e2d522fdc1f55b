#pragma once
#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

// The offset a bone timeline gives at `time` seconds into a pass: the first key's before it,
// the last key's after it, and between two keys the earlier key's ease from one to the
// other (a step key holds its value until the next key).
Transform sampleBone(const BoneTimeline& timeline, double time);

// The latest slot key at or before `time` (the first key before the first).
SlotKey sampleSlot(const SlotTimeline& timeline, double time);

// A bone's placement with an offset applied: positions and rotation added, scales multiplied.
Transform applyOffset(const Transform& rest, const Transform& offset);

}  // namespace skeleton
