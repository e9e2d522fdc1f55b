/*
 * Lays out small pictures with their labels in a grid. makeThumbnail() shrinks a picture to the
 * thumbnail box; contactSheet() expects pictures already fitted this way, centring each in a fixed
 * cell without scaling it. Within a cell the checkerboard has to come first, as the picture and
 * its frame are painted over it.
 */
#include "tools/assetgen/src/contact_sheet.h"

#include <algorithm>

#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"

namespace assetgen {

core::Image makeThumbnail(const core::Image& image) {
    // Small pictures are not enlarged. One of 440 by 100 gets min(1, 0.5, 1.5) = 0.5 and becomes
    // 220 by 50.
    const double scale = std::min(1.0, std::min(static_cast<double>(kThumbWidth) / image.width,
                                                static_cast<double>(kThumbHeight) / image.height));
    // Keeps a very thin picture from rounding down to zero pixels.
    const int w = std::max(1, static_cast<int>(image.width * scale)),
              h = std::max(1, static_cast<int>(image.height * scale));
    Canvas canvas(w, h);
    paintImage(canvas.cr(), image, 0, 0, scale);
    return canvas.toImage();
}

core::Image contactSheet(const std::vector<Thumbnail>& thumbnails) {
    const int columns = 8, cellW = kThumbWidth + 20, cellH = kThumbHeight + 56, top = 60;
    // Rounded up: 9 thumbnails take 2 rows, and an empty list still gets 1.
    const int rows =
        std::max<int>(1, (static_cast<int>(thumbnails.size()) + columns - 1) / columns);
    Canvas canvas(columns * cellW, top + rows * cellH);
    cairo_t* cr = canvas.cr();
    setColour(cr, colour("#f4f1ea"));
    cairo_paint(cr);
    TextStyle title;
    title.font = "Corbel";
    title.size = 28;
    title.fill = colour("ink");
    drawTextCentred(cr,
                    "Vardel2 stand-in assets: " + std::to_string(thumbnails.size()) + " pictures",
                    canvas.width() / 2.0, 30, canvas.width() - 40, 50, title);
    TextStyle small;
    small.font = "Corbel";
    small.size = 12;
    small.fill = colour("ink");
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cellW,
                  cy = top + static_cast<int>(i / columns) * cellH;
        const auto& t = thumbnails[i];
        const int x = cx + 10 + (kThumbWidth - t.image.width) / 2,
                  y = cy + 8 + (kThumbHeight - t.image.height) / 2;
        for (int yy = 0; yy < t.image.height; yy += 10)
            for (int xx = 0; xx < t.image.width; xx += 10) {
                const bool dark = ((xx / 10) + (yy / 10)) % 2 == 0;
                // Tiles at the right and bottom edges are cut to the picture: a width of 25 gives
                // 10, 10 and 5.
                cairo_rectangle(cr, x + xx, y + yy, std::min(10, t.image.width - xx),
                                std::min(10, t.image.height - yy));
                setColour(cr, dark ? colour("#cfcfcf") : colour("#ffffff"));
                cairo_fill(cr);
            }
        paintImage(cr, t.image, x, y, 1.0);
        // The half pixel puts the one-pixel line on whole pixels instead of across two.
        cairo_rectangle(cr, x - 0.5, y - 0.5, t.image.width + 1, t.image.height + 1);
        setColour(cr, colour("#9e9e9e"));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // drawParagraph() reads the label as Pango markup, so a plain & or < has to come escaped;
        // 0 centres it.
        drawParagraph(cr, t.label, cx + 6, cy + kThumbHeight + 12, cellW - 12, small, 0);
    }
    return canvas.toImage();
}

}  // namespace assetgen
