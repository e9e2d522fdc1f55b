/*
 * Links three slider thumbs to the global volumes. The constructor places each thumb from its
 * current volume, and make attaches the listeners afterwards, because a weak hold on the panel
 * cannot be taken while its constructor runs. Dragging moves only the thumb; its release turns the
 * position back into a volume, and OK writes the global volumes to the store before announcing the
 * close.
 */
#include "ui/Settings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/touch.h"
#include "platform/store/store.h"

std::shared_ptr<Settings> Settings::make(const Pictures& pictures) {
    auto panel = std::make_shared<Settings>(pictures);
    panel->listen();
    return panel;
}

// With a maximum of 1, volume 0.5 gives 185 + 305 * 0.5 = 337.5. A volume of 0 out of 0 gives NaN
// and lands on startX.
double Settings::thumbX(double volume, double maximum) {
    const double x = startX + barWidth * (volume / maximum);
    // Only a broken volume lies off the bar; its thumb sits at the nearer end, where it can
    // still be seen and dragged.
    if (std::isnan(x)) return startX;
    // NaN compares false with both ends and would pass through clamp, so it is caught first.
    return std::clamp(x, startX, endX);
}

// The inverse of thumbX: 337.5 gives 0.5. It does not clamp; the 0 to 1 range relies on thumbs
// staying between startX and endX.
double Settings::share(double x) {
    return (x - startX) / barWidth;
}

Settings::Settings(const Pictures& pictures) : pictures_(pictures) {
    frame_ = addChild(std::make_shared<gpu::Image>(pictures.frame));

    // The rows follow the thumb's height: at 40 the centres lie at y 89, 144 and 198.
    const double thumbHeight = pictures.slider ? pictures.slider->height() : 0;
    const double musicY = 89;
    const double soundY = musicY + thumbHeight + 15;
    const double voiceY = soundY + thumbHeight + 14;
    musicSlider_ =
        addThumb("music", thumbX(Zentrova::musicVolume, Zentrova::musicVolumeMax), musicY);
    soundSlider_ = addThumb("sound", thumbX(Zentrova::soundVolume, 1), soundY);
    voiceSlider_ = addThumb("voice", thumbX(Zentrova::voiceVolume, 1), voiceY);

    // Centred on the panel as built so far, its top 105 above the panel's bottom.
    const gpu::Rect built = getBounds(this);
    ok_BTN_ = std::make_shared<gpu::Image>(pictures.ok);
    ok_BTN_->setName("ok");
    ok_BTN_->setX(built.x + (built.width - ok_BTN_->width()) / 2);
    ok_BTN_->setY(built.height - 105);
    addChild(ok_BTN_);
}

gpu::ImagePtr Settings::addThumb(const char* name, double x, double y) {
    auto thumb = std::make_shared<gpu::Image>(pictures_.slider);
    thumb->setName(name);
    // The pivot is the middle, so a thumb's x is its centre, the point that thumbX and share work
    // with.
    thumb->setPivot(thumb->width() / 2, thumb->height() / 2);
    thumb->setPosition(x, y);
    return addChild(thumb);
}

void Settings::listen() {
    // Listeners hold the panel weakly: the panel owns the thumbs that hold them.
    for (const gpu::ImagePtr& thumb : {musicSlider_, soundSlider_, voiceSlider_}) {
        // std::ref passes the thumb itself, not a copy; applyVolume recognises thumbs by address.
        thumb->addEventListener(
            gpu::events::kTouch,
            core::weakBindEvent<gpu::TouchEvent>(this, &Settings::onThumbTouch, std::ref(*thumb)));
    }
    ok_BTN_->addEventListener(gpu::events::kTouch,
                              core::weakBindEvent<gpu::TouchEvent>(this, &Settings::onOkTouch));
}

void Settings::onThumbTouch(gpu::TouchEvent& event, gpu::Image& thumb) {
    if (event.getTouch(&thumb, core::TouchPhase::Began)) dragging_ = true;
    if (const gpu::Touch* moved = event.getTouch(&thumb, core::TouchPhase::Moved);
        moved && dragging_) {
        // Measured in the panel's space, like startX and endX; a pointer at 500 leaves the thumb
        // at 490.
        const double x = moved->getLocation(this).x;
        thumb.setX(std::clamp(x, startX, endX));
    }
    // A press without a move ends here too, and rewrites the volume from the unmoved thumb.
    if (event.getTouch(&thumb, core::TouchPhase::Ended)) {
        dragging_ = false;
        applyVolume(thumb);
    }
}

void Settings::applyVolume(const gpu::Image& thumb) {
    const double t = share(thumb.x());
    if (&thumb == musicSlider_.get()) {
        // The share is scaled back by the same maximum that placed the thumb in the constructor.
        Zentrova::musicVolume = t * Zentrova::musicVolumeMax;
    } else if (&thumb == soundSlider_.get()) {
        Zentrova::soundVolume = t;
    } else if (&thumb == voiceSlider_.get()) {
        Zentrova::voiceVolume = t;
    }
}

void Settings::onOkTouch(gpu::TouchEvent& event) {
    if (!event.getTouch(ok_BTN_.get(), core::TouchPhase::Began)) return;
    // Saving comes first, so the values are stored before any listener reacts to the event.
    saveVolumes();
    dispatchEventWith(HIDE_SETTINGS, true);
}

void Settings::saveVolumes() {
    const std::shared_ptr<store::Store>& saved = Vardel2::savedVariablesObject;
    // Without a store the volumes still hold in the globals.
    if (!saved) return;
    saved->setNumber("musicVolume", Zentrova::musicVolume);
    saved->setNumber("voiceVolume", Zentrova::voiceVolume);
    saved->setNumber("soundVolume", Zentrova::soundVolume);
    saved->flush();
}
