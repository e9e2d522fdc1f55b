#pragma once
#include <memory>
#include <vector>

#include "platform/skeleton/armature.h"

namespace skeleton {

// Advances the armatures added to it, in the order added, by the time its owner gives.
// It is not on the frame clock: each game advances its own clock from its per-frame step.
// It holds its armatures until they are removed or disposed; an armature added or removed
// during an advance (from a frame event handler) takes part from the next advance on.
class WorldClock {
  public:
    void add(const ArmaturePtr& armature);  // once; adding again changes nothing
    void remove(const Armature* armature);
    bool contains(const Armature* armature) const;
    void clear();
    std::size_t size() const { return armatures_.size(); }

    // Negative or NaN seconds count as 0.
    void advanceTime(double seconds);
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);

  private:
    std::vector<ArmaturePtr> armatures_;
    // The armatures a step goes through, kept so that a step allocates nothing; a step
    // started from inside a step (an armature's event handler) takes a list of its own.
    std::vector<ArmaturePtr> stepping_;
    bool inStep_ = false;
    double timeScale_ = 1;
};

}  // namespace skeleton
