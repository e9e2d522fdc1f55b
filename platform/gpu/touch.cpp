/*
 * Answers where a touch is and which objects it concerns. Positions are kept in stage units and
 * converted on request, and the event's queries filter its touches by phase and then through
 * isTouching.
 */
#include "platform/gpu/touch.h"

#include "platform/gpu/container.h"

namespace gpu {

Point Touch::getLocation(const DisplayObject* space) const {
    if (space == nullptr) return {globalX, globalY};
    return space->globalToLocal({globalX, globalY});
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    if (space == nullptr) return {previousGlobalX, previousGlobalY};
    return space->globalToLocal({previousGlobalX, previousGlobalY});
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The lock keeps the target alive during the climb through its parents; a touch whose target
    // is gone matches no object.
    auto t = target.lock();
    if (!t || object == nullptr) return false;
    for (const DisplayObject* o = t.get(); o != nullptr; o = o->parent()) {
        if (o == object) return true;
    }
    return false;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* object,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : touches_) {
        if (phase && t.phase != *phase) continue;
        // The pointers refer to the event's own list, so they must not outlive the event.
        if (t.isTouching(object)) out.push_back(&t);
    }
    return out;
}

const Touch* TouchEvent::getTouch(const DisplayObject* object,
                                  std::optional<TouchPhase> phase) const {
    for (const Touch& t : touches_) {
        if (phase && t.phase != *phase) continue;
        if (t.isTouching(object)) return &t;
    }
    return nullptr;
}

}  // namespace gpu
