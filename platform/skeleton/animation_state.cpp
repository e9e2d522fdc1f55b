/*
 * Keeps a list of playing layers, the newest last, and moves their times and fade weights on
 * together. gotoAndPlay appends a layer and turns the older ones toward weight 0; advance then
 * steps every layer, collects the frame events of the last one and drops the layers that have
 * finished fading out. The pose code reads the layers between those calls, taking each weight and
 * passTime. Layers point into the armature data, so that data has to outlive them.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace skeleton {
namespace {

// One advance never moves more than this: a figure left for days still ends its animation,
// and the times stay exact.
constexpr double kLongestStep = 1e6;
// Cross-fades started on top of unfinished ones pile up; past this many the oldest goes.
constexpr std::size_t kMostLayers = 8;

double sane(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    return std::min(seconds, kLongestStep);
}

}  // namespace

double AnimationState::Layer::passTime() const {
    const double d = animation->duration;
    if (d <= 0) return 0;
    // A finished animation stays on its last frame. With a duration of 1 played twice, time stops
    // at 2, and fmod(2, 1) would give 0 and snap the figure back to the first frame.
    if (complete()) return d;
    return std::fmod(time, d);
}

bool AnimationState::Layer::complete() const {
    if (animation->playTimes == kLoopForever) return false;
    // An animation without length that does not loop is complete at once, since 0 >= 0.
    return time >= animation->playTimes * animation->duration;
}

bool AnimationState::gotoAndPlay(std::string_view name, double fadeInSeconds) {
    const AnimationData* animation = data_ ? data_->animation(name) : nullptr;
    if (!animation) {
        // emplace reports whether the name is new to the set, so a caller asking each frame for a
        // missing animation logs one line.
        if (missing_.emplace(name).second)
            core::Log::error("skeleton: armature '" + (data_ ? data_->name : std::string()) +
                             "' has no animation '" + std::string(name) + "'");
        return false;
    }
    double fade = fadeInSeconds;
    if (std::isnan(fade)) fade = kNoFade;
    // data_ cannot be null here, because the animation was found through it. A negative fade time
    // on the animation means the armature's value applies.
    if (fade < 0) fade = animation->fadeTime >= 0 ? animation->fadeTime : data_->fadeTime;
    Layer layer;
    layer.animation = animation;
    // With nothing playing there is nothing to fade from, so the new layer keeps its default
    // weight of 1.
    if (fade <= 0 || layers_.empty()) {
        layers_.clear();
    } else {
        for (Layer& old : layers_) {
            // Each older layer fades from where it stands now, even in the middle of another fade.
            // With A at 0.4 and B at 0.6 when C starts, A goes 0.4 to 0, B 0.6 to 0 and C 0 to 1,
            // so the sum stays 1.
            old.fadeFrom = old.weight;
            old.fadeTo = 0;
            old.fadeDuration = fade;
            old.fadeElapsed = 0;
        }
        // Dropping a layer takes its weight out of the sum; the armature divides by the total
        // weight, so the remaining offsets do not shrink.
        if (layers_.size() >= kMostLayers) layers_.erase(layers_.begin());
        layer.weight = 0;
        layer.fadeFrom = 0;
        layer.fadeTo = 1;
        layer.fadeDuration = fade;
    }
    layers_.push_back(layer);
    // The temporary string is built before the assignment, so `name` may be a view of lastName_
    // itself.
    lastName_ = std::string(name);
    // Called last, so the listener finds the new layer and name already in place.
    if (started_) started_();
    return true;
}

bool AnimationState::isComplete() const {
    return layers_.empty() || layers_.back().complete();
}

bool AnimationState::hasAnimation(std::string_view name) const {
    return data_ && data_->animation(name) != nullptr;
}

std::vector<std::string> AnimationState::animationNames() const {
    std::vector<std::string> out;
    if (data_)
        for (const auto& a : data_->animations) out.push_back(a.name);
    return out;
}

void AnimationState::setTimeScale(double scale) {
    timeScale_ = scale > 0 ? std::min(scale, 1000.0) : 0;
}

double AnimationState::weightOf(std::string_view name) const {
    // Restarting an animation with a fade leaves two layers of the same name; searching from the
    // back finds the newer one.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (it->animation->name == name) return it->weight;
    return 0;
}

double AnimationState::currentTime() const {
    return layers_.empty() ? 0 : layers_.back().passTime();
}

void AnimationState::advance(double seconds, std::vector<DueEvent>& due) {
    // The inner call bounds the raw seconds, so an infinite step times a scale of 0 gives 0 and
    // not NaN. The outer one bounds the scaled step again. Fades use this dt too, so a scale of 0
    // holds them as well.
    const double dt = sane(sane(seconds) * timeScale_);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        const AnimationData& a = *layer.animation;
        const double d = a.duration;
        const bool looping = a.playTimes == kLoopForever;
        double start = layer.time;
        double end = start + dt;
        if (!looping) end = std::min(end, a.playTimes * d);
        bool fromZero = !layer.started;  // an event at the very start comes due too

        if (i + 1 == layers_.size() && !a.events.empty()) {
            // An animation without length has no passes to walk, so its events come once, on the
            // first advance.
            if (d <= 0) {
                if (fromZero)
                    for (const auto& e : a.events) due.push_back({e.label, a.name});
            } else {
                if (end - start > d) {
                    // A step longer than one pass sends each event once, in the order of
                    // the pass that ends the step: first those still due from the pass
                    // before, then those of the pass under way.
                    const bool ended = !looping && end >= a.playTimes * d;
                    // When the last pass ends in this step, fmod could give 0 and the events of
                    // that pass would be lost; the full duration stands in for it.
                    const double into = ended ? d : std::fmod(end, d);
                    for (const auto& e : a.events)
                        if (e.time > into) due.push_back({e.label, a.name});
                    for (const auto& e : a.events)
                        if (e.time <= into) due.push_back({e.label, a.name});
                } else {
                    auto firstPass = static_cast<long long>(std::floor(start / d));
                    auto lastPass = static_cast<long long>(std::floor(end / d));
                    // An end exactly on the last boundary would count one pass too many: two
                    // passes of length 1 ending at 2 give floor 2, and an event at time 0 would
                    // come again. The cap makes it pass 1.
                    if (!looping) lastPass = std::min<long long>(lastPass, a.playTimes - 1);
                    for (long long pass = firstPass; pass <= lastPass; ++pass) {
                        for (const auto& e : a.events) {
                            double at = static_cast<double>(pass) * d + e.time;
                            // The span leaves out its start and includes its end, so an event on
                            // the border of two steps is sent once. With a duration of 1 and a
                            // step from 0.75 to 1.25, an event at 0.1 is due in pass 1, at 1.1.
                            if ((at > start || (fromZero && at >= start)) && at <= end)
                                due.push_back({e.label, a.name});
                        }
                    }
                }
            }
        }
        // Wrapping keeps a looping time below one duration, so it does not lose precision as it
        // plays on.
        layer.time = looping && d > 0 ? std::fmod(end, d) : end;
        if (looping && d <= 0) layer.time = 0;
        layer.started = true;
        if (layer.fadeDuration > 0 && layer.fadeElapsed < layer.fadeDuration) {
            // Capping the elapsed time makes the fade land exactly on fadeTo. Going from 0.6 to 0
            // over 0.5 seconds, the weight after 0.25 seconds is 0.3.
            layer.fadeElapsed = std::min(layer.fadeElapsed + dt, layer.fadeDuration);
            layer.weight = layer.fadeFrom + (layer.fadeTo - layer.fadeFrom) *
                                                (layer.fadeElapsed / layer.fadeDuration);
        }
    }
    // Faded-out animations stop; the current one always stays.
    if (layers_.size() > 1) {
        layers_.erase(std::remove_if(layers_.begin(), layers_.end() - 1,
                                     [](const Layer& l) {
                                         return l.fadeTo == 0 && l.fadeElapsed >= l.fadeDuration;
                                     }),
                      layers_.end() - 1);
    }
}

// lastName_ and the names already logged stay, and the start listener is not called.
void AnimationState::clear() {
    layers_.clear();
}

}  // namespace skeleton
