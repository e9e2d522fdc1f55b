/*
 * Checks the distance, direction and random-range helpers against small values worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "utils/MathHelpers.h"

namespace {

TEST(MathHelpers, DistanceTakesBothXFirst) {
    EXPECT_DOUBLE_EQ(MathHelpers::DistanceTwoPoints(0, 3, 0, 4), 5);
    // The order is x1, x2, y1, y2: the points are (1, 10) and (1, 2), 8 apart. Read as (1, 1) and
    // (10, 2) they would be about 9.06 apart.
    EXPECT_DOUBLE_EQ(MathHelpers::DistanceTwoPoints(1, 1, 10, 2), 8);
}

TEST(MathHelpers, DirectionIsInZeroTo360) {
    struct Row {
        double x2, y2, degrees;
    } rows[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}};
    for (const Row& r : rows) {
        EXPECT_NEAR(MathHelpers::PointDirection(0, 0, r.x2, r.y2), r.degrees, 1e-9)
            << r.x2 << "," << r.y2;
    }
}

TEST(MathHelpers, RandomRangesStayInside) {
    // A fixed seed makes the 400 draws the same on every run, so seeing both ends cannot fail by
    // chance.
    core::Random::instance().seed(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 400; ++i) {
        double r = MathHelpers::randomNumberRange(2.5, 4.0);
        EXPECT_GE(r, 2.5);
        EXPECT_LT(r, 4.0);
        int n = MathHelpers::randomIntRange(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LE(n, 6);
        sawMin |= n == 3;
        sawMax |= n == 6;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

}  // namespace
