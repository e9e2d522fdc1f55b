/*
 * Turns skeleton JSON into checked SkeletonData and looks up its pieces by name. fromText parses
 * the text and hands it to fromJson, which reads one armature after another: bones first, then
 * slots, whose bone names become indices into the finished bone list, then animations, which refer
 * to both. This order must be kept, because each step searches the results of the one before. The
 * readers pass along a Where that grows by one level at each step down, so a logged flaw names its
 * place. A flawed value or piece is dropped as low down as possible, and null comes back when no
 * armature is left.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/log.h"

namespace skeleton {
namespace {

using nlohmann::json;

// Limits of the format: anything beyond them is a broken file, not a figure.
constexpr double kMaxPosition = 100000;  // units
constexpr double kMaxRotation = 100000;  // degrees
constexpr double kMaxScale = 1000;
constexpr double kMaxTime = 3600;  // seconds
constexpr double kMaxFade = 60;
// Fits an int, so the cast in readAnimation cannot overflow.
constexpr double kMaxPlayTimes = 1000000;
constexpr std::size_t kMaxItems = 10000;  // bones, slots, animations, keys, events per list

// Where a flaw lies, for the log: the file, then the armature, animation and piece.
class Where {
  public:
    explicit Where(std::string_view source)
        : text_("skeleton " + std::string(source.empty() ? "(unnamed)" : source)) {}
    // Works on a copy, so the caller's Where stays as it is and can be used for the next sibling.
    // A nested one reads like: skeleton hero: armature 'A': bone 'head'.
    Where inside(std::string_view kind, std::string_view name) const {
        Where w = *this;
        w.text_ += ": " + std::string(kind) + " '" + std::string(name) + "'";
        return w;
    }
    void error(std::string_view what) const { core::Log::error(text_ + ": " + std::string(what)); }

  private:
    std::string text_;
};

// Empty for a missing name, a name that is not a string, and a value that is not an object. A
// non-empty result therefore also proves that obj is an object, which readBones and readSlots rely
// on.
std::string nameOf(const json& obj) {
    if (!obj.is_object()) return {};
    auto it = obj.find("name");
    if (it == obj.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// An absent key gives null without a log entry, while a wrong type or an oversized list is logged
// first; callers treat both as an empty list. The pointer leads into obj, so it is valid only
// while that JSON value lives.
const json* listOf(const json& obj, const char* key, const Where& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        where.error(std::string("\"") + key + "\" is not a list");
        return nullptr;
    }
    // An oversized list is refused whole, not cut short: 10000 entries pass, 10001 give nothing.
    if (it->size() > kMaxItems) {
        where.error(std::string("\"") + key + "\" has more than " + std::to_string(kMaxItems) +
                    " entries");
        return nullptr;
    }
    return &*it;
}

// Reads obj[key] when present: a finite number within [lo, hi]. Anything else is logged and
// leaves `out` as it was; the result says whether the value was usable (or absent).
bool readNumber(const json& obj, const char* key, double& out, double lo, double hi,
                const Where& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A number written as a string is refused here, unlike in an atlas description.
    if (!it->is_number()) {
        where.error(std::string("\"") + key + "\" is not a number");
        return false;
    }
    double v = it->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) {
        where.error(std::string("\"") + key + "\" is out of range");
        return false;
    }
    out = v;
    return true;
}

// Same contract as readNumber: absent counts as success, and `out` changes only on a usable value.
// The numbers 0 and 1 are not accepted as booleans.
bool readBool(const json& obj, const char* key, bool& out, const Where& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) {
        where.error(std::string("\"") + key + "\" is not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A whole number in [lo, hi].
bool readIndex(const json& obj, const char* key, int& out, int lo, int hi, const Where& where) {
    // Starts from the present value, so an absent key passes the checks below and writes the same
    // number back.
    double v = out;
    if (!readNumber(obj, key, v, lo, hi, where)) return false;
    // The test is on the value, not on how it is written: 2.0 is accepted as 2, while 1.5 is
    // refused. The range was checked before, so the cast below is within int.
    if (v != std::floor(v)) {
        where.error(std::string("\"") + key + "\" is not a whole number");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool readTransform(const json& obj, Transform& t, const Where& where) {
    bool ok = readNumber(obj, "x", t.x, -kMaxPosition, kMaxPosition, where);
    // The read stands left of && so that it runs even after an earlier failure: every flawed field
    // gets logged, and the good ones are still stored.
    ok = readNumber(obj, "y", t.y, -kMaxPosition, kMaxPosition, where) && ok;
    ok = readNumber(obj, "rotation", t.rotation, -kMaxRotation, kMaxRotation, where) && ok;
    ok = readNumber(obj, "scaleX", t.scaleX, -kMaxScale, kMaxScale, where) && ok;
    ok = readNumber(obj, "scaleY", t.scaleY, -kMaxScale, kMaxScale, where) && ok;
    return ok;
}

bool readEase(const json& key, KeyEase& ease, const Where& where) {
    auto it = key.find("ease");
    if (it == key.end()) return true;
    if (!it->is_string()) {
        where.error("\"ease\" is not a name");
        return false;
    }
    std::string name = it->get<std::string>();
    // "step" is a flag of KeyEase and not a curve, so it is handled before the name is looked up
    // among the tween eases.
    if (name == "step") {
        ease.step = true;
        return true;
    }
    if (name.empty() || !tween::Ease::known(name)) {
        where.error("unknown ease '" + name + "'");
        return false;
    }
    ease.curve = tween::Ease(std::string_view(name));
    return true;
}

// Sorts keys by time, logging when the file had them out of order.
template <typename Key>
void putInTimeOrder(std::vector<Key>& keys, const Where& where) {
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        where.error("keys out of time order; put in order");
        // The stable sort keeps file order among keys of equal time. This matters because the
        // samplers take the last of such keys, so the later one in the file wins.
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
}

// Bones: names unique, parents known, no cycles; the result lists parents before children.
std::vector<BoneData> readBones(const json& armature, const Where& where) {
    // Two passes are needed because a child may stand before its parent in the file. The first
    // collects the usable entries in file order with parents still as names; the second follows
    // those names upwards and emits parents first.
    struct Raw {
        std::string name, parent;
        Transform rest;
    };
    std::vector<Raw> raw;
    std::map<std::string, std::size_t, std::less<>> byName;
    if (const json* list = listOf(armature, "bone", where)) {
        for (const json& b : *list) {
            std::string name = nameOf(b);
            if (name.empty()) {
                where.error("a bone without a name is left out");
                continue;
            }
            Where w = where.inside("bone", name);
            // The first bone of a name wins, but only bones that were kept are in byName. After a
            // bone is dropped for a bad "parent", a later one may still take its name.
            if (byName.count(name)) {
                w.error("named twice; the second is left out");
                continue;
            }
            Raw r{name, {}, {}};
            auto p = b.find("parent");
            if (p != b.end()) {
                if (!p->is_string()) {
                    // The bone is not made a root instead. Bones naming it as parent are then
                    // dropped too, as having an unknown parent, unless a later bone takes the
                    // name.
                    w.error("\"parent\" is not a name; left out");
                    continue;
                }
                r.parent = p->get<std::string>();
            }
            // A bad number does not cost the bone: that field keeps its default and the others are
            // used.
            if (!readTransform(b, r.rest, w)) w.error("rest placement partly ignored");
            byName.emplace(name, raw.size());
            raw.push_back(std::move(r));
        }
    }
    // 0 unvisited, 1 on the current chain, 2 placed, 3 left out.
    std::vector<int> state(raw.size(), 0);
    // Maps a position in raw to the position in out; -1 until the bone is placed.
    std::vector<int> newIndex(raw.size(), -1);
    std::vector<BoneData> out;
    // Each round follows one unvisited bone up to a root, a settled bone or a flaw, then settles
    // the whole chain. For hand (parent arm), arm (parent root), root, the first round collects
    // positions 0, 1, 2 and emits root as 0, arm as 1 with parent 0, and hand as 2 with parent 1.
    // The later rounds find their bones settled.
    for (std::size_t start = 0; start < raw.size(); ++start) {
        if (state[start] != 0) continue;
        std::vector<std::size_t> chain;
        std::size_t at = start;
        int verdict = 2;  // how the chain ends: placed parent (or none), or a flaw
        while (true) {
            // The parent is already in out, so the chain can be attached to it.
            if (state[at] == 2) break;
            // An ancestor was left out, so the whole chain below it goes too.
            if (state[at] == 3) {
                verdict = 3;
                break;
            }
            // Earlier chains are fully settled as 2 or 3, so a 1 can only come from this chain,
            // which has met itself. With a under b, b under c and c under b, all three are left
            // out, including a, which merely leads into the cycle. A bone that is its own parent
            // ends here as well.
            if (state[at] == 1) {
                where.inside("bone", raw[at].name).error("its parents form a cycle; left out");
                verdict = 3;
                break;
            }
            state[at] = 1;
            chain.push_back(at);
            if (raw[at].parent.empty()) break;
            auto it = byName.find(raw[at].parent);
            if (it == byName.end()) {
                where.inside("bone", raw[at].name)
                    .error("unknown parent '" + raw[at].parent + "'; left out");
                verdict = 3;
                break;
            }
            at = it->second;
        }
        // The chain runs child to parent: place it parent first.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            std::size_t i = *it;
            // The verdict holds for the whole chain, so children of a left-out bone never reach
            // out.
            if (verdict == 3) {
                state[i] = 3;
                continue;
            }
            BoneData bone{raw[i].name, -1, raw[i].rest};
            // The parent was placed earlier in this loop or in an earlier round, so its newIndex
            // is set and lower than the index this bone is about to get.
            if (!raw[i].parent.empty()) bone.parent = newIndex[byName.find(raw[i].parent)->second];
            newIndex[i] = static_cast<int>(out.size());
            state[i] = 2;
            out.push_back(std::move(bone));
        }
    }
    return out;
}

// Needs the bones of `a` to be filled in, as bone names are turned into indices here. File order
// is kept, since it is the drawing order.
std::vector<SlotData> readSlots(const json& armature, const ArmatureData& a, const Where& where) {
    std::vector<SlotData> out;
    const json* list = listOf(armature, "slot", where);
    if (!list) return out;
    for (const json& s : *list) {
        std::string name = nameOf(s);
        if (name.empty()) {
            where.error("a slot without a name is left out");
            continue;
        }
        Where w = where.inside("slot", name);
        if (a.slotIndex(name) >= 0 || std::any_of(out.begin(), out.end(), [&](const SlotData& o) {
                return o.name == name;
            })) {
            w.error("named twice; the second is left out");
            continue;
        }
        SlotData slot;
        slot.name = name;
        auto b = s.find("bone");
        // A missing bone, one that is not a string and an unknown one all end as -1. The index
        // counts in the parents-first list, not in file order.
        slot.bone = b != s.end() && b->is_string() ? a.boneIndex(b->get<std::string>()) : -1;
        if (slot.bone < 0) {
            w.error("no bone or an unknown bone; left out");
            continue;
        }
        if (const json* displays = listOf(s, "display", w)) {
            for (const json& d : *displays) {
                DisplayData display;
                auto part = d.is_object() ? d.find("part") : d.end();
                if (!d.is_object() || part == d.end() || !part->is_string() ||
                    part->get<std::string>().empty()) {
                    w.error("a picture without a part name shows nothing");
                    // The empty entry keeps its place so that displayIndex still counts as in the
                    // file: if the first of three pictures is flawed, index 1 still means the
                    // second.
                    slot.displays.push_back(std::move(display));
                    continue;
                }
                display.part = part->get<std::string>();
                Where dw = w.inside("part", display.part);
                // The result is not needed: a bad number leaves that field at its default and the
                // picture is kept.
                readTransform(d, display.placement, dw);
                // One coordinate is enough to switch from the centre to an explicit pivot, and the
                // other is then 0: pivotX 12 alone gives the point (12, 0).
                if (d.contains("pivotX") || d.contains("pivotY")) {
                    display.hasPivot = true;
                    readNumber(d, "pivotX", display.pivotX, -kMaxPosition, kMaxPosition, dw);
                    readNumber(d, "pivotY", display.pivotY, -kMaxPosition, kMaxPosition, dw);
                }
                slot.displays.push_back(std::move(display));
            }
        }
        const int last = static_cast<int>(slot.displays.size()) - 1;
        // With three pictures the range is -1 to 2. A bad index falls back to the first picture,
        // or to -1 when there are none.
        if (!readIndex(s, "displayIndex", slot.displayIndex, -1, std::max(last, -1), w))
            slot.displayIndex = last >= 0 ? 0 : -1;
        // Without pictures an absent "displayIndex" would leave the default 0, which points at
        // nothing.
        if (last < 0) slot.displayIndex = -1;
        readBool(s, "visible", slot.visible, w);
        out.push_back(std::move(slot));
    }
    return out;
}

std::vector<BoneKey> readBoneKeys(const json& timeline, const Where& where) {
    std::vector<BoneKey> keys;
    const json* list = listOf(timeline, "frame", where);
    if (!list) return keys;
    for (const json& k : *list) {
        if (!k.is_object()) {
            where.error("a key that is not an object is left out");
            continue;
        }
        BoneKey key;
        bool ok = readNumber(k, "time", key.time, 0, kMaxTime, where);
        // Later fields are read even after a failure, so that one load logs all flaws of the key.
        ok = readTransform(k, key.offset, where) && ok;
        ok = readEase(k, key.ease, where) && ok;
        // Unlike a rest placement, a key is dropped whole. If the middle one of keys at 0, 1 and 2
        // goes, the bone blends directly from 0 to 2.
        if (!ok) {
            where.error("a flawed key is left out");
            continue;
        }
        keys.push_back(std::move(key));
    }
    putInTimeOrder(keys, where);
    return keys;
}

std::vector<SlotKey> readSlotKeys(const json& timeline, const SlotData& slot, const Where& where) {
    std::vector<SlotKey> keys;
    const json* list = listOf(timeline, "frame", where);
    if (!list) return keys;
    const int last = static_cast<int>(slot.displays.size()) - 1;
    for (const json& k : *list) {
        if (!k.is_object()) {
            where.error("a key that is not an object is left out");
            continue;
        }
        // What a key leaves out comes from the slot's own settings, not from the key before it.
        // After a key that hides the slot, one giving just a displayIndex shows it again if the
        // slot is visible by default.
        SlotKey key{0, slot.visible, slot.displayIndex};
        bool ok = readNumber(k, "time", key.time, 0, kMaxTime, where);
        ok = readBool(k, "visible", key.visible, where) && ok;
        ok = readIndex(k, "displayIndex", key.displayIndex, -1, std::max(last, -1), where) && ok;
        if (!ok) {
            where.error("a flawed key is left out");
            continue;
        }
        keys.push_back(key);
    }
    putInTimeOrder(keys, where);
    return keys;
}

// Needs the bones and slots of `a` complete, because timelines are stored by index into them.
std::optional<AnimationData> readAnimation(const json& anim, const ArmatureData& a,
                                           const Where& where) {
    AnimationData out;
    out.name = nameOf(anim);
    if (out.name.empty()) {
        where.error("an animation without a name is left out");
        return std::nullopt;
    }
    Where w = where.inside("animation", out.name);
    double playTimes = 1;
    // readNumber has already stored a value such as 2.5 when the whole-number test refuses it, so
    // playTimes is set back to 1 below. Zero is allowed and equals kLoopForever.
    if (!readNumber(anim, "playTimes", playTimes, 0, kMaxPlayTimes, w) ||
        playTimes != std::floor(playTimes)) {
        w.error("plays once");
        playTimes = 1;
    }
    out.playTimes = static_cast<int>(playTimes);
    // Absent or flawed leaves -1, which stands for the armature's fade time. The file cannot give
    // a negative value itself, as the range starts at 0.
    readNumber(anim, "fadeTime", out.fadeTime, 0, kMaxFade, w);
    // The latest time among the kept bone keys, slot keys and events; it serves as the duration
    // when the file gives no usable one.
    double lastKey = 0;
    if (const json* list = listOf(anim, "bone", w)) {
        for (const json& t : *list) {
            std::string bone = nameOf(t);
            int index = a.boneIndex(bone);
            // Also catches entries that are not objects: nameOf gives them an empty name, which no
            // bone has.
            if (index < 0) {
                w.error("a timeline of an unknown bone '" + bone + "' is left out");
                continue;
            }
            if (std::any_of(out.bones.begin(), out.bones.end(),
                            [&](const BoneTimeline& o) { return o.bone == index; })) {
                w.inside("bone", bone).error("a second timeline is left out");
                continue;
            }
            BoneTimeline timeline{index, readBoneKeys(t, w.inside("bone", bone))};
            // A timeline without usable keys is not stored. This keeps the promise of at least one
            // key and makes back() valid; the keys are sorted, so back() is the latest.
            if (timeline.keys.empty()) continue;
            lastKey = std::max(lastKey, timeline.keys.back().time);
            out.bones.push_back(std::move(timeline));
        }
    }
    if (const json* list = listOf(anim, "slot", w)) {
        for (const json& t : *list) {
            std::string slot = nameOf(t);
            int index = a.slotIndex(slot);
            if (index < 0) {
                w.error("a timeline of an unknown slot '" + slot + "' is left out");
                continue;
            }
            if (std::any_of(out.slots.begin(), out.slots.end(),
                            [&](const SlotTimeline& o) { return o.slot == index; })) {
                w.inside("slot", slot).error("a second timeline is left out");
                continue;
            }
            // The slot is passed along because its picture count bounds displayIndex, and its
            // settings fill in what a key leaves out.
            SlotTimeline timeline{index, readSlotKeys(t, a.slots[static_cast<std::size_t>(index)],
                                                      w.inside("slot", slot))};
            if (timeline.keys.empty()) continue;
            lastKey = std::max(lastKey, timeline.keys.back().time);
            out.slots.push_back(std::move(timeline));
        }
    }
    if (const json* list = listOf(anim, "event", w)) {
        for (const json& e : *list) {
            FrameEventData event;
            auto label = e.is_object() ? e.find("label") : e.end();
            if (!e.is_object() || label == e.end() || !label->is_string()) {
                w.error("an event without a label is left out");
                continue;
            }
            event.label = label->get<std::string>();
            if (!readNumber(e, "time", event.time, 0, kMaxTime, w)) {
                w.inside("event", event.label).error("left out");
                continue;
            }
            // Events count towards the length too, so one after the last key lengthens the pass.
            lastKey = std::max(lastKey, event.time);
            out.events.push_back(std::move(event));
        }
        putInTimeOrder(out.events, w);
    }
    // With the last key at 1.5, a "duration" of 2 holds the final pose for another 0.5 seconds,
    // while a "duration" of 1 ends the pass before that key. Events at 0.5, 1.2 and 1.5 would then
    // move to 0.5, 1 and 1, which keeps them in order.
    out.duration = lastKey;
    if (anim.contains("duration")) {
        double duration = lastKey;
        if (readNumber(anim, "duration", duration, 0, kMaxTime, w)) {
            out.duration = duration;
        } else {
            w.error("lasts until its last key");
        }
    }
    // Events past the end would never come due.
    for (auto& event : out.events) event.time = std::min(event.time, out.duration);
    return out;
}

std::optional<ArmatureData> readArmature(const json& arm, const Where& where) {
    ArmatureData out;
    out.name = nameOf(arm);
    if (out.name.empty()) {
        where.error("an armature without a name is left out");
        return std::nullopt;
    }
    Where w = where.inside("armature", out.name);
    auto atlas = arm.find("atlas");
    // An "atlas" that is not a string is ignored without a log entry, and parts are then looked
    // for in any registered atlas.
    if (atlas != arm.end() && atlas->is_string()) out.atlas = atlas->get<std::string>();
    readNumber(arm, "fadeTime", out.fadeTime, 0, kMaxFade, w);
    out.bones = readBones(arm, w);
    if (out.bones.empty()) {
        w.error("no usable bone; left out");
        return std::nullopt;
    }
    // `out` is passed while still being built: readSlots searches its bones, and readAnimation
    // below searches bones and slots.
    out.slots = readSlots(arm, out, w);
    if (const json* list = listOf(arm, "animation", w)) {
        for (const json& a : *list) {
            if (!a.is_object()) {
                w.error("an animation that is not an object is left out");
                continue;
            }
            auto anim = readAnimation(a, out, w);
            if (!anim) continue;
            // Checked after reading, so flaws inside a duplicate are logged as well before it is
            // dropped.
            if (out.animation(anim->name)) {
                w.inside("animation", anim->name).error("named twice; the second is left out");
                continue;
            }
            out.animations.push_back(std::move(*anim));
        }
    }
    return out;
}

}  // namespace

int ArmatureData::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int ArmatureData::slotIndex(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations vector, so adding to that vector may invalidate it.
const AnimationData* ArmatureData::animation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// The result belongs to this SkeletonData; whoever keeps it must keep the data alive too.
const ArmatureData* SkeletonData::armature(std::string_view armatureName) const {
    for (const auto& a : armatures)
        if (a.name == armatureName) return &a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::fromJson(const json& root,
                                                           std::string_view sourceName) {
    Where where(sourceName);
    if (!root.is_object()) {
        where.error("not a skeleton (the top is not an object)");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = nameOf(root);
    const json* list = listOf(root, "armature", where);
    if (!list) {
        where.error("not a skeleton (no \"armature\" list)");
        return nullptr;
    }
    for (const json& a : *list) {
        if (!a.is_object()) {
            where.error("an armature that is not an object is left out");
            continue;
        }
        auto armature = readArmature(a, where);
        if (!armature) continue;
        if (data->armature(armature->name)) {
            where.inside("armature", armature->name).error("named twice; the second is left out");
            continue;
        }
        data->armatures.push_back(std::move(*armature));
    }
    // A non-null result therefore has at least one armature, and each armature has at least one
    // bone.
    if (data->armatures.empty()) {
        where.error("no usable armature");
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::fromText(std::string_view text,
                                                           std::string_view sourceName) {
    // The false turns exceptions off: bad text yields a discarded value, which is tested below.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        Where(sourceName).error("not valid JSON");
        return nullptr;
    }
    return fromJson(root, sourceName);
}

}  // namespace skeleton
