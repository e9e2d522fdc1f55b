#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tween/callback.h"
#include "platform/tween/ease.h"

namespace tween {

// The end values of a `to` tween, or the start values of a `from` tween, by property name.
using Properties = std::vector<std::pair<std::string, double>>;
// The same written out at the call, `{{"y", 300}, {"alpha", 0}}`: nothing is built on the heap
// for it (the engine copies the names into storage that it keeps from tween to tween).
using PropertyList = std::initializer_list<std::pair<std::string_view, double>>;

struct Options {
    double delay = 0.0;     // seconds before the tween starts (and reads its start values)
    Ease ease{};            // default: quadratic ease-out
    int repeat = 0;         // legs after the first; -1 repeats without end
    bool yoyo = false;      // odd legs play the same eased curve backwards
    Callback onStart{};     // when the delay is over, before the first step
    Callback onUpdate{};    // after every step's values are written
    Callback onComplete{};  // after the last leg; never for a killed tween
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
