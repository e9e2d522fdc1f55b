#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/gpu/display_object.h"

namespace gpu {

using core::TouchPhase;

// One finger (or the mouse) in stage units. A touch belongs to the object it began on
// until it ends, wherever it moves.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    double timestamp = 0;  // seconds on the virtual clock
    std::weak_ptr<DisplayObject> target;

    // The position in `space`'s coordinates (null: stage coordinates).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // True when the touch's target is `object` or lies below it.
    bool isTouching(const DisplayObject* object) const;
};

// The bubbling "touch" event: every current touch, the ones that did not change this time
// with the phase Stationary.
class TouchEvent : public core::Event {
  public:
    explicit TouchEvent(std::vector<Touch> touches)
        : core::Event(events::kTouch, true), touches_(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return touches_; }
    // The touches whose target is `object` or below it, optionally of one phase.
    std::vector<const Touch*> getTouches(const DisplayObject* object,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    const Touch* getTouch(const DisplayObject* object,
                          std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* object) const { return getTouch(object) != nullptr; }

  private:
    std::vector<Touch> touches_;
};

}  // namespace gpu
