#pragma once
#include <string>
#include <string_view>

// How the high-score board writes names.
namespace board {

// The first character in upper case and every other in lower case ("sVEN" → "Sven").
std::string capitalizedName(std::string_view name);
// A name as the table shows it: all upper case.
std::string shownName(std::string_view name);

}  // namespace board
