#pragma once
#include <cstdint>

// A number stored into a 32-bit whole-number variable: the fraction cut toward zero; values
// beyond the range (and NaN) give 0 rather than undefined behaviour.
inline std::int32_t wholeNumber(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(value);
}
