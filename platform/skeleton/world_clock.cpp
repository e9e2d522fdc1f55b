/*
 * Keeps a list of armatures and steps a copy of it, so handlers called during a step may change
 * the list itself.
 */
#include "platform/skeleton/world_clock.h"

#include <algorithm>

namespace skeleton {

void WorldClock::add(const ArmaturePtr& armature) {
    if (armature && !contains(armature.get())) armatures_.push_back(armature);
}

void WorldClock::remove(const Armature* armature) {
    std::erase_if(armatures_, [armature](const ArmaturePtr& a) { return a.get() == armature; });
}

bool WorldClock::contains(const Armature* armature) const {
    return std::any_of(armatures_.begin(), armatures_.end(),
                       [armature](const ArmaturePtr& a) { return a.get() == armature; });
}

void WorldClock::clear() {
    armatures_.clear();
}

void WorldClock::setTimeScale(double scale) {
    // NaN fails the comparison and gives 0; 5000 becomes 1000.
    timeScale_ = scale > 0 ? std::min(scale, 1000.0) : 0;
}

void WorldClock::advanceTime(double seconds) {
    const double dt = seconds > 0 ? seconds * timeScale_ : 0;  // NaN counts as 0 too
    std::vector<ArmaturePtr> nested;
    std::vector<ArmaturePtr>& now = inStep_ ? nested : stepping_;
    now.assign(armatures_.begin(), armatures_.end());
    const bool outermost = !inStep_;
    inStep_ = true;
    for (const auto& armature : now) {
        // An earlier armature's handler may have disposed or removed this one since the copy was
        // made.
        if (armature->isDisposed() || !contains(armature.get())) continue;
        armature->advanceTime(dt);
    }
    now.clear();  // lets go of the armatures, keeps the room
    // A nested step leaves the flag set, since the outer one is still walking stepping_ and
    // another nested step must not refill it.
    if (outermost) inStep_ = false;
    std::erase_if(armatures_, [](const ArmaturePtr& a) { return a->isDisposed(); });
}

}  // namespace skeleton
