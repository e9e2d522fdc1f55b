#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace store {
class Store;
}

// Reads of saved values whatever kind they were stored as, converted the way the
// application's original runtime converted them, so that a store written with other kinds
// is read, not replaced: a number written as text is that number, and a number where a
// text is expected is its decimal text ("3", "0.5", "1e+21"). A Boolean is 1 or 0, "true" or
// "false". NaN and the infinities read as missing, as does text that is not a number.
namespace stored {

std::optional<double> number(const store::Store& saved, std::string_view key);
std::optional<std::string> text(const store::Store& saved, std::string_view key);
// True when the key holds the number 0 or false (values that count as unset).
bool isZeroOrFalse(const store::Store& saved, std::string_view key);

}  // namespace stored
