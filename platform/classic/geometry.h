#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace classic {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    Rect grown(double dx, double dy) const {
        return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
    }
};

// A whole-pixel rectangle.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// An affine transform: x' = a x + c y + tx, y' = b x + d y + ty (the classic matrix layout).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform followed by `then`.
    Matrix concat(const Matrix& then) const {
        return {then.a * a + then.c * b,
                then.b * a + then.d * b,
                then.a * c + then.c * d,
                then.b * c + then.d * d,
                then.a * tx + then.c * ty + then.tx,
                then.b * tx + then.d * ty + then.ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, -tx, -ty};
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // The bounding box of a rectangle after this transform.
    Rect mapRect(const Rect& r) const {
        if (r.empty()) return {apply({r.x, r.y}).x, apply({r.x, r.y}).y, 0, 0};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x),
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// Per-channel multipliers and offsets (offsets on the 0-255 scale), applied to straight
// (not premultiplied) colour: c' = clamp(c * multiplier + offset).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Replaces the colour by 0xRRGGBB, keeping alpha (the classic "color" setter).
    static ColorTransform tint(std::uint32_t rgb) {
        ColorTransform t;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
        t.redOffset = (rgb >> 16) & 0xFF;
        t.greenOffset = (rgb >> 8) & 0xFF;
        t.blueOffset = rgb & 0xFF;
        return t;
    }
    bool identity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
               alphaOffset == 0;
    }
    bool onlyAlpha() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // `inner` applied first, then this (a parent's transform over its child's).
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform t;
        t.redMultiplier = redMultiplier * inner.redMultiplier;
        t.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        t.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        t.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        t.redOffset = redOffset + redMultiplier * inner.redOffset;
        t.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        t.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        t.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return t;
    }
    static std::uint8_t channel(double c, double m, double o) {
        double v = std::floor(c * m + o);
        return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
    // A straight ARGB pixel through the transform.
    std::uint32_t apply(std::uint32_t argb) const {
        std::uint32_t a = channel(argb >> 24, alphaMultiplier, alphaOffset);
        std::uint32_t r = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
        std::uint32_t g = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
        std::uint32_t b = channel(argb & 0xFF, blueMultiplier, blueOffset);
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
};

}  // namespace classic
