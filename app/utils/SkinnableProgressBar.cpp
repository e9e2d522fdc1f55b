/*
 * Shows progress as the bar picture's horizontal scale, which is also the only place the value is
 * kept: setRatio writes it and ratio reads it back.
 */
#include "utils/SkinnableProgressBar.h"

#include "common/Utils.h"

SkinnableProgressBar::SkinnableProgressBar(gpu::TexturePtr frameTexture, gpu::TexturePtr barTexture,
                                           double barX, double barY)
    : frame_(std::make_shared<gpu::Image>(std::move(frameTexture))),
      bar_(std::make_shared<gpu::Image>(std::move(barTexture))) {
    // The child order matters: the bar follows the frame.
    addChild(frame_);
    bar_->setPosition(barX, barY);
    bar_->setScaleX(0);
    addChild(bar_);
}

double SkinnableProgressBar::ratio() const {
    return bar_->scaleX();
}

void SkinnableProgressBar::setRatio(double value) {
    bar_->setScaleX(Utils::Clamp(value, 0, 1));
}
