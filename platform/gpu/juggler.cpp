#include "platform/gpu/juggler.h"

#include <algorithm>

namespace gpu {
namespace {
// Delays are sums of frame steps: allow for the rounding of 1/60.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void Juggler::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get())) return;
    objects_.push_back(object);
    keys_.push_back(object.get());
}

void Juggler::remove(const Animatable* object) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == object) {
            // Leave a hole while advancing; compacted after the pass.
            objects_[i].reset();
            keys_[i] = nullptr;
        }
    }
}

bool Juggler::contains(const Animatable* object) const {
    if (object == nullptr) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == object && !objects_[i].expired()) return true;
    }
    return false;
}

int Juggler::delayedCall(double seconds, std::function<void()> fn, core::ListenerKey key) {
    int id = nextId_++;
    calls_.push_back({id, elapsed_ + std::max(0.0, seconds), std::move(fn), key});
    return id;
}

void Juggler::cancel(int id) {
    std::erase_if(calls_, [&](const Call& c) { return c.id == id; });
}

void Juggler::removeDelayedCalls(core::ListenerKey key) {
    std::erase_if(calls_, [&](const Call& c) { return c.key == key; });
}

bool Juggler::hasDelayedCall(int id) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == id; });
}

void Juggler::purge() {
    objects_.clear();
    keys_.clear();
    calls_.clear();
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    // Objects added during this pass start on the next one.
    std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        if (auto object = objects_[i].lock()) object->advanceTime(seconds);
    }
    for (std::size_t i = 0; i < objects_.size();) {
        if (objects_[i].expired()) {
            objects_.erase(objects_.begin() + static_cast<long>(i));
            keys_.erase(keys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Due calls in order of due time, then of creation; each is removed before it runs,
    // and a call made by one of them waits for a later pass.
    int lastId = nextId_;
    for (;;) {
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->id >= lastId || it->due > elapsed_ + kTimeSlack) continue;
            if (best == calls_.end() || it->due < best->due ||
                (it->due == best->due && it->id < best->id)) {
                best = it;
            }
        }
        if (best == calls_.end()) break;
        auto fn = std::move(best->fn);
        calls_.erase(best);
        if (fn) fn();
    }
}

}  // namespace gpu
