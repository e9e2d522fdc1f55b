#pragma once
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

// A progress bar of two pictures: the frame, and the bar inside it that grows from its
// left edge as its horizontal scale follows the progress.
class SkinnableProgressBar : public gpu::Sprite {
  public:
    SkinnableProgressBar(gpu::TexturePtr frameTexture, gpu::TexturePtr barTexture, double barX = 5,
                         double barY = 5);

    double ratio() const;
    // Clamped to [0, 1].
    void setRatio(double value);

    const gpu::ImagePtr& bar() const { return bar_; }

  private:
    gpu::ImagePtr frame_;
    gpu::ImagePtr bar_;
};
