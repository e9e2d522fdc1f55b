#pragma once
#include <cstdint>
#include <vector>

namespace core {

// A decoded picture: straight (not premultiplied) alpha, 8 bits a channel,
// bytes in the order R, G, B, A, rows top to bottom without padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
        rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

}  // namespace core
