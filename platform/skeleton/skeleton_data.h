#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/transform.h"
#include "platform/tween/ease.h"

namespace skeleton {

// Skeleton data as read from its JSON form (docs/skeleton-format.md). Everything here is
// already checked: bones come parents first, every index is valid, every number is finite
// and within the format's limits, keyframes are in time order.

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones, always lower than this bone's own
    Transform rest;
};

// One picture a slot can show: a part of an atlas, placed on the slot's bone.
struct DisplayData {
    std::string part;  // atlas part name, e.g. "Korrub parts/head"
    Transform placement;
    // The point of the picture (in its logical pixels) that sits at the placement; unset
    // means the picture's centre.
    bool hasPivot = false;
    double pivotX = 0, pivotY = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::vector<DisplayData> displays;
    int displayIndex = 0;  // -1: shows nothing
    bool visible = true;
};

// How a value goes from one key to the next.
struct KeyEase {
    bool step = false;  // holds the key's value until the next key
    tween::Ease curve{"linear"};
};

// A bone key: an offset from the bone's rest placement (x, y and rotation are added, the
// scales multiply it).
struct BoneKey {
    double time = 0;
    Transform offset;
    KeyEase ease;
};

struct SlotKey {
    double time = 0;
    bool visible = true;
    int displayIndex = 0;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKey> keys;  // at least one
};

struct SlotTimeline {
    int slot = 0;
    std::vector<SlotKey> keys;  // at least one
};

struct FrameEventData {
    double time = 0;
    std::string label;
};

inline constexpr int kLoopForever = 0;

struct AnimationData {
    std::string name;
    double duration = 0;   // seconds of one pass
    int playTimes = 1;     // passes; kLoopForever loops
    double fadeTime = -1;  // default cross-fade into it; negative: the armature's
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<FrameEventData> events;  // in time order
};

struct ArmatureData {
    std::string name;   // e.g. "!!Characters/Sablewing"
    std::string atlas;  // atlas whose parts it prefers; empty: any registered atlas
    double fadeTime = 0.3;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // drawing order, back to front
    std::vector<AnimationData> animations;

    int boneIndex(std::string_view name) const;  // -1 when absent
    int slotIndex(std::string_view name) const;
    const AnimationData* animation(std::string_view name) const;
};

struct SkeletonData {
    std::string name;
    std::vector<ArmatureData> armatures;

    const ArmatureData* armature(std::string_view name) const;

    // Reads the JSON form. Flaws inside (a bad number, an unknown parent, a cycle, a part
    // of a timeline that names nothing) are logged with `sourceName` and the names involved,
    // and the flawed piece is left out; nullptr (logged) when nothing usable remains or the
    // root is not a skeleton.
    static std::shared_ptr<const SkeletonData> fromJson(const nlohmann::json& json,
                                                        std::string_view sourceName = {});
    static std::shared_ptr<const SkeletonData> fromText(std::string_view text,
                                                        std::string_view sourceName = {});
};

}  // namespace skeleton
