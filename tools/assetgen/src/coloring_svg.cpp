/*
 * Builds SVG path strings with bounding boxes and turns a stack of them into a coloring page.
 * Overlap tests look at the boxes, not at the real outlines, so a box has to enclose its shape.
 * Page keeps the shapes in the order they were added, and the index is the depth: a higher one
 * lies further in front. svg() defines each path once, then refers to it from the masks, the
 * numbered regions and the ink outline on top.
 */
#include "tools/assetgen/src/coloring_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace assetgen::coloring {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One decimal keeps the text short: 12.34 gives "12.3" and 12.0 gives "12". A small negative such
// as -0.04 prints as "-0.0" and ends as "0".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

std::string pt(double x, double y) {
    return num(x) + "," + num(y);
}

// Writes the curve as cubic Bezier segments, one for each pair of neighbouring points. With fewer
// than two points the path stays empty.
Path smooth(const std::vector<Pt>& p, bool closed) {
    Path out;
    const std::size_t n = p.size();
    if (n < 2) return out;
    for (const Pt& q : p) out.box.add(q.first, q.second, 4);
    // Index -1 is the last point of a closed curve; on an open one it is clamped to the first, so
    // an end point serves as its own neighbour.
    auto at = [&](long i) -> Pt {
        if (closed) return p[static_cast<std::size_t>((i % long(n) + long(n)) % long(n))];
        return p[static_cast<std::size_t>(std::clamp(i, 0L, long(n) - 1))];
    };
    std::ostringstream d;
    d << "M" << pt(p[0].first, p[0].second);
    const long segments = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < segments; ++i) {
        Pt a = at(i - 1), b = at(i), c = at(i + 1), e = at(i + 2);
        // The tangent at a point is taken from its two neighbours. For a, b, c, e = (0,0), (6,0),
        // (12,6), (18,6) the controls are c1 = (8,1) and c2 = (10,5).
        const Pt c1{b.first + (c.first - a.first) / 6, b.second + (c.second - a.second) / 6};
        const Pt c2{c.first - (e.first - b.first) / 6, c.second - (e.second - b.second) / 6};
        // The curve stays inside the hull of its control points.
        out.box.add(c1.first, c1.second, 4);
        out.box.add(c2.first, c2.second, 4);
        d << " C" << pt(c1.first, c1.second) << " " << pt(c2.first, c2.second) << " "
          << pt(c.first, c.second);
    }
    if (closed) d << " Z";
    out.d = d.str();
    return out;
}

}  // namespace

// Two half arcs, because SVG draws nothing for an arc that ends where it starts.
Path ellipse(double cx, double cy, double rx, double ry) {
    Path p;
    p.box.add(cx - rx, cy - ry);
    p.box.add(cx + rx, cy + ry);
    p.d = "M" + pt(cx - rx, cy) + " A" + num(rx) + " " + num(ry) + " 0 1 0 " + pt(cx + rx, cy) +
          " A" + num(rx) + " " + num(ry) + " 0 1 0 " + pt(cx - rx, cy) + " Z";
    return p;
}

Path circle(double cx, double cy, double r) {
    return ellipse(cx, cy, r, r);
}

Path rect(double x, double y, double w, double h, double radius) {
    Path p;
    p.box.add(x, y);
    p.box.add(x + w, y + h);
    // A corner takes at most half of the shorter side: 10 by 4 with radius 5 gets r = 2.
    const double r = std::min({radius, w / 2, h / 2});
    if (r <= 0) {
        p.d = "M" + pt(x, y) + " H" + num(x + w) + " V" + num(y + h) + " H" + num(x) + " Z";
        return p;
    }
    const std::string arc = " A" + num(r) + " " + num(r) + " 0 0 1 ";
    p.d = "M" + pt(x + r, y) + " H" + num(x + w - r) + arc + pt(x + w, y + r) + " V" +
          num(y + h - r) + arc + pt(x + w - r, y + h) + " H" + num(x + r) + arc + pt(x, y + h - r) +
          " V" + num(y + r) + arc + pt(x + r, y) + " Z";
    return p;
}

Path polygon(const std::vector<Pt>& points) {
    Path p;
    std::ostringstream d;
    for (std::size_t i = 0; i < points.size(); ++i) {
        d << (i ? " L" : "M") << pt(points[i].first, points[i].second);
        p.box.add(points[i].first, points[i].second);
    }
    d << " Z";
    p.d = d.str();
    return p;
}

Path blob(const std::vector<Pt>& points) {
    return smooth(points, true);
}

Path curve(const std::vector<Pt>& points) {
    return smooth(points, false);
}

Path cloud(double cx, double cy, double rx, double ry, int bumps) {
    Path p;
    std::ostringstream d;
    // Arc radius, three quarters of the spacing of the points along a circle of the smaller
    // radius: 40 with 8 bumps has a spacing of 31.4 and gives 23.6.
    const double bump = 2 * kPi * std::min(rx, ry) / bumps * 0.75;
    for (int i = 0; i <= bumps; ++i) {
        // Starts at the bottom, as y grows downwards, and runs clockwise on screen; with the sweep
        // flag 1 the arcs then bulge outwards. The step i = bumps brings the last arc back to the
        // start.
        double a = 2 * kPi * i / bumps + kPi / 2;
        double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        if (i == 0)
            d << "M" << pt(x, y);
        else
            d << " A" << num(bump) << " " << num(bump) << " 0 0 1 " << pt(x, y);
    }
    d << " Z";
    p.box.add(cx - rx, cy - ry, bump);
    p.box.add(cx + rx, cy + ry, bump);
    p.d = d.str();
    return p;
}

Path petals(double cx, double cy, double r, int count) {
    // Round petals bulging well out between points on an inner circle.
    Path p;
    std::ostringstream d;
    const double inner = r * 0.45;
    // Distance between neighbouring points on the inner circle. For r = 100 and 6 petals, inner is
    // 45, chord 45 and bulge 27.9. The bulge must exceed half the chord, so that the large-arc
    // flag can take the longer way round.
    const double chord = 2 * inner * std::sin(kPi / count);
    const double bulge = chord * 0.62;
    for (int i = 0; i <= count; ++i) {
        double a = 2 * kPi * i / count - kPi / 2;
        double x = cx + inner * std::cos(a), y = cy + inner * std::sin(a);
        if (i == 0)
            d << "M" << pt(x, y);
        else
            d << " A" << num(bulge) << " " << num(bulge) << " 0 1 1 " << pt(x, y);
    }
    d << " Z";
    // An arc reaches at most its diameter away from its chord, hence twice the bulge.
    p.box.add(cx - inner, cy - inner, 2 * bulge + 2);
    p.box.add(cx + inner, cy + inner, 2 * bulge + 2);
    p.d = d.str();
    return p;
}

Path star(double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<Pt> pts;
    // Even steps are tips and odd ones notches; the first tip points straight up when turn is 0.
    for (int i = 0; i < points * 2; ++i) {
        double a = kPi * i / points - kPi / 2 + turn;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(pts);
}

Path waveBand(double x0, double x1, double top, double amp, double waves, double bottom,
              double phase) {
    std::vector<Pt> ridge;
    // Eight samples a wave: 2.5 waves give 20 steps and 21 points. waves must be at least 0.125,
    // as t is divided by the number of steps.
    const int steps = static_cast<int>(waves * 8);
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        ridge.push_back({x0 + (x1 - x0) * t, top + amp * std::sin(2 * kPi * waves * t + phase)});
    }
    return hill(ridge, bottom);
}

// ridge needs two points or more: smooth() gives an empty path for fewer, and the straight sides
// continue from its curve.
Path hill(const std::vector<Pt>& ridge, double bottom) {
    Path top = smooth(ridge, false);
    top.d += " L" + pt(ridge.back().first, bottom) + " L" + pt(ridge.front().first, bottom) + " Z";
    top.box.add(ridge.back().first, bottom);
    top.box.add(ridge.front().first, bottom);
    return top;
}

int Page::regionCount() const {
    int n = 0;
    for (const Item& i : items_) n += i.region;
    return n;
}

std::string Page::svg() const {
    constexpr const char* kInk = "#232323";
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      << "width=\"" << width_ << "\" height=\"" << height_ << "\" viewBox=\"0 0 " << width_ << " "
      << height_ << "\">\n<defs>\n";
    const std::size_t n = items_.size();
    std::vector<bool> masked(n, false);
    for (std::size_t i = 0; i < n; ++i)
        s << "<path id=\"s" << i << "\" d=\"" << items_[i].path.d << "\"/>\n";
    for (std::size_t i = 0; i < n; ++i) {
        // What lies in front of this shape hides it (ink lines do not).
        std::vector<std::size_t> front;
        // The box test has 8 units of slack: a box ending at 100 meets one starting at 107, but
        // not one at 108. A shape listed without really touching costs a mask entry and hides
        // nothing.
        for (std::size_t j = i + 1; j < n; ++j)
            if ((items_[j].region || items_[j].solid) &&
                items_[j].path.box.meets(items_[i].path.box, 8))
                front.push_back(j);
        if (front.empty()) continue;
        masked[i] = true;
        const Box& b = items_[i].path.box;
        // White shows and black hides. Whatever lies outside a mask's rectangle is hidden too, so
        // the rectangle reaches 10 units beyond the box.
        s << "<mask id=\"m" << i << "\" maskUnits=\"userSpaceOnUse\" x=\"" << num(b.x0 - 10)
          << "\" y=\"" << num(b.y0 - 10) << "\" width=\"" << num(b.x1 - b.x0 + 20) << "\" height=\""
          << num(b.y1 - b.y0 + 20) << "\"><rect x=\"" << num(b.x0 - 10) << "\" y=\""
          << num(b.y0 - 10) << "\" width=\"" << num(b.x1 - b.x0 + 20) << "\" height=\""
          << num(b.y1 - b.y0 + 20) << "\" fill=\"#ffffff\"/>";
        for (std::size_t j : front) s << "<use xlink:href=\"#s" << j << "\" fill=\"#000000\"/>";
        s << "</mask>\n";
    }
    s << "</defs>\n";
    auto maskOf = [&](std::size_t i) {
        return masked[i] ? " mask=\"url(#m" + std::to_string(i) + ")\"" : std::string();
    };
    // Regions from the front: p1 is the shape laid last.
    int number = 0;
    // Counts an unsigned index down to 0 without wrapping. For the items region, line, region,
    // item 2 becomes p1 and item 0 becomes p2.
    for (std::size_t k = n; k-- > 0;) {
        if (!items_[k].region) continue;
        ++number;
        s << "<g id=\"p" << number << "\"><g id=\"p" << number << "_shape\"><use xlink:href=\"#s"
          << k << "\" fill=\"#cfe4f2\"" << maskOf(k) << "/></g></g>\n";
    }
    // The outline is ink of one colour, so its strokes may be drawn in any order. Strokes
    // that lie apart share one mask when no shape in that mask lies behind any of them:
    // far fewer masks to draw than one a stroke.
    auto fronts = [&](std::size_t i) {
        std::vector<std::size_t> f;
        for (std::size_t j = i + 1; j < n; ++j)
            if ((items_[j].region || items_[j].solid) &&
                items_[j].path.box.meets(items_[i].path.box, 8))
                f.push_back(j);
        return f;
    };
    struct Group {
        std::vector<std::size_t> members, front;
    };
    std::vector<Group> groups;
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::size_t> f = fronts(i);
        if (f.empty()) {
            plain.push_back(i);
            continue;
        }
        auto fits = [&](const Group& g) {
            for (std::size_t a : g.members)
                if (items_[a].path.box.meets(items_[i].path.box, 8)) return false;
            // A shape j in a shared mask blots out stroke x even where j is not in front of it.
            // Say stroke 3 is masked by shape 5: stroke 7 may not join if it touches 5, which lies
            // behind it. With j equal to x, a shape would erase part of its own outline.
            auto hidesWrongly = [&](std::size_t j, std::size_t x) {
                return j <= x && items_[j].path.box.meets(items_[x].path.box, 8);
            };
            for (std::size_t j : f)
                for (std::size_t a : g.members)
                    if (hidesWrongly(j, a)) return false;
            for (std::size_t j : g.front)
                if (hidesWrongly(j, i)) return false;
            return true;
        };
        // Takes the first group that fits, else opens a new one. A shape already in the group's
        // mask is not added again.
        auto it = std::find_if(groups.begin(), groups.end(), fits);
        if (it == groups.end()) it = groups.insert(groups.end(), Group{});
        it->members.push_back(i);
        for (std::size_t j : f)
            if (std::find(it->front.begin(), it->front.end(), j) == it->front.end())
                it->front.push_back(j);
    }
    auto strokeOf = [&](std::size_t i) {
        const Item& it = items_[i];
        s << "<use xlink:href=\"#s" << i << "\"";
        // Solid ink is filled without a stroke; the rest is stroked, half the width falling on
        // each side of the path.
        if (it.solid)
            s << " fill=\"" << kInk << "\"";
        else
            s << " fill=\"none\" stroke=\"" << kInk << "\" stroke-width=\"" << num(it.stroke)
              << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        s << "/>\n";
    };
    s << "<defs>\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Starts inverted, so the first add() sets it. It has to span every member with room for
        // the stroke, or the mask would cut the line off.
        Box b;
        for (std::size_t a : groups[g].members) {
            b.add(items_[a].path.box.x0, items_[a].path.box.y0, 10);
            b.add(items_[a].path.box.x1, items_[a].path.box.y1, 10);
        }
        s << "<mask id=\"k" << g << "\" maskUnits=\"userSpaceOnUse\" x=\"" << num(b.x0) << "\" y=\""
          << num(b.y0) << "\" width=\"" << num(b.x1 - b.x0) << "\" height=\"" << num(b.y1 - b.y0)
          << "\"><rect x=\"" << num(b.x0) << "\" y=\"" << num(b.y0) << "\" width=\""
          << num(b.x1 - b.x0) << "\" height=\"" << num(b.y1 - b.y0) << "\" fill=\"#ffffff\"/>";
        for (std::size_t j : groups[g].front)
            s << "<use xlink:href=\"#s" << j << "\" fill=\"#000000\"/>";
        s << "</mask>\n";
    }
    s << "</defs>\n";
    s << "<g id=\"Lines\"><g id=\"Lines_Art\">\n";
    for (std::size_t i : plain) strokeOf(i);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        s << "<g mask=\"url(#k" << g << ")\">\n";
        for (std::size_t i : groups[g].members) strokeOf(i);
        s << "</g>\n";
    }
    s << "</g></g>\n</svg>\n";
    return s.str();
}

}  // namespace assetgen::coloring
