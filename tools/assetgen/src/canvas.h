#pragma once
#include <cairo.h>

#include "platform/core/image.h"

namespace assetgen {

// A transparent cairo drawing surface of a fixed size; toImage() gives straight-alpha RGBA.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    core::Image toImage() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Draws a straight-alpha picture at (x, y) scaled by `scale` (for contact sheets and composites).
void paintImage(cairo_t* cr, const core::Image& image, double x, double y, double scale);

}  // namespace assetgen
