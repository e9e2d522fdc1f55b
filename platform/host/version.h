#pragma once
#include <string_view>

namespace host {

// The application descriptor's version number, from the build.
inline constexpr std::string_view kVersion = VARDEL2_VERSION;

}  // namespace host
