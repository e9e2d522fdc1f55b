#include "platform/tween/tweener.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"

namespace tween {

namespace detail {

struct Track {
    std::string name;
    double from = 0.0;
    double to = 0.0;
    bool alive = true;
};

// One tween or delayed call. Records are reused: release() brings one back to a fresh
// record's state but keeps its track storage (and the names' buffers), and counts a new
// generation so that handles to the tween it held expire.
struct Tween {
    // Room for this many properties in a new record, so that records taken in any order by
    // tweens of up to this many properties never grow.
    static constexpr std::size_t kTracksReserved = 4;

    Tween() { trackStore.reserve(kTracksReserved); }

    std::uint64_t generation = 0;
    bool hasTarget = false;
    std::weak_ptr<core::PropertyTarget> target;
    double duration = 0.0;
    double startTime = 0.0;  // engine seconds at which the delay is over
    Ease ease;
    int repeat = 0;
    bool yoyo = false;
    bool isFrom = false;
    bool started = false;
    bool dead = false;
    CallKey key;
    Callback onStart;
    Callback onUpdate;
    Callback onComplete;

    std::span<Track> tracks() { return {trackStore.data(), trackCount}; }
    std::span<const Track> tracks() const { return {trackStore.data(), trackCount}; }
    void addTrack(std::string_view name, double value) {
        if (trackCount == trackStore.size()) trackStore.emplace_back();
        Track& track = trackStore[trackCount++];
        track.name.assign(name.data(), name.size());
        track.from = value;
        track.to = value;
        track.alive = true;
    }
    bool anyAlive() const {
        for (const Track& t : tracks()) {
            if (t.alive) return true;
        }
        return false;
    }

    // What the callbacks hold is destroyed here, and may call back into the engine.
    void release() {
        ++generation;
        dead = true;
        hasTarget = false;
        target.reset();
        duration = 0.0;
        startTime = 0.0;
        ease = Ease();
        repeat = 0;
        yoyo = false;
        isFrom = false;
        started = false;
        key.owner = nullptr;
        key.tag.clear();
        trackCount = 0;
        onStart.reset();
        onUpdate.reset();
        onComplete.reset();
    }

  private:
    std::vector<Track> trackStore;  // grows only; the first trackCount are this tween's
    std::size_t trackCount = 0;
};

}  // namespace detail

namespace {

// Engine times are sums of whole frames; this absorbs their rounding.
constexpr double kEpsilon = 1e-9;

bool sameTarget(const std::weak_ptr<core::PropertyTarget>& a,
                const std::weak_ptr<core::PropertyTarget>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

void run(const Callback& fn) {
    if (fn) fn();
}

// The property is left out of the tween; the tween itself carries on.
void warnMissingProperty(const core::PropertyTarget& target, const std::string& property) {
    core::Log::warnOnce("tween: " + target.describeTarget() + " has no property \"" + property +
                        "\"; it is left out of the tween");
}

}  // namespace

detail::Tween* TweenHandle::live() const {
    if (tween_ == nullptr || tween_->generation != generation_ || tween_->dead) return nullptr;
    return tween_;
}

bool TweenHandle::active() const {
    return live() != nullptr;
}

void TweenHandle::kill() {
    if (detail::Tween* t = live()) {
        Tweener::instance().kill(*t);
        Tweener::instance().compact();
    }
}

Tweener& Tweener::instance() {
    // Never destroyed: callbacks still scheduled at exit may hold objects whose destructors
    // need other singletons, which static destruction may already have ended.
    static Tweener* tweener = [] {
        auto* t = new Tweener;
        // A restart in the same process starts with no tween, no call and no pause.
        core::ResetRegistry::add("tween engine", [t] {
            t->killAll(false);
            t->resumeAll();
            t->lastClockFrame_ = 0;
        });
        return t;
    }();
    return *tweener;
}

Tweener::Tweener() : lastClockFrame_(core::VirtualClock::instance().frames()) {
    core::FrameLoop::instance().addPermanent(core::FramePhase::Tween, [this] { step(); });
}

double Tweener::now() const {
    return static_cast<double>(engineFrames_) * core::VirtualClock::kFrameSeconds;
}

Tweener::~Tweener() = default;

detail::Tween& Tweener::acquire() {
    if (free_.empty()) {
        records_.push_back(std::make_unique<detail::Tween>());
        return *records_.back();
    }
    detail::Tween* t = free_.back();
    free_.pop_back();
    t->dead = false;
    return *t;
}

TweenHandle Tweener::schedule(detail::Tween& tween) {
    tweens_.push_back(&tween);
    return TweenHandle(&tween, tween.generation);
}

template <class Values>
detail::Tween& Tweener::makeTween(const Target& target, double duration, const Values& values,
                                  Options options, bool isFrom) {
    detail::Tween& t = acquire();
    t.hasTarget = true;
    t.target = target;
    t.duration = std::max(0.0, duration);
    t.startTime = now() + std::max(0.0, options.delay);
    t.ease = std::move(options.ease);
    t.repeat = options.repeat < 0 ? -1 : options.repeat;
    t.yoyo = options.yoyo;
    t.isFrom = isFrom;
    t.onStart = std::move(options.onStart);
    t.onUpdate = std::move(options.onUpdate);
    t.onComplete = std::move(options.onComplete);
    for (const auto& [name, value] : values) t.addTrack(name, value);
    return t;
}

TweenHandle Tweener::to(const Target& target, double duration, const Properties& endValues,
                        Options options) {
    return schedule(makeTween(target, duration, endValues, std::move(options), false));
}

TweenHandle Tweener::to(const Target& target, double duration, PropertyList endValues,
                        Options options) {
    return schedule(makeTween(target, duration, endValues, std::move(options), false));
}

template <class Values>
TweenHandle Tweener::makeFrom(const Target& target, double duration, const Values& startValues,
                              Options options) {
    detail::Tween& t = makeTween(target, duration, startValues, std::move(options), true);
    if (auto object = target.lock()) {
        // The end values are the values now; the start values show at once.
        for (detail::Track& track : t.tracks()) {
            double current = 0.0;
            if (!object->getProperty(track.name, current)) {
                warnMissingProperty(*object, track.name);
                track.alive = false;
                continue;
            }
            track.to = current;
            object->setProperty(track.name, track.from);
        }
    }
    return schedule(t);
}

TweenHandle Tweener::from(const Target& target, double duration, const Properties& startValues,
                          Options options) {
    return makeFrom(target, duration, startValues, std::move(options));
}

TweenHandle Tweener::from(const Target& target, double duration, PropertyList startValues,
                          Options options) {
    return makeFrom(target, duration, startValues, std::move(options));
}

namespace {

Callback countDown(const std::shared_ptr<int>& remaining, Callback own,
                   const std::shared_ptr<std::function<void()>>& all) {
    return [remaining, own = std::move(own), all] {
        run(own);
        if (--*remaining == 0 && *all) (*all)();
    };
}

// One tween per target, started by `start`, each `stagger` seconds after the one before;
// every tween keeps its own completion and the last to complete also runs `onCompleteAll`.
template <class Start>
std::vector<TweenHandle> staggered(const std::vector<Tweener::Target>& targets, double stagger,
                                   const Options& options, std::function<void()> onCompleteAll,
                                   Start start) {
    std::vector<TweenHandle> handles;
    auto remaining = std::make_shared<int>(static_cast<int>(targets.size()));
    auto all = std::make_shared<std::function<void()>>(std::move(onCompleteAll));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Options o = options;
        o.delay = options.delay + stagger * static_cast<double>(i);
        o.onComplete = countDown(remaining, options.onComplete, all);
        handles.push_back(start(targets[i], std::move(o)));
    }
    return handles;
}

}  // namespace

std::vector<TweenHandle> Tweener::staggerTo(const std::vector<Target>& targets, double duration,
                                            const Properties& endValues, double stagger,
                                            Options options, std::function<void()> onCompleteAll) {
    return staggered(targets, stagger, options, std::move(onCompleteAll),
                     [&](const Target& target, Options o) {
                         return to(target, duration, endValues, std::move(o));
                     });
}

std::vector<TweenHandle> Tweener::staggerFrom(const std::vector<Target>& targets, double duration,
                                              const Properties& startValues, double stagger,
                                              Options options,
                                              std::function<void()> onCompleteAll) {
    return staggered(targets, stagger, options, std::move(onCompleteAll),
                     [&](const Target& target, Options o) {
                         return from(target, duration, startValues, std::move(o));
                     });
}

TweenHandle Tweener::delayedCall(double seconds, Callback fn, CallKey key) {
    detail::Tween& t = acquire();
    t.startTime = now() + std::max(0.0, seconds);
    t.key = std::move(key);
    t.onComplete = std::move(fn);
    return schedule(t);
}

void Tweener::killDelayedCalls(const CallKey& key) {
    for (auto& t : tweens_) {
        if (!t->hasTarget && !t->key.empty() && t->key == key) kill(*t);
    }
    compact();
}

std::size_t Tweener::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void Tweener::killDelayedCallsOf(const void* owner) {
    if (owner == nullptr) return;
    for (auto& t : tweens_) {
        if (!t->hasTarget && t->key.owner == owner) kill(*t);
    }
    compact();
}

void Tweener::killTweensOf(const Target& target) {
    for (auto& t : tweens_) {
        if (t->hasTarget && sameTarget(t->target, target)) kill(*t);
    }
    compact();
}

void Tweener::killTweensOf(const core::PropertyTarget* target) {
    if (target == nullptr) return;
    for (auto& t : tweens_) {
        if (!t->hasTarget) continue;
        auto object = t->target.lock();
        if (object.get() == target) kill(*t);
    }
    compact();
}

void Tweener::killAll(bool complete) {
    ++busy_;
    // Only those scheduled now: while busy_ holds, tweens_ only grows at its end.
    const std::size_t count = tweens_.size();
    if (complete) {
        for (std::size_t i = 0; i < count; ++i) {
            detail::Tween& t = *tweens_[i];
            if (t.dead) continue;
            auto object = t.target.lock();
            if (t.hasTarget && !object) {
                t.dead = true;
                continue;
            }
            if (!t.started) start(t, object.get());
            if (!t.dead) finish(t, object.get());
        }
    }
    for (std::size_t i = 0; i < count; ++i) kill(*tweens_[i]);
    --busy_;
    compact();
}

void Tweener::pauseAll() {
    paused_ = true;
}
void Tweener::resumeAll() {
    paused_ = false;
}

void Tweener::kill(detail::Tween& tween) {
    tween.dead = true;
}

void Tweener::compact() {
    if (busy_ > 0) return;
    // The live ones keep their order at the front; the dead gather behind them.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i]->dead) std::swap(tweens_[kept++], tweens_[i]);
    }
    const std::size_t dead = tweens_.size() - kept;
    if (dead == 0) return;
    // Releasing ends the callbacks' captures, whose destructors may schedule or kill tweens:
    // those wait at the end of tweens_ (busy_ keeps this pass the only one).
    ++busy_;
    for (std::size_t i = kept; i < kept + dead; ++i) tweens_[i]->release();
    --busy_;
    for (std::size_t i = kept; i < kept + dead; ++i) free_.push_back(tweens_[i]);
    const auto first = tweens_.begin() + static_cast<std::ptrdiff_t>(kept);
    tweens_.erase(first, first + static_cast<std::ptrdiff_t>(dead));
}

void Tweener::step() {
    std::int64_t clockFrame = core::VirtualClock::instance().frames();
    std::int64_t frames = std::max<std::int64_t>(0, clockFrame - lastClockFrame_);
    lastClockFrame_ = clockFrame;
    if (paused_ || frames == 0) return;
    engineFrames_ += frames;

    ++busy_;
    // Only what existed before this step; tweens made by callbacks step from the next one.
    const std::size_t count = tweens_.size();
    // Tweens whose delay ends now start first: they read their start values as the last frame
    // left them and take their properties over before an older tween writes them again.
    for (std::size_t i = 0; i < count; ++i) {
        detail::Tween* t = tweens_[i];
        if (t->dead || t->started || now() - t->startTime < -kEpsilon) continue;
        auto object = t->target.lock();
        if (t->hasTarget && !object) {
            t->dead = true;
            continue;
        }
        start(*t, object.get());
    }
    for (std::size_t i = 0; i < count; ++i) {
        detail::Tween* t = tweens_[i];
        if (!t->dead) advance(*t);
    }
    --busy_;
    compact();
}

void Tweener::start(detail::Tween& tween, core::PropertyTarget* target) {
    tween.started = true;
    if (target != nullptr && !tween.isFrom) {
        for (detail::Track& track : tween.tracks()) {
            double current = 0.0;
            if (!target->getProperty(track.name, current)) {
                warnMissingProperty(*target, track.name);
                track.alive = false;
                continue;
            }
            track.from = current;
        }
    }
    if (tween.hasTarget) overwrite(tween);
    run(tween.onStart);
}

void Tweener::overwrite(const detail::Tween& tween) {
    for (auto& other : tweens_) {
        if (other == &tween || other->dead || !other->started || !other->hasTarget) continue;
        if (!sameTarget(other->target, tween.target)) continue;
        bool touched = false;
        for (detail::Track& theirs : other->tracks()) {
            if (!theirs.alive) continue;
            for (const detail::Track& mine : tween.tracks()) {
                if (mine.alive && mine.name == theirs.name) {
                    theirs.alive = false;
                    touched = true;
                }
            }
        }
        if (touched && !other->anyAlive()) other->dead = true;
    }
}

void Tweener::finish(detail::Tween& tween, core::PropertyTarget* target) {
    // The last leg ends on the end values, or on the start values when it plays backwards.
    bool backwards = tween.yoyo && tween.repeat > 0 && tween.repeat % 2 == 1;
    if (target != nullptr) {
        for (const detail::Track& track : tween.tracks()) {
            if (track.alive) target->setProperty(track.name, backwards ? track.from : track.to);
        }
        run(tween.onUpdate);
    }
    if (tween.dead) return;
    tween.dead = true;
    run(tween.onComplete);
}

void Tweener::advance(detail::Tween& tween) {
    std::shared_ptr<core::PropertyTarget> object;
    if (tween.hasTarget) {
        object = tween.target.lock();
        if (!object) {
            tween.dead = true;
            return;
        }
    }
    double local = now() - tween.startTime;
    if (local < -kEpsilon) return;
    if (!tween.started) {
        start(tween, object.get());
        if (tween.dead) return;
    }

    bool endless = tween.repeat < 0 && tween.duration > 0.0;
    double total = tween.duration * static_cast<double>(tween.repeat + 1);
    if (!endless && local >= total - kEpsilon) {
        finish(tween, object.get());
        return;
    }
    double leg = std::floor((local + kEpsilon) / tween.duration);
    double p = std::clamp((local - leg * tween.duration) / tween.duration, 0.0, 1.0);
    bool backwards = tween.yoyo && static_cast<std::int64_t>(leg) % 2 == 1;
    double e = tween.ease(backwards ? 1.0 - p : p);
    for (const detail::Track& track : tween.tracks()) {
        if (track.alive) object->setProperty(track.name, track.from + (track.to - track.from) * e);
    }
    run(tween.onUpdate);
}

bool Timeline::active() const {
    for (const TweenHandle& h : parts_) {
        if (h.active()) return true;
    }
    return false;
}

void Timeline::kill() {
    for (TweenHandle& h : parts_) h.kill();
}

double Timeline::legs(const Options& options) const {
    return static_cast<double>(std::max(0, options.repeat) + 1);
}

Timeline& Timeline::to(const Tweener::Target& target, double duration, const Properties& endValues,
                       Options options) {
    double length = std::max(0.0, options.delay) + std::max(0.0, duration) * legs(options);
    options.delay = cursor_ + std::max(0.0, options.delay);
    parts_.push_back(Tweener::instance().to(target, duration, endValues, std::move(options)));
    cursor_ += length;
    return *this;
}

Timeline& Timeline::wait(double seconds) {
    cursor_ += std::max(0.0, seconds);
    return *this;
}

Timeline& Timeline::call(Callback fn) {
    parts_.push_back(Tweener::instance().delayedCall(cursor_, std::move(fn)));
    return *this;
}

}  // namespace tween
