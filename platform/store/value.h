#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace store {

// A stored value: absent, a number (64-bit real), a whole number, a text or a Boolean.
using Value = std::variant<std::monostate, double, std::int64_t, std::string, bool>;

inline bool isAbsent(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

}  // namespace store
