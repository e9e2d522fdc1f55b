/*
 * Picks the tests' asset pack folder by trying up to three candidates in order of preference.
 */
#include "tests/support/pack_dir.h"

#include <cstdlib>
#include <system_error>

namespace testsupport {

std::filesystem::path defaultPackDir() {
    std::filesystem::path candidates[3];
    if (const char* build = std::getenv("VARDEL2_BUILD_DIR"); build != nullptr && *build != '\0') {
        candidates[0] = std::filesystem::path(build) / "pack";
    }
    candidates[1] = VARDEL2_EXTERNAL_PACK_DIR;
    candidates[2] = VARDEL2_BUILD_PACK_DIR;
    for (const auto& dir : candidates) {
        // With an error code, a path that cannot be examined counts as no match instead of
        // throwing.
        std::error_code ec;
        if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return dir;
    }
    return {};
}

}  // namespace testsupport
