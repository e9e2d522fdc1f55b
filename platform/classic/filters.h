#pragma once
#include <cstdint>
#include <variant>
#include <vector>

namespace classic {

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;  // blur passes
    bool inner = false;
    bool knockout = false;
};

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;  // degrees
    std::uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4, blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
};

struct BlurFilter {
    double blurX = 4, blurY = 4;
    int quality = 1;
};

using Filter = std::variant<GlowFilter, DropShadowFilter, BlurFilter>;

// How far a filter list reaches beyond the drawn pixels, in the object's device pixels.
struct FilterReach {
    double left = 0, top = 0, right = 0, bottom = 0;
};
FilterReach filterReach(const std::vector<Filter>& filters);

// Applies the filters in order to premultiplied ARGB32 rows (cairo's format), in place.
// The picture must already hold the reach of the filters around the drawn pixels.
void applyFilters(const std::vector<Filter>& filters, std::uint32_t* pixels, int width, int height,
                  int stride);

}  // namespace classic
