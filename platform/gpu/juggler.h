#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/event.h"

namespace gpu {

// Anything the frame clock advances: clips, particle systems.
class Animatable {
  public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

// The frame clock: advances animated objects and runs delayed calls. It holds objects
// weakly, so an object freed elsewhere simply drops out.
class Juggler {
  public:
    void add(const std::shared_ptr<Animatable>& object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;

    // Runs `fn` once `seconds` of this clock have passed. Returns an id for cancel().
    // With a key, removeDelayedCalls(key) cancels every call made with that key.
    int delayedCall(double seconds, std::function<void()> fn, core::ListenerKey key = {});
    void cancel(int id);
    void removeDelayedCalls(core::ListenerKey key);
    bool hasDelayedCall(int id) const;

    // Drops every object and delayed call at once.
    void purge();

    void advanceTime(double seconds);
    double elapsedTime() const { return elapsed_; }
    bool empty() const { return objects_.empty() && calls_.empty(); }

  private:
    struct Call {
        int id;
        double due;
        std::function<void()> fn;
        core::ListenerKey key;
    };
    std::vector<std::weak_ptr<Animatable>> objects_;
    std::vector<const Animatable*> keys_;  // parallel to objects_, for lookups by pointer
    std::vector<Call> calls_;
    double elapsed_ = 0;
    int nextId_ = 1;
};

}  // namespace gpu
