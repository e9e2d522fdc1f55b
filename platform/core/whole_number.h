#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

namespace core {

// The whole number a real stands for, its fraction cut toward zero, or `fallback` when the
// real is NaN, infinite or outside Int's range (where a plain cast is undefined behaviour).
template <class Int>
Int truncatedOr(double value, Int fallback) {
    static_assert(std::is_integral_v<Int>);
    // Both bounds are powers of two, so they are exact as doubles.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kPastHighest =
        2.0 * static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1);
    const double cut = std::trunc(value);
    if (!(cut >= kLowest && cut < kPastHighest)) return fallback;
    return static_cast<Int>(cut);
}

// The same, rounded to the nearest whole number (halves away from zero).
template <class Int>
Int roundedOr(double value, Int fallback) {
    return truncatedOr<Int>(std::round(value), fallback);
}

// The whole number a real stands for, its fraction cut toward zero and held within Int's
// range (an infinity gives the nearer end); `ifNaN` for NaN. For pixel bounds that are then
// clipped to a picture, where a far-off value must still compare the right way.
template <class Int>
Int saturated(double value, Int ifNaN) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value)) return ifNaN;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kPastHighest =
        2.0 * static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1);
    const double cut = std::trunc(value);
    if (cut < kLowest) return std::numeric_limits<Int>::min();
    if (cut >= kPastHighest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(cut);
}

}  // namespace core
