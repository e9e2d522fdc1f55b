/*
 * Holds the small value types that drawing and damage tracking share: a whole-pixel rectangle and
 * a colour transform. Transforms are combined down the display tree with concat(), the parent on
 * the outside, and the result is applied to a straight pixel once, which is where rounding and
 * clamping happen.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/geometry.h"

namespace classic {

using core::Matrix;
using core::Point;
using core::Rect;

// A whole-pixel rectangle.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Per-channel multipliers and offsets (offsets on the 0-255 scale), applied to straight
// (not premultiplied) colour: c' = clamp(c * multiplier + offset).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Replaces the colour by 0xRRGGBB, keeping alpha (the classic "color" setter).
    static ColorTransform tint(std::uint32_t rgb) {
        // 0x336699 becomes offsets 51, 102 and 153; with the multipliers at 0 the old colour drops
        // out.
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
    // Leaves alphaMultiplier unchecked, so an identity transform passes too.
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
        // The inner offset is scaled by the outer multiplier: outer 0.5 and 10 over inner offset
        // 20 give 10 + 0.5 * 20 = 20. Nothing is clamped between the two steps, so sums may pass
        // 255 here.
        t.redOffset = redOffset + redMultiplier * inner.redOffset;
        t.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        t.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        t.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return t;
    }
    static std::uint8_t channel(double c, double m, double o) {
        // Rounds down: 101 * 0.5 = 50.5 gives 50. NaN needs its own test because clamp would let
        // it through, and converting it to an integer is undefined.
        double v = std::floor(c * m + o);
        if (std::isnan(v)) return 0;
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
