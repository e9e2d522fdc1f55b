/*
 * Checks that wholeNumber drops the fraction before the range counts: 2147483647.9 still gives
 * 2147483647, while 2147483648.0, infinities and NaN give 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/WholeNumber.h"

namespace {

struct Case {
    double value;
    std::int32_t expected;
};

TEST(WholeNumber, CutsTheFractionTowardZeroAndGivesZeroOutsideTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{2.9, 2}, Case{-2.9, -2}, Case{0.5, 0}, Case{2147483647.9, 2147483647},
          Case{-2147483648.9, -2147483647 - 1}, Case{2147483648.0, 0}, Case{-2147483649.0, 0},
          Case{inf, 0}, Case{-inf, 0}, Case{std::nan(""), 0}}) {
        // Streaming the value makes a failure name its row.
        EXPECT_EQ(wholeNumber(c.value), c.expected) << c.value;
    }
}

}  // namespace
