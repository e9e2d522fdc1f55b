/*
 * Converts between the straight-alpha RGBA bytes of core::Image and cairo's premultiplied 32-bit
 * pixels. Canvas owns a surface and a context to draw with, and toImage() copies the surface out,
 * dividing the colours by alpha. paintImage() goes the other way: it multiplies by alpha into a
 * temporary surface and paints that on the given context.
 */
#include "tools/assetgen/src/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

core::Image Canvas::toImage() const {
    // Finishes pending drawing, so that the bytes read directly below are up to date.
    cairo_surface_flush(surface_);
    core::Image image(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = image.pixel(0, y);
        for (int x = 0; x < width_; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Without this the division below would be by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Rounded division: 64 stored at alpha 128 gives (16320 + 64) / 128 = 128.
            out[0] = static_cast<std::uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            out[1] = static_cast<std::uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            out[2] = static_cast<std::uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

void paintImage(cairo_t* cr, const core::Image& image, double x, double y, double scale) {
    if (image.empty()) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < image.height; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(j) * stride);
        const std::uint8_t* in = image.pixel(0, j);
        for (int i = 0; i < image.width; ++i, in += 4) {
            const unsigned a = in[3];
            // The reverse step: 200 at alpha 128 is stored as (25600 + 127) / 255 = 100.
            const unsigned r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255,
                           b = (in[2] * a + 127) / 255;
            row[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    // Translating before scaling keeps x and y in the caller's units.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the pattern just created, so it can only be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

}  // namespace assetgen
