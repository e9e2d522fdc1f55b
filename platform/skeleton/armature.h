#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/gpu/texture.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/armature_display.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

namespace events {
// Sent by an armature for each frame event of its current animation, as a FrameEvent.
inline constexpr const char* kFrameEvent = "animationFrameEvent";
}  // namespace events

struct FrameEvent : core::Event {
    FrameEvent(std::string eventLabel, std::string animation)
        : core::Event(events::kFrameEvent),
          label(std::move(eventLabel)),
          animationName(std::move(animation)) {}
    std::string label;          // e.g. "doneRoll"
    std::string animationName;  // the animation that carries it
};

// One built figure: its bones, the pictures of its slots, what it plays and its display.
// Made by a Factory. Time moves only through advanceTime (usually from a WorldClock), and
// frame events are sent during it, after the pose has moved; a handler may start another
// animation or dispose the armature.
class Armature : public core::EventDispatcher, public std::enable_shared_from_this<Armature> {
  public:
    // `textures` holds each slot's pictures (null where a part was missing), slot by slot.
    Armature(std::shared_ptr<const SkeletonData> owner, const ArmatureData& data,
             std::vector<std::vector<std::shared_ptr<gpu::Texture>>> textures);
    ~Armature() override;
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const std::string& name() const { return data_->name; }
    const ArmatureData& data() const { return *data_; }
    const ArmatureDisplayPtr& display() const { return display_; }
    AnimationState& animation() { return animation_; }
    const AnimationState& animation() const { return animation_; }

    // Shorthands of animation().
    bool gotoAndPlay(std::string_view name, double fadeInSeconds = kDataFade) {
        return animation_.gotoAndPlay(name, fadeInSeconds);
    }
    const std::string& lastAnimationName() const { return animation_.lastAnimationName(); }
    bool isComplete() const { return animation_.isComplete(); }

    // Poses the figure `seconds` later and sends the frame events that came due.
    void advanceTime(double seconds);

    // Listens to this armature's frame events; returns an id for removeEventListenerById.
    int addFrameEventListener(std::function<void(const FrameEvent&)> listener);

    // Shows or hides the pictures of a bone and of every bone below it. An unknown bone is
    // logged; the result says whether the bone exists.
    bool setBoneVisible(std::string_view bone, bool visible);
    bool boneVisible(std::string_view bone) const;
    bool hasBone(std::string_view bone) const;

    // The posed bone in its parent bone's space, and in the display's space.
    std::optional<Transform> bonePose(std::string_view bone) const;
    std::optional<gpu::Matrix> boneMatrix(std::string_view bone) const;

    // Stops everything, lets go of the data and the pictures, and disposes the display (which
    // then draws nothing; the caller removes it from its parent). Idempotent.
    void dispose();
    bool isDisposed() const { return disposed_; }

  private:
    void updatePose();

    std::shared_ptr<const SkeletonData> owner_;
    const ArmatureData* data_;
    std::vector<std::vector<std::shared_ptr<gpu::Texture>>> textures_;
    ArmatureDisplayPtr display_;
    AnimationState animation_;
    std::vector<Transform> pose_;       // per bone, in its parent's space
    std::vector<gpu::Matrix> world_;    // per bone, to the display's space
    std::vector<bool> hiddenByCaller_;  // per bone
    std::vector<DueEvent> due_;
    // Working room of a pose change, kept so that a pose allocates nothing once warmed up.
    struct BoneSum {
        double x = 0, y = 0, rotation = 0, scaleX = 0, scaleY = 0;
    };
    std::vector<BoneSum> sums_;                     // per bone
    std::vector<bool> hidden_;                      // per bone
    std::vector<ArmatureDisplay::Part> poseParts_;  // the pose's parts, then the previous ones
    bool disposed_ = false;
};

using ArmaturePtr = std::shared_ptr<Armature>;

}  // namespace skeleton
