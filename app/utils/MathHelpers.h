#pragma once

class MathHelpers {
  public:
    MathHelpers() = delete;

    // start + r * (end - start), r uniform in [0, 1).
    static double randomNumberRange(double start, double end);
    // floor(r * (maxNum - minNum + 1)) + minNum.
    static int randomIntRange(int minNum, int maxNum);
    // Both x values first, then both y values.
    static double DistanceTwoPoints(double x1, double x2, double y1, double y2);
    // Degrees from the first point towards the second, in [0, 360).
    static double PointDirection(double x1, double y1, double x2, double y2);
};
