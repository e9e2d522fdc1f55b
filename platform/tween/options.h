#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/ease.h"

namespace tween {

// The end values of a `to` tween, or the start values of a `from` tween, by property name.
using Properties = std::vector<std::pair<std::string, double>>;

struct Options {
    double delay = 0.0;  // seconds before the tween starts (and reads its start values)
    Ease ease{};         // default: quadratic ease-out
    int repeat = 0;      // legs after the first; -1 repeats without end
    bool yoyo = false;   // odd legs play the same eased curve backwards
    std::function<void()> onStart{};     // when the delay is over, before the first step
    std::function<void()> onUpdate{};    // after every step's values are written
    std::function<void()> onComplete{};  // after the last leg; never for a killed tween
};

// Identifies the delayed calls to one function, since C++ functions cannot be compared:
// an owner (usually `this`) and a tag naming the function.
struct CallKey {
    const void* owner = nullptr;
    std::string tag{};

    bool empty() const { return owner == nullptr && tag.empty(); }
    bool operator==(const CallKey&) const = default;
};

}  // namespace tween
