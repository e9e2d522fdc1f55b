#pragma once
#include <filesystem>

namespace testsupport {

// The generated stand-in asset pack the tests run on: $VARDEL2_BUILD_DIR/pack (ctest sets
// VARDEL2_BUILD_DIR), else the pack the build was pointed at (VARDEL2_EXTERNAL_PACK), else
// this build's own pack folder; the first that exists. Empty when there is none.
std::filesystem::path defaultPackDir();

}  // namespace testsupport
