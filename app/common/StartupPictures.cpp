/*
 * Builds the start-up pictures in memory by writing pixels. fill is the drawing step they share:
 * it writes an opaque rectangle with optionally rounded corners, clipped to the image. The picture
 * is laid down as one-row fills and the rendered title is then blended over them, so the
 * background has to come first.
 */
#include "common/StartupPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text.h"

// Drawn here until the generated built-in pictures are part of the program.
namespace StartupPictures {
namespace {

void fill(core::Image& image, int x0, int y0, int w, int h, std::uint32_t rgb, int radius) {
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            // Distance past the nearest corner centre on this axis, 0 between the centres. With x0
            // 0, w 410 and radius 18 the centres are 18 and 391, so x = 5 gives 13.
            int dx = std::max({x0 + radius - x, x - (x0 + w - 1 - radius), 0});
            int dy = std::max({y0 + radius - y, y - (y0 + h - 1 - radius), 0});
            if (dx * dx + dy * dy > radius * radius) continue;
            std::uint8_t* p = image.pixel(x, y);
            p[0] = (rgb >> 16) & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = 255;
        }
    }
}

}  // namespace

core::Image picture() {
    core::Image image(1024, 576);
    for (int y = 0; y < image.height; ++y) {
        double t = static_cast<double>(y) / image.height;
        std::uint32_t rgb = (static_cast<std::uint32_t>(40 + 30 * t) << 16) |
                            (static_cast<std::uint32_t>(90 + 60 * t) << 8) |
                            static_cast<std::uint32_t>(170 + 40 * t);
        fill(image, 0, y, image.width, 1, rgb, 0);
    }
    text::Style style;
    style.size = 96;
    style.bold = true;
    style.color = 0xFFF4C2;
    core::Image title = text::render("Vardel2", style, 4);
    int ox = (image.width - title.width) / 2, oy = 230;
    for (int y = 0; y < title.height; ++y) {
        for (int x = 0; x < title.width; ++x) {
            if (ox + x < 0 || ox + x >= image.width || oy + y >= image.height) continue;
            const std::uint8_t* g = title.pixel(x, y);
            std::uint8_t* p = image.pixel(ox + x, oy + y);
            // Blends by the title's alpha: 255 takes the title's colour, 0 keeps the background.
            // The alpha that fill set stays.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((g[c] * g[3] + p[c] * (255 - g[3])) / 255);
        }
    }
    return image;
}

core::Image progressFrame() {
    core::Image image(410, 40);
    fill(image, 0, 0, 410, 40, 0x1F2A44, 18);
    // Inset and radius both differ by 3, so the border stays even round the corners.
    fill(image, 3, 3, 404, 34, 0xF2F5FA, 15);
    return image;
}

core::Image progressBar() {
    core::Image image(400, 30);
    fill(image, 0, 0, 400, 30, 0xFFB020, 14);
    return image;
}

}  // namespace StartupPictures
