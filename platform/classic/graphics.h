#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classic/geometry.h"

typedef struct _cairo cairo_t;

namespace classic {

struct GradientFill {
    bool radial = false;                // "linear" or "radial"
    std::vector<std::uint32_t> colors;  // 0xRRGGBB per stop
    std::vector<double> alphas;         // 0..1 per stop
    std::vector<int> ratios;            // 0..255 per stop
    // The gradient box: the unit gradient (-819.2..819.2) mapped by this matrix, as the
    // classic createGradientBox(width, height, rotation, tx, ty) builds it.
    Matrix matrix;
    enum class Spread { Pad, Reflect, Repeat } spread = Spread::Pad;

    static Matrix gradientBox(double width, double height, double rotation = 0, double tx = 0,
                              double ty = 0);
};

// A vector drawing: fills and strokes recorded as commands and replayed by the renderer.
class Graphics {
  public:
    void clear();
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1);  // <0: none
    void beginFill(std::uint32_t color, double alpha = 1);
    void beginGradientFill(const GradientFill& fill);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW,
                       double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    bool empty() const { return ops_.empty(); }
    // Bounds of the drawing in its own space, strokes included.
    Rect bounds() const;
    // Replays the drawing into the context (its current matrix is the drawing's space).
    void render(cairo_t* cr, const ColorTransform& ct, bool antialias) const;
    // Whether a point of the drawing's space is inside a fill or a stroke.
    bool hit(double x, double y) const;

  private:
    struct Op {
        enum Kind { Move, Line, Curve, Rect, RoundRect, Ellipse, Fill, Gradient, End, Stroke } kind;
        double v[6] = {0, 0, 0, 0, 0, 0};
        std::uint32_t color = 0;
        double alpha = 1;
        int gradient = -1;
    };
    void grow(double x, double y, double pad = 0);
    // Records a shape drawn in the box (x, y, w, h), which its stroke may overhang.
    void addBoxShape(const Op& op, double x, double y, double w, double h);
    void replay(cairo_t* cr, const ColorTransform* ct, bool forHit, double hx, double hy,
                bool* hit) const;

    std::vector<Op> ops_;
    std::vector<GradientFill> gradients_;
    Rect bounds_;
    bool hasBounds_ = false;
    double lineWidth_ = -1;
};

}  // namespace classic
