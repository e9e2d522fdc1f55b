// The seeded monkey soak over the whole program. The ordinary test run soaks a few virtual
// minutes; scripts/soak runs the same test for longer (VARDEL2_SOAK_MINUTES, VARDEL2_SOAK_SEED).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/soak/monkey.h"
#include "tests/support/pack_dir.h"
#include "tests/support/require_pack.h"

namespace {

double envNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return (end != nullptr && *end == '\0' && value > 0) ? value : fallback;
}

TEST(MonkeySoak, SurvivesSeededStreamOverEveryBuiltScene) {
    if (testsupport::defaultPackDir().empty()) VARDEL2_SKIP_WITHOUT_PACK("no asset pack");
    soak::SoakOptions options;
    options.minutes = envNumber("VARDEL2_SOAK_MINUTES", VARDEL2_SOAK_DEFAULT_MINUTES);
    options.seed = static_cast<std::uint64_t>(envNumber("VARDEL2_SOAK_SEED", 20261227));
    options.runMinutes = std::min(4.0, options.minutes / 3);

    const auto start = std::chrono::steady_clock::now();
    const soak::SoakReport report = soak::runSoak(options);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << soak::describe(report) << "wall time: " << wallSeconds << " s\n";

    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(report.stuck.empty()) << "a shown control stopped answering taps";
    EXPECT_GE(report.virtualMinutes, options.minutes);
    // Every run restarts after Back on the phone and the desktop; more than one run happened.
    EXPECT_GE(report.runs, 2);
    // The menu's buttons lead everywhere; a soak that never leaves the menu aims badly.
    EXPECT_GT(report.placesVisited.count("Menu"), 0u);
    EXPECT_GE(report.placesVisited.size(), 6u);

    // Flat live heap: the menu weighs the same at the end as when first seen settled.
    ASSERT_GE(report.heapOnMenu.size(), 2u);
    const double growthMb =
        (double(report.heapOnMenu.back().bytes) - double(report.heapOnMenu.front().bytes)) / 1e6;
    EXPECT_LT(growthMb, 16.0) << "live heap on the menu grew by " << growthMb << " MB";
}

}  // namespace
