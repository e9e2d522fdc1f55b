#pragma once
// Tests that need the generated asset pack or build outputs skip when a build leaves them
// out (-DVARDEL2_ASSETS=OFF). ./scripts/test's first build always makes them, and its run
// sets VARDEL2_REQUIRE_PACK=1 so that a missing one fails instead of passing as a skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool packRequired() {
    const char* required = std::getenv("VARDEL2_REQUIRE_PACK");
    return required && std::string_view(required) == "1";
}

}  // namespace testsupport

// Skips the test, or fails it where the pack is required. Returns from the test body.
#define VARDEL2_SKIP_WITHOUT_PACK(why)                                           \
    do {                                                                         \
        if (testsupport::packRequired()) GTEST_FAIL() << (why) << " (required)"; \
        GTEST_SKIP() << (why);                                                   \
    } while (false)
