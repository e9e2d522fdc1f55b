/*
 * Turns touches into a pressed look and a "triggered" event. The picture sits in a sprite inside
 * the button, so the press effect scales that sprite and leaves the button's own scale and
 * position alone. Touches reach onTouch through a listener on the button itself, and the pressed
 * state changes only in setDown.
 */
#include "platform/gpu/button.h"

#include "platform/gpu/stage.h"
#include "platform/gpu/touch.h"

namespace gpu {
namespace {
// How far outside its bounds a finger may wander before the button lets go.
constexpr double kMaxDragDistance = 50;
}  // namespace

Button::Button(std::shared_ptr<Texture> upState, std::shared_ptr<Texture> downState)
    : up_(std::move(upState)), downTexture_(std::move(downState)) {
    contents_ = std::make_shared<Sprite>();
    image_ = std::make_shared<Image>(up_);
    contents_->addChild(image_);
    addChild(contents_);
    addEventListener(events::kTouch, [this](core::Event& e) {
        if (auto* t = dynamic_cast<TouchEvent*>(&e)) onTouch(*t);
    });
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-press lets go without an event; the later release is ignored.
    if (!enabled) setDown(false);
}

void Button::setUpState(std::shared_ptr<Texture> t) {
    up_ = std::move(t);
    // A pressed button without a down texture is still showing the up picture, so it changes at
    // once.
    if (!down_ || !downTexture_) image_->setTexture(up_);
    image_->readjustSize();
}

void Button::setDownState(std::shared_ptr<Texture> t) {
    downTexture_ = std::move(t);
    if (down_ && downTexture_) image_->setTexture(downTexture_);
}

void Button::filterChanged() {
    image_->setFilter(filter());
}

void Button::setDown(bool down) {
    if (down == down_) return;
    down_ = down;
    image_->setTexture(down && downTexture_ ? downTexture_ : up_);
    double s = down ? scaleWhenDown_ : 1.0;
    contents_->setScale(s);
    // Shrink about the centre of the up picture.
    double w = up_ ? up_->width() : 0, h = up_ ? up_->height() : 0;
    // An up picture of 100 by 40 at scale 0.9 moves by 5 and 2.
    contents_->setPosition((1 - s) / 2 * w, (1 - s) / 2 * h);
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) return;
    const Touch* touch = event.getTouch(this);
    if (touch == nullptr) return;
    if (touch->phase == core::TouchPhase::Began) {
        setDown(true);
    } else if (touch->phase == core::TouchPhase::Moved && down_ != false) {
        // These are the bounds of the shrunken picture: 100 units at 0.9 span 5 to 95, so the
        // finger may reach from -45 to 145.
        Rect b = getBounds(stage());
        bool near = touch->globalX >= b.x - kMaxDragDistance &&
                    touch->globalY >= b.y - kMaxDragDistance &&
                    touch->globalX <= b.right() + kMaxDragDistance &&
                    touch->globalY <= b.bottom() + kMaxDragDistance;
        if (!near) setDown(false);
    } else if (touch->phase == core::TouchPhase::Moved) {
        Rect b = getBounds(stage());
        if (b.containsClosed(touch->globalX, touch->globalY)) setDown(true);
    } else if (touch->phase == core::TouchPhase::Ended) {
        // Read before setDown clears it: a finger that ends while the button is un-pressed
        // triggers nothing.
        bool wasDown = down_;
        setDown(false);
        if (wasDown) dispatchEventWith(events::kTriggered, true);
    }
}

void Button::dispose() {
    up_.reset();
    downTexture_.reset();
    DisplayObjectContainer::dispose();
}

}  // namespace gpu
