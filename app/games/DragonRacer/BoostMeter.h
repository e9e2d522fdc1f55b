#pragma once
// The start meter: a bar with a slider that the child taps forward during the count-down
// while the race drains it. Its four stages light up one picture each, with a sound the
// first time, and decide the player's starting place.
#include <array>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "platform/sound/sound_manager.h"

class BoostMeter : public gpu::Sprite {
  public:
    static constexpr int MINIMUM = 20;
    static constexpr double SLIDER_Y = 78;

    BoostMeter(const assets::AssetSet& parentAssets, sound::SoundManager& sm);

    void chargeMeter(int num = 8);
    void dropSlider(int num);
    // The starting place, 1 to 4.
    int getPosition() const;
    void Destroy() { removeChildren(0, -1, true); }

    int charge = 0;
    int minimum = MINIMUM;
    int maxCharge = 0;

    const gpu::SpritePtr& slider() const { return sliders; }
    // The stage picture "Meter_<n>", n from 1 to 4.
    const gpu::ImagePtr& stagePicture(int n) const {
        return meters_[static_cast<std::size_t>(n - 1)];
    }

  private:
    // F, the charge above the minimum, against a fraction of maxCharge.
    bool reached(double fraction) const { return charge - minimum >= fraction * maxCharge; }
    void light(int stage, const char* sound);

    sound::SoundManager& sm_;
    gpu::ImagePtr bg;
    gpu::SpritePtr sliders;
    std::array<gpu::ImagePtr, 4> meters_;
};
