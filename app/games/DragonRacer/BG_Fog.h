#pragma once
#include <array>

#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/texture.h"

// A band of three fog pictures, neighbours overlapping by 50, that wrap as a ring.
class BG_Fog : public gpu::Sprite {
  public:
    static constexpr double OVERLAP = 50;

    explicit BG_Fog(const gpu::TexturePtr& img);

    void Move(double speed);
    const gpu::ImagePtr& picture(int i) const { return pictures_[static_cast<std::size_t>(i)]; }

    double parallax = 0;

  private:
    std::array<gpu::ImagePtr, 3> pictures_;
};
