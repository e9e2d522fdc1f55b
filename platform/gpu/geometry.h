#pragma once
#include <algorithm>
#include <cmath>

namespace gpu {

struct Point {
    double x = 0;
    double y = 0;
};

// An axis-aligned rectangle; width and height are never negative for a real box.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    bool contains(Point p) const { return contains(p.x, p.y); }
    bool empty() const { return width <= 0 || height <= 0; }
    Rect united(const Rect& o) const {
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }

    // The transform that applies `inner` first, then `outer`.
    static Matrix concat(const Matrix& inner, const Matrix& outer) {
        Matrix r;
        r.a = inner.a * outer.a + inner.b * outer.c;
        r.b = inner.a * outer.b + inner.b * outer.d;
        r.c = inner.c * outer.a + inner.d * outer.c;
        r.d = inner.c * outer.b + inner.d * outer.d;
        r.tx = inner.tx * outer.a + inner.ty * outer.c + outer.tx;
        r.ty = inner.tx * outer.b + inner.ty * outer.d + outer.ty;
        return r;
    }

    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return Matrix{0, 0, 0, 0, -tx, -ty};
        Matrix r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }

    // The axis-aligned box around the transformed rectangle.
    Rect transformBounds(const Rect& r) const {
        Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()),
                      apply(r.right(), r.bottom())};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace gpu
