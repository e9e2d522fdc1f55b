#pragma once
// A small builder of coloring pages as SVG: shapes are added back to front like paint; each
// region shape keeps only what no later shape covers, and the outline of each shape is
// drawn only where it shows.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace assetgen::coloring {

struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    void add(double x, double y, double r = 0) {
        x0 = std::min(x0, x - r), y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    }
    bool meets(const Box& o, double grow) const {
        return x0 - grow < o.x1 && o.x0 - grow < x1 && y0 - grow < o.y1 && o.y0 - grow < y1;
    }
};

// A closed (or open, for detail lines) path with its bounding box.
struct Path {
    std::string d;
    Box box;
};

using Pt = std::pair<double, double>;

Path ellipse(double cx, double cy, double rx, double ry);
Path circle(double cx, double cy, double r);
Path rect(double x, double y, double w, double h, double radius = 0);
Path polygon(const std::vector<Pt>& points);
// A smooth closed curve through the points (Catmull-Rom).
Path blob(const std::vector<Pt>& points);
// A smooth open curve through the points.
Path curve(const std::vector<Pt>& points);
// A puffy cloud or bush outline: bumps around an ellipse.
Path cloud(double cx, double cy, double rx, double ry, int bumps);
// A flower head: round petals around a centre.
Path petals(double cx, double cy, double r, int count);
Path star(double cx, double cy, double outer, double inner, int points, double turn = 0);
// A band from the wavy line y = top + amp sin(...) down to `bottom`, across x0..x1.
Path waveBand(double x0, double x1, double top, double amp, double waves, double bottom,
              double phase = 0);
// The area under a smooth ridge through the points down to `bottom`.
Path hill(const std::vector<Pt>& ridge, double bottom);

class Page {
  public:
    Page(int width, int height) : width_(width), height_(height) {}
    // A region: a shape that can be painted.
    void region(const Path& p) { items_.push_back({p, true, false, 5}); }
    // A drawn-only shape: ink lines (stroke) or solid ink (fill), hidden by later shapes.
    void line(const Path& p, double width = 3.5) { items_.push_back({p, false, false, width}); }
    void ink(const Path& p) { items_.push_back({p, false, true, 0}); }
    int regionCount() const;
    std::string svg() const;

  private:
    struct Item {
        Path path;
        bool region;
        bool solid;
        double stroke;
    };
    int width_, height_;
    std::vector<Item> items_;
};

}  // namespace assetgen::coloring
