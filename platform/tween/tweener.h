#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/property_target.h"
#include "platform/tween/options.h"

namespace tween {

namespace detail {
struct Tween;
}

// A weak handle to one tween or delayed call. Copyable; outliving the tween is harmless: the
// engine reuses a finished tween's record for a later tween, and a handle kept from before
// neither sees nor kills that later one.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Scheduled or running, not yet completed or killed.
    bool active() const;
    // Stops it where it is, without its onComplete.
    void kill();

  private:
    friend class Tweener;
    TweenHandle(detail::Tween* tween, std::uint64_t generation)
        : tween_(tween), generation_(generation) {}
    detail::Tween* live() const;
    detail::Tween* tween_ = nullptr;
    std::uint64_t generation_ = 0;
};

// The application's tween engine. It steps once a frame in FramePhase::Tween, on the virtual
// clock, so one frame advances every tween by exactly 1/60 s. A tween or call made during a
// step first steps on the next frame.
//
//     auto& tweener = tween::Tweener::instance();
//     tweener.to(cover, 0.2, {{"alpha", 0.0}},
//                {.delay = 0.4, .onComplete = core::weakBind(this, &Shell::coverDown)});
//     tweener.from(label, 0.4, {{"scaleX", 0.5}, {"alpha", 0.0}}, {.ease = "elasticOut"});
//     tweener.delayedCall(3.0, core::weakBind(this, &Book::turnOnButton), {this, "turnOnButton"});
//     tweener.killDelayedCalls({this, "turnOnButton"});
//
// Callbacks are not tied to the object that made them: one that runs after its object is
// gone must not reach it, so bind methods weakly (core::weakBind, platform/core/weak_bind.h)
// rather than capturing `this`.
//
// Targets are held weakly: a target freed mid-tween ends its tweens silently. Values are
// computed from the tween's own start and end values, so a whole-number property that cuts
// its fraction does not drift; the last step writes the end values exactly. A property that
// the target does not have is left out of the tween.
//
// Overwrite: when a tween starts (its delay is over) it takes each of its properties over
// from every running tween of the same target; a tween left with no property dies without
// its onComplete. Tweens of different properties of one target run side by side.
//
// Once the engine has run as many tweens at once as a scene needs, starting more allocates
// nothing: finished records are kept and reused (with their property storage), property
// lists written at the call are a PropertyList, and callbacks are tween::Callback.
class Tweener {
  public:
    using Target = std::weak_ptr<core::PropertyTarget>;

    static Tweener& instance();

    // Tweens each property from its value when the tween starts to the given value.
    TweenHandle to(const Target& target, double duration, const Properties& endValues,
                   Options options = {});
    TweenHandle to(const Target& target, double duration, PropertyList endValues,
                   Options options = {});
    // Tweens each property from the given value to its value now; the given values are
    // written at once, before any delay.
    TweenHandle from(const Target& target, double duration, const Properties& startValues,
                     Options options = {});
    TweenHandle from(const Target& target, double duration, PropertyList startValues,
                     Options options = {});

    // One tween per target, each starting `stagger` seconds after the one before.
    // onCompleteAll runs once every one of them has completed.
    std::vector<TweenHandle> staggerTo(const std::vector<Target>& targets, double duration,
                                       const Properties& endValues, double stagger,
                                       Options options = {},
                                       std::function<void()> onCompleteAll = {});
    std::vector<TweenHandle> staggerFrom(const std::vector<Target>& targets, double duration,
                                         const Properties& startValues, double stagger,
                                         Options options = {},
                                         std::function<void()> onCompleteAll = {});

    // Runs fn after `seconds` on the engine (0: on the next step, never from inside this call).
    TweenHandle delayedCall(double seconds, Callback fn, CallKey key = {});
    // Kills every pending delayed call made with this key.
    void killDelayedCalls(const CallKey& key);
    // Kills every pending delayed call whose key has this owner, whatever its tag.
    void killDelayedCallsOf(const void* owner);

    // Kills every tween of the target (pointer identity), without their onComplete.
    void killTweensOf(const Target& target);
    void killTweensOf(const core::PropertyTarget* target);

    // Kills every tween and delayed call. With complete = true each of them is first brought
    // to its end, with its onComplete (delayed calls run). Only those that existed when
    // killAll was called are completed and killed; tweens and calls created by their callbacks
    // stay scheduled.
    void killAll(bool complete = false);

    // Freezes and resumes the engine's time: delays, tweens and delayed calls all wait.
    void pauseAll();
    void resumeAll();
    bool paused() const { return paused_; }
    // Tweens and delayed calls scheduled or running, not yet completed or killed.
    std::size_t pendingCount() const;

    // One engine step; FramePhase::Tween calls it every frame.
    void step();

  private:
    friend class TweenHandle;
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    detail::Tween& acquire();
    TweenHandle schedule(detail::Tween& tween);
    template <class Values>
    detail::Tween& makeTween(const Target& target, double duration, const Values& values,
                             Options options, bool isFrom);
    template <class Values>
    TweenHandle makeFrom(const Target& target, double duration, const Values& startValues,
                         Options options);
    double now() const;
    void advance(detail::Tween& tween);
    void start(detail::Tween& tween, core::PropertyTarget* target);
    void finish(detail::Tween& tween, core::PropertyTarget* target);
    void overwrite(const detail::Tween& tween);
    void kill(detail::Tween& tween);  // marks only; compact() removes
    void compact();

    std::vector<detail::Tween*> tweens_;  // scheduled, in the order they were made
    // Every record ever made, never freed (handles point into them); those not scheduled
    // wait in free_ for reuse.
    std::vector<std::unique_ptr<detail::Tween>> records_;
    std::vector<detail::Tween*> free_;
    std::int64_t engineFrames_ = 0;  // frames stepped while not paused
    std::int64_t lastClockFrame_ = 0;
    bool paused_ = false;
    int busy_ = 0;  // inside a step or killAll: removal of dead entries waits
};

// Tweens in sequence: each part starts when the one before it has ended (its delay counts
// as part of it). The whole timeline is scheduled at once and starts counting now.
//
//     tween::Timeline()
//         .to(star, 0.2, {{"scaleX", 1.2}})
//         .to(star, 0.2, {{"scaleX", 1.0}})
//         .call([] { ... });
class Timeline {
  public:
    Timeline& to(const Tweener::Target& target, double duration, const Properties& endValues,
                 Options options = {});
    Timeline& wait(double seconds);
    Timeline& call(Callback fn);

    // Seconds from the timeline's creation to the end of its last part.
    double duration() const { return cursor_; }
    bool active() const;
    void kill();

  private:
    double legs(const Options& options) const;
    double cursor_ = 0.0;
    std::vector<TweenHandle> parts_;
};

}  // namespace tween
