#pragma once
#include <cstdint>

#include "platform/core/image.h"

namespace gpu {

// A picture with an effect baked in; offsetX/Y say how far it reaches left of and above
// the original picture's origin.
struct FilterResult {
    core::Image pixels;
    int offsetX = 0;
    int offsetY = 0;
};

// An effect computed once on the CPU from an object's picture (not every frame).
class Filter {
  public:
    virtual ~Filter() = default;
    virtual FilterResult apply(const core::Image& picture) const = 0;
};

// A blurred copy of the picture's alpha in one colour, drawn under the picture.
// `blur` is in the framework's usual units (1 = a soft edge of a few pixels);
// `strength` multiplies the shadow's alpha before it is clipped to 1.
class DropShadowFilter : public Filter {
  public:
    explicit DropShadowFilter(double distance = 4, double angleRadians = 0.785,
                              std::uint32_t color = 0x000000, double alpha = 0.5, double blur = 1,
                              double strength = 1)
        : distance_(distance),
          angle_(angleRadians),
          color_(color),
          alpha_(alpha),
          blur_(blur),
          strength_(strength) {}
    FilterResult apply(const core::Image& picture) const override;

  private:
    double distance_, angle_;
    std::uint32_t color_;
    double alpha_, blur_, strength_;
};

// A drop shadow without offset: a coloured halo around the picture.
class GlowFilter : public Filter {
  public:
    explicit GlowFilter(std::uint32_t color = 0xFFFF00, double alpha = 1, double blur = 1,
                        double strength = 1)
        : shadow_(0, 0, color, alpha, blur, strength) {}
    FilterResult apply(const core::Image& picture) const override { return shadow_.apply(picture); }

  private:
    DropShadowFilter shadow_;
};

// Blurs an alpha plane of w by h in place: three box passes each way, radius r.
void blurAlpha(std::vector<float>& plane, int w, int h, int radius);

}  // namespace gpu
