#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

// Fade arguments of AnimationState::gotoAndPlay.
inline constexpr double kDataFade = -1;  // the cross-fade the skeleton data gives
inline constexpr double kNoFade = 0;     // switch at once

// A frame event that came due during an advance, in the order they came due.
struct DueEvent {
    std::string label;
    std::string animation;
};

// What an armature plays: the current animation and, during a cross-fade, the ones fading
// out. Every animation keeps playing while it fades; their weights move linearly, the
// incoming one from 0 to 1 and each outgoing one from its weight to 0, so they always add
// up to 1. Slot keys (pictures shown, hidden, switched) and frame events come from the
// current animation only.
class AnimationState {
  public:
    explicit AnimationState(const ArmatureData* data = nullptr) : data_(data) {}

    // Starts `name` from its beginning (again, when it is already playing), cross-fading
    // over `fadeInSeconds`: kDataFade takes the animation's own fade time, else the
    // armature's; kNoFade (or anything <= 0) drops every other animation at once. The
    // armature takes the new pose at once (its first frame's, when there is no fade); frame
    // events at its start come with the next advance. An unknown name is logged once and
    // changes nothing; the result says whether it started.
    bool gotoAndPlay(std::string_view name, double fadeInSeconds = kDataFade);

    // The name given to the last gotoAndPlay that started something; empty before.
    const std::string& lastAnimationName() const { return lastName_; }
    // True when the current animation has played all its passes (never for a looping one),
    // and when nothing plays at all.
    bool isComplete() const;
    bool isPlaying() const { return !layers_.empty() && !isComplete(); }
    bool hasAnimation(std::string_view name) const;
    std::vector<std::string> animationNames() const;

    // Scales every advance: 2 plays twice as fast, 0 holds. Negative and NaN count as 0.
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);

    // The weight of the newest playing instance of `name` (0 when it does not play).
    double weightOf(std::string_view name) const;
    // Seconds into the current animation's current pass.
    double currentTime() const;

    // Moves time on by `seconds` (scaled) and appends the frame events that came due to
    // `due`. Negative or NaN seconds count as 0.
    void advance(double seconds, std::vector<DueEvent>& due);

    // For the pose: each playing animation with its weight and its time within the pass.
    struct Layer {
        const AnimationData* animation = nullptr;
        double time = 0;  // seconds played: since it started, within the pass for a loop
        double weight = 1;
        double fadeFrom = 1, fadeTo = 1, fadeDuration = 0, fadeElapsed = 0;
        bool started = false;  // advanced at least once (events at time 0 came due)
        double passTime() const;
        bool complete() const;
    };
    const std::vector<Layer>& layers() const { return layers_; }

    void clear();

    // Called after each gotoAndPlay that started something (the armature poses itself).
    void setStartListener(std::function<void()> listener) { started_ = std::move(listener); }

  private:
    const ArmatureData* data_;
    std::vector<Layer> layers_;  // oldest first; the last is the current animation
    std::string lastName_;
    double timeScale_ = 1;
    std::set<std::string, std::less<>> missing_;
    std::function<void()> started_;
};

}  // namespace skeleton
