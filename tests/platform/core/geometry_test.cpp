/*
 * Pins down the edge cases of core::Rect and core::Matrix with small numbers that can be worked by
 * hand. Most concern degenerate input, such as points on an edge, empty rectangles and a matrix
 * without an inverse, where two similar methods give different answers and callers must pick the
 * right one.
 */
#include "platform/core/geometry.h"

#include <gtest/gtest.h>

namespace {

using core::Matrix;
using core::Point;
using core::Rect;

TEST(RectTest, HalfOpenAndClosedContainmentDifferOnlyOnTheFarEdges) {
    // The rectangle is x, y, width, height, so its far edges lie at 10 + 30 = 40 and 20 + 40 = 60.
    const Rect r{10, 20, 30, 40};
    struct Case {
        double x, y;
        bool halfOpen, closed;
    } cases[] = {
        {10, 20, true, true},     // top-left corner
        {25, 40, true, true},     // inside
        {40, 40, false, true},    // right edge
        {25, 60, false, true},    // bottom edge
        {40, 60, false, true},    // bottom-right corner
        {9.9, 40, false, false},  // left of it
        {25, 60.1, false, false}  // below it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.contains(c.x, c.y), c.halfOpen) << c.x << "," << c.y;
        EXPECT_EQ(r.containsClosed(c.x, c.y), c.closed) << c.x << "," << c.y;
        EXPECT_EQ(r.containsClosed(Point{c.x, c.y}), c.closed) << c.x << "," << c.y;
    }
}

TEST(RectTest, UnitedSkipsEmptyRectanglesWhileSpannedStretchesToThem) {
    const Rect box{10, 10, 20, 20};
    const Rect dot{0, 0, 0, 0};
    EXPECT_EQ(box.united(dot), box);
    EXPECT_EQ(dot.united(box), box);
    // The empty rectangle still counts as a point at the origin here, so the result runs from 0 to
    // the box's far edge at 30.
    EXPECT_EQ(box.spanned(dot), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(box.united({25, 5, 10, 10}), (Rect{10, 5, 25, 25}));
    EXPECT_EQ(box.spanned({25, 5, 10, 10}), (Rect{10, 5, 25, 25}));
}

TEST(RectTest, IntersectionAndGrowth) {
    const Rect box{10, 10, 20, 20};
    EXPECT_EQ(box.intersected({20, 0, 40, 15}), (Rect{20, 10, 10, 5}));
    // Without overlap the result has zero size, placed at the larger left and top, rather than a
    // negative size.
    EXPECT_EQ(box.intersected({40, 40, 5, 5}), (Rect{40, 40, 0, 0}));
    EXPECT_EQ(box.grown(2, 3), (Rect{8, 7, 24, 26}));
}

// Scaling first gives (2, 3), then the shift gives (7, 10). The other order would give (12, 24).
TEST(MatrixTest, ConcatAppliesThisFirstThenTheOther) {
    Matrix m = Matrix::scaling(2, 3).concat(Matrix::translation(5, 7));
    Point p = m.apply(1, 1);
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 10);
    Point back = m.inverted().apply(p);
    EXPECT_DOUBLE_EQ(back.x, 1);
    EXPECT_DOUBLE_EQ(back.y, 1);
}

TEST(MatrixTest, SingularInverseIsZeroWithNegatedTranslation) {
    // Scaling x by 0 makes the determinant zero, so no true inverse exists; the result is finite
    // and no division by zero leaks out.
    Matrix m = Matrix::scaling(0, 2).concat(Matrix::translation(4, 6));
    Matrix inv = m.inverted();
    EXPECT_EQ(inv.a, 0);
    EXPECT_EQ(inv.b, 0);
    EXPECT_EQ(inv.c, 0);
    EXPECT_EQ(inv.d, 0);
    EXPECT_EQ(inv.tx, -4);
    EXPECT_EQ(inv.ty, -6);
}

TEST(MatrixTest, MapRectKeepsEmptyRectanglesEmptyWhileTransformBoundsDoesNot) {
    const Matrix quarterTurn = Matrix::rotation(std::acos(-1.0) / 2);
    const Rect line{0, 0, 0, 10};  // empty: no width
    Rect mapped = quarterTurn.mapRect(line);
    EXPECT_DOUBLE_EQ(mapped.width, 0);
    EXPECT_DOUBLE_EQ(mapped.height, 0);
    // The turn takes (0, 10) to about (-10, 0), so the line has width after it. The cosine of the
    // computed angle is not exactly zero, hence the tolerance.
    Rect bounds = quarterTurn.transformBounds(line);
    EXPECT_NEAR(bounds.x, -10, 1e-9);
    EXPECT_NEAR(bounds.width, 10, 1e-9);

    const Rect box{1, 2, 3, 4};
    EXPECT_EQ(Matrix::translation(5, 5).mapRect(box), (Rect{6, 7, 3, 4}));
    EXPECT_EQ(Matrix::translation(5, 5).transformBounds(box), (Rect{6, 7, 3, 4}));
}

}  // namespace
