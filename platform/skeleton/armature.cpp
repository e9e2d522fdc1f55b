/*
 * Turns the playing animations into a posed figure and hands its pictures to the display object.
 * updatePose does the work: it blends the bone offsets of the layers, carries them down the bone
 * tree, picks the picture of each slot and exchanges the resulting parts with the display. It runs
 * after construction, on each animation start, on each advance and when a bone's visibility
 * changes. Frame events are collected during the advance and sent after the new pose is in place.
 * Once disposed, the armature is no longer posed.
 */
#include "platform/skeleton/armature.h"

#include "platform/core/log.h"
#include "platform/skeleton/pose.h"

namespace skeleton {

Armature::Armature(std::shared_ptr<const SkeletonData> owner, const ArmatureData& data,
                   std::vector<std::vector<std::shared_ptr<gpu::Texture>>> textures)
    : owner_(std::move(owner)),
      data_(&data),
      textures_(std::move(textures)),
      display_(std::make_shared<ArmatureDisplay>()),
      animation_(&data),
      pose_(data.bones.size()),
      world_(data.bones.size()),
      hiddenByCaller_(data.bones.size(), false) {
    // updatePose indexes this list by slot, so a shorter list is filled up with empty picture
    // lists.
    textures_.resize(data.slots.size());
    animation_.setStartListener([this] {
        // dispose empties textures_, which updatePose would still index, so an animation started
        // afterwards must not pose.
        if (!disposed_) updatePose();
    });
    // Nothing plays yet, so this first pose uses default offsets and the slots' own pictures.
    updatePose();
}

Armature::~Armature() = default;

void Armature::advanceTime(double seconds) {
    if (disposed_) return;
    auto keep = weak_from_this().lock();  // a handler may drop the last other hold
    due_.clear();
    animation_.advance(seconds, due_);
    updatePose();
    // The events move to a local list because a handler may call advanceTime again, which clears
    // and refills due_ while this loop is still running.
    std::vector<DueEvent> due = std::move(due_);
    due_.clear();
    for (auto& e : due) {
        // A handler that disposes the armature also cancels the events still waiting.
        if (disposed_) break;
        FrameEvent event(std::move(e.label), std::move(e.animation));
        dispatchEvent(event);
    }
}

int Armature::addFrameEventListener(std::function<void(const FrameEvent&)> listener) {
    return addEventListener(events::kFrameEvent, [listener = std::move(listener)](core::Event& e) {
        // Another event sent under the same type name but of a different class is ignored.
        if (auto* frame = dynamic_cast<FrameEvent*>(&e)) listener(*frame);
    });
}

bool Armature::setBoneVisible(std::string_view bone, bool visible) {
    int i = data_->boneIndex(bone);
    if (i < 0) {
        core::Log::error("skeleton: armature '" + data_->name + "' has no bone '" +
                         std::string(bone) + "'");
        return false;
    }
    // An unchanged flag needs no new pose; the result is still true because the bone exists.
    if (hiddenByCaller_[static_cast<std::size_t>(i)] == !visible) return true;
    hiddenByCaller_[static_cast<std::size_t>(i)] = !visible;
    if (!disposed_) updatePose();
    return true;
}

bool Armature::boneVisible(std::string_view bone) const {
    int i = data_->boneIndex(bone);
    // Reports the bone's own flag: a bone below a hidden one still answers true, although its
    // pictures are not shown.
    return i >= 0 && !hiddenByCaller_[static_cast<std::size_t>(i)];
}

bool Armature::hasBone(std::string_view bone) const {
    return data_->boneIndex(bone) >= 0;
}

std::optional<Transform> Armature::bonePose(std::string_view bone) const {
    int i = data_->boneIndex(bone);
    if (i < 0) return std::nullopt;
    return pose_[static_cast<std::size_t>(i)];
}

std::optional<gpu::Matrix> Armature::boneMatrix(std::string_view bone) const {
    int i = data_->boneIndex(bone);
    if (i < 0) return std::nullopt;
    return world_[static_cast<std::size_t>(i)];
}

void Armature::dispose() {
    if (disposed_) return;
    // Set before anything is released, so that a call coming back in during the teardown finds the
    // armature already disposed.
    disposed_ = true;
    animation_.clear();
    removeEventListeners();
    textures_.clear();
    display_->dispose();
}

// Rebuilds the whole pose from the current layers without moving time, so calling it twice in a
// row gives the same pose.
void Armature::updatePose() {
    const auto& bones = data_->bones;
    const std::size_t n = bones.size();
    // Weighted offsets of every playing animation; bones without a timeline add none.
    std::vector<BoneSum>& sums = sums_;
    sums.assign(n, BoneSum{});
    double total = 0;
    for (const auto& layer : animation_.layers()) {
        if (layer.weight <= 0) continue;
        total += layer.weight;
        const double t = layer.passTime();
        for (const auto& timeline : layer.animation->bones) {
            Transform o = sampleBone(timeline, t);
            BoneSum& s = sums[static_cast<std::size_t>(timeline.bone)];
            s.x += layer.weight * o.x;
            s.y += layer.weight * o.y;
            s.rotation += layer.weight * o.rotation;
            // Scales are summed as their distance from 1, so a layer without a timeline for this
            // bone counts as scale 1. A layer of weight 0.5 with scale 2 beside such a layer of
            // weight 0.5 gives 1 + 0.5 = 1.5.
            s.scaleX += layer.weight * (o.scaleX - 1);
            s.scaleY += layer.weight * (o.scaleY - 1);
        }
    }
    std::vector<bool>& hidden = hidden_;
    hidden.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        Transform offset;
        if (total > 0) {
            const BoneSum& s = sums[i];
            // Dividing by the total keeps the blend even when the weights do not add up to 1, as
            // after the oldest layer was dropped.
            offset = {s.x / total, s.y / total, s.rotation / total, 1 + s.scaleX / total,
                      1 + s.scaleY / total};
        }
        pose_[i] = applyOffset(bones[i].rest, offset);
        gpu::Matrix local = pose_[i].matrix();
        const int parent = bones[i].parent;
        // Reads the parent's matrix from this same pass, so the data must list each parent before
        // its children; otherwise a child would follow the parent's previous pose. The hidden flag
        // below depends on the same order.
        world_[i] = parent >= 0 ? local.concat(world_[static_cast<std::size_t>(parent)]) : local;
        hidden[i] = hiddenByCaller_[i] || (parent >= 0 && hidden[static_cast<std::size_t>(parent)]);
    }

    // Slot keys come from the current animation only.
    const AnimationState::Layer* current =
        animation_.layers().empty() ? nullptr : &animation_.layers().back();
    std::vector<ArmatureDisplay::Part>& parts = poseParts_;
    parts.clear();
    parts.reserve(data_->slots.size());
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        const SlotData& slot = data_->slots[s];
        bool visible = slot.visible;
        int index = slot.displayIndex;
        if (current) {
            // A timeline key replaces both the slot's own visibility and its picture; a slot
            // without a timeline keeps its defaults.
            for (const auto& timeline : current->animation->slots) {
                if (timeline.slot != static_cast<int>(s)) continue;
                SlotKey key = sampleSlot(timeline, current->passTime());
                visible = key.visible;
                index = key.displayIndex;
            }
        }
        // An index outside the list, such as -1, means that the slot shows no picture and adds no
        // part.
        if (index < 0 || index >= static_cast<int>(slot.displays.size())) continue;
        const auto& pictures = textures_[s];
        if (static_cast<std::size_t>(index) >= pictures.size()) continue;
        const auto& texture = pictures[static_cast<std::size_t>(index)];
        if (!texture || !texture->source()) continue;
        const DisplayData& display = slot.displays[static_cast<std::size_t>(index)];
        // Without a pivot the centre of the picture is used: a 40 by 20 picture gets (20, 10), so
        // a drawn area starting at 0, 0 begins at (-20, -10) around the slot's origin.
        const double px = display.hasPivot ? display.pivotX : texture->width() / 2;
        const double py = display.hasPivot ? display.pivotY : texture->height() / 2;
        gpu::Rect drawn = texture->drawnRect();
        ArmatureDisplay::Part part;
        part.texture = texture;
        part.rect = {drawn.x - px, drawn.y - py, drawn.width, drawn.height};
        part.matrix =
            display.placement.matrix().concat(world_[static_cast<std::size_t>(slot.bone)]);
        // Hidden parts stay in the list with the flag off, so the display sees a change of
        // visibility as a changed part.
        part.shown = visible && !hidden[static_cast<std::size_t>(slot.bone)];
        parts.push_back(std::move(part));
    }
    display_->exchangeParts(parts);
    parts.clear();  // the previous pose's parts: their room stays for the next pose
}

}  // namespace skeleton
