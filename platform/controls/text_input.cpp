/*
 * Joins a text display, a caret and an EditBuffer into a touch-operated input, with one input
 * focused at a time. A touch ending in the box calls setFocus, which connects typed text, edit
 * keys and stage touches; release undoes all of it. Accepted edits go through the buffer to
 * changed, which updates the display and caret and then dispatches kChange.
 */
#include "platform/controls/text_input.h"

#include <SDL.h>

#include "platform/core/input.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/stage.h"
#include "platform/gpu/touch.h"

namespace controls {
namespace {

// Not owned. release clears it and the destructor calls release, so it does not outlive the input.
TextInput* gFocused = nullptr;

// Keyed by input, so removing the stage listener leaves those of other inputs alone.
constexpr core::ListenerKey stageKey(const TextInput* input) {
    return {input, 1};
}

// The soft keyboard, and on the desktop the delivery of typed text, follow the focus.
void startTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void stopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace

TextInput::TextInput(double width, double height) {
    field_ = std::make_shared<gpu::TextField>(width, height);
    field_->setVAlign(gpu::VAlign::Center);
    addChild(field_);
    caret_ = std::make_shared<gpu::Quad>(2, height * 0.7, 0xFFFFFF);
    caret_->setVisible(false);
    caret_->setTouchable(false);
    addChild(caret_);
    addEventListener(gpu::events::kTouch,
                     [this](core::Event& e) { onTouch(static_cast<gpu::TouchEvent&>(e)); },
                     {this, 0});
    addEventListener(gpu::events::kRemovedFromStage, [this](core::Event&) { clearFocus(); },
                     {this, 0});
}

TextInput::~TextInput() {
    // No kFocusOut is sent from an object that is being destroyed.
    release(false);
}

TextInput* TextInput::focusedInput() {
    return gFocused;
}

void TextInput::setText(std::string text) {
    // Setting the same text again sends no kChange, so a listener that writes the text back does
    // not loop.
    if (text == buffer_.text()) return;
    buffer_.setText(std::move(text));
    changed();
}

void TextInput::setFocus() {
    if (focused_ || isDisposed()) return;
    // Has to run before startTextInput below, since the other input's release stops text input.
    if (gFocused) gFocused->clearFocus();
    focused_ = true;
    gFocused = this;
    // The connections hold weak pointers so that they do not keep the input alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto& input = core::Input::instance();
    textSlot_ = input.text.connect([weak](const core::TextEvent& e) {
        if (auto me = weak.lock()) static_cast<TextInput&>(*me).onText(e.utf8);
    });
    editKeySlot_ = input.editKey.connect([weak](const std::string& key) {
        if (auto me = weak.lock()) static_cast<TextInput&>(*me).onEditKey(key);
    });
    if (gpu::Stage* stage = this->stage()) {
        // Remembered because stage() may no longer return this stage when release removes the
        // listener.
        watchedStage_ = stage->shared();
        stage->addEventListener(
            gpu::events::kTouch,
            [weak](core::Event& e) {
                if (auto me = weak.lock()) {
                    static_cast<TextInput&>(*me).onStageTouch(static_cast<gpu::TouchEvent&>(e));
                }
            },
            stageKey(this));
    }
    startTextInput();
    placeCaret();
    caret_->setVisible(true);
    dispatchEventWith(events::kFocusIn);
}

void TextInput::clearFocus() {
    if (!focused_) return;
    release(true);
}

void TextInput::release(bool notify) {
    if (!focused_) return;
    // Cleared first, so a nested or repeated call returns at once.
    focused_ = false;
    if (gFocused == this) gFocused = nullptr;
    auto& input = core::Input::instance();
    input.text.disconnect(textSlot_);
    input.editKey.disconnect(editKeySlot_);
    if (auto stage = watchedStage_.lock()) {
        stage->removeEventListener(gpu::events::kTouch, stageKey(this));
    }
    watchedStage_.reset();
    stopTextInput();
    caret_->setVisible(false);
    // Sent last, so listeners find the focus fully released and can set it elsewhere.
    if (notify) dispatchEventWith(events::kFocusOut);
}

void TextInput::onTouch(gpu::TouchEvent& event) {
    const gpu::Touch* touch = event.getTouch(this, gpu::TouchPhase::Ended);
    if (!touch || focused_) return;
    gpu::Point p = touch->getLocation(this);
    gpu::Rect box = field_->box();
    // A touch can end away from where it began, so its final position decides.
    if (p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height) {
        setFocus();
    }
}

void TextInput::onStageTouch(gpu::TouchEvent& event) {
    if (!focused_) return;
    for (const gpu::Touch& touch : event.touches()) {
        if (touch.phase == gpu::TouchPhase::Began && !touch.isTouching(this)) {
            clearFocus();
            return;
        }
    }
}

void TextInput::onText(const std::string& utf8) {
    if (focused_ && buffer_.type(utf8)) changed();
}

// Enter ends editing and adds no line break. Backspace on an empty buffer sends no kChange.
void TextInput::onEditKey(const std::string& key) {
    if (!focused_) return;
    if (key == "enter") {
        clearFocus();
    } else if (key == "backspace" && buffer_.backspace()) {
        changed();
    }
}

void TextInput::changed() {
    field_->setText(buffer_.text());
    if (focused_) placeCaret();
    dispatchEventWith(events::kChange);
}

void TextInput::placeCaret() {
    gpu::Rect box = field_->box();
    gpu::Rect ink = field_->textBounds();
    double x = ink.x + ink.width + 2;
    // Empty text has no ink to follow, so alignment places the caret: in a box from 0 to 100, at 2
    // for left, 96 for right and 50 for centre.
    if (buffer_.text().empty()) {
        x = field_->hAlign() == gpu::HAlign::Left    ? box.x + 2
            : field_->hAlign() == gpu::HAlign::Right ? box.x + box.width - 4
                                                     : box.x + box.width / 2;
    }
    caret_->setColor(field_->color());
    caret_->setPosition(x, box.y + (box.height - caret_->height()) / 2);
}

void TextInput::dispose() {
    // Later calls find focused_ false, so the destructor's release does nothing more.
    release(false);
    gpu::Sprite::dispose();
}

}  // namespace controls
