/*
 * Keeps a whole-number charge that chargeMeter raises and dropSlider lowers, and shows it through
 * the slider's x and the visible stage pictures. Raising is capped at maxCharge and lowering at
 * minimum. The stages split at a quarter, a half and three quarters of maxCharge, measured above
 * the minimum, and getPosition tests the same thresholds.
 */
#include "games/DragonRacer/BoostMeter.h"

#include <algorithm>

#include "Zentrova.h"
#include "games/DragonRacer/RacerObject.h"

BoostMeter::BoostMeter(const assets::AssetSet& parentAssets, sound::SoundManager& sm) : sm_(sm) {
    bg = addChild(racerImage(parentAssets, "TapMeter"));
    sliders = std::make_shared<gpu::Sprite>();
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "Meter_" + std::to_string(n);
        auto picture = racerImage(parentAssets, name);
        picture->setVisible(n == 1);
        meters_[static_cast<std::size_t>(n - 1)] = sliders->addChild(picture);
    }
    const gpu::Rect bounds = sliders->getBounds(sliders.get());
    // With the pivot at the centre, setting x to the charge places the slider's middle there, not
    // its left edge.
    sliders->setPivot(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    sliders->setPosition(sliders->width(), SLIDER_Y);
    sliders->setTouchable(false);
    addChild(sliders);
    // Measured after the children are added, since they give the width: 420 wide allows a charge
    // of 400.
    maxCharge = static_cast<int>(width() - 20);
}

void BoostMeter::light(int stage, const char* sound) {
    const gpu::ImagePtr& picture = stagePicture(stage);
    // A stage already lit returns here, so further taps do not repeat its sound.
    if (picture->visible()) return;
    if (!sm_.isPlaying(sound)) sm_.play(sound, Zentrova::soundVolume);
    picture->setVisible(true);
}

void BoostMeter::chargeMeter(int num) {
    if (charge >= maxCharge) return;
    charge = std::min(charge + num, maxCharge);
    sliders->setX(charge);
    // With maxCharge 400 and minimum 20 the stages light at charges 120, 220 and 320.
    if (reached(0.75)) {
        light(4, "charge_High");
    } else if (reached(0.5)) {
        light(3, "charge_Medium");
    } else if (reached(0.25)) {
        light(2, "charge_Low");
    } else if (stagePicture(2)->visible()) {
        for (int n = 2; n <= 4; ++n) stagePicture(n)->setVisible(false);
    }
}

void BoostMeter::dropSlider(int num) {
    charge = std::max(charge - num, minimum);
    sliders->setX(charge);
    // One call puts out at most one picture, the highest first.
    if (!reached(0.75) && stagePicture(4)->visible())
        stagePicture(4)->setVisible(false);
    else if (!reached(0.5) && stagePicture(3)->visible())
        stagePicture(3)->setVisible(false);
    else if (!reached(0.25) && stagePicture(2)->visible())
        stagePicture(2)->setVisible(false);
}

int BoostMeter::getPosition() const {
    if (!reached(0.25)) return 4;
    if (!reached(0.5)) return 3;
    if (!reached(0.75)) return 2;
    return 1;
}
