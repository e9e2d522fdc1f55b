/*
 * Samples keyframe timelines at a given time and combines an offset with a rest placement. Both
 * samplers find their key by binary search, so the keys must be in time order; bone keys are
 * blended with the next one, slot keys are not.
 */
#include "platform/skeleton/pose.h"

#include <algorithm>

namespace skeleton {
namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// The index of the last key at or before `time`, or -1 when time is before the first.
template <typename Key>
int keyAtOrBefore(const std::vector<Key>& keys, double time) {
    // Finds the first key later than time: with keys at 0, 0.5 and 1, time 0.5 gives position 2,
    // hence index 1. Of several keys at the same time the last one counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](double t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

}  // namespace

Transform sampleBone(const BoneTimeline& timeline, double time) {
    const auto& keys = timeline.keys;
    if (keys.empty()) return {};
    int i = keyAtOrBefore(keys, time);
    if (i < 0) return keys.front().offset;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().offset;
    const BoneKey& from = keys[static_cast<std::size_t>(i)];
    const BoneKey& to = keys[static_cast<std::size_t>(i) + 1];
    double span = to.time - from.time;
    if (from.ease.step || span <= 0) return from.offset;
    double t = from.ease.curve(std::clamp((time - from.time) / span, 0.0, 1.0));
    // Rotation is blended as a plain number, not the shorter way round: halfway from 350 to 10 is
    // 180.
    return {lerp(from.offset.x, to.offset.x, t), lerp(from.offset.y, to.offset.y, t),
            lerp(from.offset.rotation, to.offset.rotation, t),
            lerp(from.offset.scaleX, to.offset.scaleX, t),
            lerp(from.offset.scaleY, to.offset.scaleY, t)};
}

SlotKey sampleSlot(const SlotTimeline& timeline, double time) {
    const auto& keys = timeline.keys;
    if (keys.empty()) return {};
    int i = keyAtOrBefore(keys, time);
    return keys[static_cast<std::size_t>(std::max(i, 0))];
}

Transform applyOffset(const Transform& rest, const Transform& offset) {
    return {rest.x + offset.x, rest.y + offset.y, rest.rotation + offset.rotation,
            rest.scaleX * offset.scaleX, rest.scaleY * offset.scaleY};
}

}  // namespace skeleton
