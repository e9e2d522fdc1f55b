/*
 * Turns a paint job into the SVG text of a coloring page, and draws SVG text into an RGBA image
 * through librsvg and cairo. The two functions share no state, and the text the first returns is
 * in the form the second takes. An unknown painter and a document that does not parse both end in
 * an exception.
 */
#include "tools/assetgen/src/vector_pages.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

#include "tools/assetgen/src/art_coloring_pages.h"

namespace assetgen {

std::string vectorDocument(int width, int height, const PaintJob& job) {
    const std::string painter = job.draw.value("painter", std::string());
    if (painter != "coloring_page")
        throw std::runtime_error(job.name + ": unknown vector painter \"" + painter + "\"");
    coloring::Page page = coloring::drawPage(job.draw.value("page", 0));
    (void)width, (void)height;
    return page.svg();
}

core::Image rasteriseSvg(const std::string& svg, int width, int height) {
    core::Image image(width, height);
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        throw std::runtime_error("the SVG document does not parse");
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    // White goes down first, so areas the document leaves unpainted come out white and the alpha
    // can be a constant 255 below.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = data + y * stride + x * 4;
            std::uint8_t* o = image.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Cairo keeps a pixel as one 32-bit word, which lies in memory as B, G, R, A on a
            // little-endian machine; swapping bytes 0 and 2 gives RGBA.
            o[0] = p[2], o[1] = p[1], o[2] = p[0], o[3] = 255;
        }
    }
    cairo_surface_destroy(s);
    g_object_unref(handle);
    return image;
}

}  // namespace assetgen
