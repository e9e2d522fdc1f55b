/*
 * Checks three ways of turning a double into an integer type where a plain cast would be
 * undefined: cutting, rounding and holding to the nearest limit. One table runs every value
 * through all three for int, and a separate test repeats the edges for an unsigned and a wider
 * type. The fallback argument is chosen so that it can't be mistaken for a converted value.
 */
#include "platform/core/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input with the result expected from each function; -7 in a column means the fallback was
// returned.
struct Row {
    double value;
    int truncated;  // truncatedOr<int>(value, -7)
    int rounded;    // roundedOr<int>(value, -7)
    int saturated;  // saturated<int>(value, -7)
};

class WholeNumberOfAReal : public ::testing::TestWithParam<Row> {};

TEST_P(WholeNumberOfAReal, IsCutRoundedOrHeldWithoutUndefinedBehaviour) {
    const Row& r = GetParam();
    EXPECT_EQ(core::truncatedOr<int>(r.value, -7), r.truncated);
    EXPECT_EQ(core::roundedOr<int>(r.value, -7), r.rounded);
    EXPECT_EQ(core::saturated<int>(r.value, -7), r.saturated);
}

// The range check applies after the fraction is handled: 2147483647.9 cuts to the largest int, but
// rounds to 2147483648 and falls back. Infinities saturate, while NaN has no nearest limit and
// gives the fallback everywhere. The smallest int is written as -2147483647 - 1 because 2147483648
// alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Values, WholeNumberOfAReal,
    ::testing::Values(Row{0, 0, 0, 0}, Row{2.7, 2, 3, 2}, Row{-2.7, -2, -3, -2}, Row{2.5, 2, 3, 2},
                      Row{2147483647.0, 2147483647, 2147483647, 2147483647},
                      Row{2147483647.9, 2147483647, -7, 2147483647},
                      Row{2147483648.0, -7, -7, 2147483647},
                      Row{-2147483648.0, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
                      Row{-2147483648.9, -2147483647 - 1, -7, -2147483647 - 1},
                      Row{-2147483649.0, -7, -7, -2147483647 - 1}, Row{1e308, -7, -7, 2147483647},
                      Row{-1e308, -7, -7, -2147483647 - 1}, Row{kInf, -7, -7, 2147483647},
                      Row{-kInf, -7, -7, -2147483647 - 1}, Row{kNaN, -7, -7, -7}));

TEST(WholeNumberOfAReal, OtherWidths) {
    EXPECT_EQ(core::truncatedOr<std::uint8_t>(255.9, 1), 255);
    EXPECT_EQ(core::truncatedOr<std::uint8_t>(256.0, 1), 1);
    EXPECT_EQ(core::truncatedOr<std::uint8_t>(-0.5, 1), 0);  // cut toward zero first
    EXPECT_EQ(core::truncatedOr<std::uint8_t>(-1.0, 1), 1);
    EXPECT_EQ(core::truncatedOr<std::int64_t>(9.2e18, 0), std::int64_t{9200000000000000000});
    // The largest 64-bit signed value is about 9.223e18, so 9.2e18 above still fits and 9.3e18
    // does not.
    EXPECT_EQ(core::truncatedOr<std::int64_t>(9.3e18, 5), 5);
    EXPECT_EQ(core::saturated<std::int64_t>(9.3e18, 5), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
