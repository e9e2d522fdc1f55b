/*
 * Random numbers in a range, and the distance and direction between two points.
 */
#include "utils/MathHelpers.h"

#include <cmath>
#include <numbers>

#include "platform/core/random.h"

double MathHelpers::randomNumberRange(double start, double end) {
    return start + core::Random::instance().uniform() * (end - start);
}

int MathHelpers::randomIntRange(int minNum, int maxNum) {
    double r = core::Random::instance().uniform();
    // Both ends are possible: for 1 to 6, r = 0.99 gives floor(5.94) + 1 = 6. Subtracting as
    // double avoids int overflow for wide ranges.
    return static_cast<int>(std::floor(r * (static_cast<double>(maxNum) - minNum + 1))) + minNum;
}

double MathHelpers::DistanceTwoPoints(double x1, double x2, double y1, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double MathHelpers::PointDirection(double x1, double y1, double x2, double y2) {
    double degrees = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    // atan2 yields negative angles for half the circle; -90 becomes 270.
    if (degrees < 0) degrees += 360.0;
    return degrees;
}
