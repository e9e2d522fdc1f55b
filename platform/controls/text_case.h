#pragma once
#include <string>
#include <string_view>

// Case mapping of UTF-8 text by the Unicode rules (locale-dependent where Unicode says so,
// as for the Turkish dotted I). Broken bytes are dropped.
namespace controls {

std::string toUpperCase(std::string_view utf8);
std::string toLowerCase(std::string_view utf8);

}  // namespace controls
