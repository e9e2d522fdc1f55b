/*
 * Converts pictures row by row between 32-bit words with alpha in the top byte and separate R, G,
 * B, A bytes. Rows are located by stride, which may be longer than the pixels need.
 */
#include <cstring>

#include "platform/text/text.h"

namespace text {

core::Image imageFromArgb32(const std::uint8_t* data, int width, int height, int stride) {
    core::Image image(width, height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = image.pixel(0, y);
        for (int x = 0; x < image.width; ++x, out += 4) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            // Handled apart, as the division below would be by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128.
            out[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
            out[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
            out[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

void imageToArgb32(const core::Image& image, std::uint8_t* data, int stride) {
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint8_t* in = image.pixel(0, y);
        for (int x = 0; x < image.width; ++x, in += 4) {
            unsigned a = in[3];
            // Rounds to nearest as well: 128 at alpha 128 gives 16511 / 255, stored as 64.
            unsigned r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255,
                     b = (in[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace text
