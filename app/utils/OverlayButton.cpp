/*
 * Add builds the button and ties its click to onClick, which passes the event to the stored
 * callback; Destroy unties it.
 */
#include "utils/OverlayButton.h"

#include "common/Utils.h"
#include "platform/classic/bitmap.h"

std::shared_ptr<OverlayButton> OverlayButton::Add(classic::DisplayObjectContainer& container,
                                                  const classic::Rect& rect, Callback callback) {
    auto spot = std::make_shared<OverlayButton>();
    spot->callback = std::move(callback);
    spot->container = &container;
    spot->rect = rect;
    auto pixel = classic::Bitmap::create(classic::BitmapData::create(1, 1, false, 0xFF000000));
    spot->button = classic::SimpleButton::create(pixel, pixel, pixel, pixel);
    spot->button->setPosition(rect.x, rect.y);
    // The picture is one pixel wide and high, so the scale equals the size: a width of 204 needs a
    // scale of 204.
    spot->button->setScaleX(rect.width);
    spot->button->setScaleY(rect.height);
    spot->button->setAlpha(0);
    Utils::addHandler(spot->button.get(), "click", spot, &OverlayButton::onClick);
    container.addChild(spot->button);
    return spot;
}

void OverlayButton::onClick(core::Event& e) {
    if (callback) callback(e);
}

void OverlayButton::Destroy() {
    // Must name the same object, event and method that Add registered.
    Utils::removeHandler(button.get(), "click", this, &OverlayButton::onClick);
}
