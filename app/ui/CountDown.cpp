/*
 * Runs a count-down in a single text field as a chain of tweens and delayed calls, where one step
 * schedules the next. start() enters at popIn() or popOut(); popOut() leads to showNext(), which
 * loops back to popIn() until the final word is due, then showFinalWord(), spinAway() and
 * destroy() follow. The steps share shown_, the index of the entry on display, and text_, whose
 * being null stops a step that still fires after destroy().
 */
#include "ui/CountDown.h"

#include "platform/controls/text_case.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/text_field.h"
#include "platform/tween/tweener.h"

namespace {

constexpr double kBoxWidth = 1000;
constexpr double kBoxHeight = 400;
constexpr double kSmallScale = 0.5;
constexpr double kPopSeconds = 0.4;
constexpr double kBetweenNumbers = 0.3;
constexpr double kBeforeFinalWord = 0.5;
constexpr double kFinalPopSeconds = 0.3;
constexpr double kFinalHold = 0.75;
constexpr double kFinalShrinkScale = 0.4;
constexpr double kFinalShrinkSeconds = 0.4;
constexpr double kFinalFadeSeconds = 0.8;

}  // namespace

CountDown::CountDown(std::string finalWord, int num, double countDelay, double fontSize,
                     std::string fontName)
    : countDelay_(countDelay) {
    // A num of 3 gives "3", "2", "1" and then the final word. With 0 or less only the final word
    // is stored, so front() below has an entry in either case.
    for (int n = num; n >= 1; --n) sequence_.push_back(std::to_string(n));
    sequence_.push_back(controls::toUpperCase(finalWord));

    text_ = std::make_shared<gpu::TextField>(kBoxWidth, kBoxHeight, sequence_.front(),
                                             std::move(fontName), fontSize, 0xFFFFFF);
    text_->setHAlign(gpu::HAlign::Center);
    text_->setVAlign(gpu::VAlign::Center);
    // Scaling and the final turn work about the pivot, so the text grows and spins around its
    // middle.
    text_->setPivot(kBoxWidth / 2, kBoxHeight / 2);
    text_->setAlpha(0);
    text_->setScale(kSmallScale);
    addChild(text_);
}

void CountDown::start(bool show, double delayStart) {
    delayStart_ = delayStart;
    if (show) {
        popIn();
    } else {
        popOut();
    }
}

void CountDown::popIn() {
    if (!text_) return;
    tween::Tweener::instance().to(text_, kPopSeconds, {{"scale", 1.0}, {"alpha", 1.0}},
                                  {.delay = countDelay_,
                                   .ease = "elasticOut",
                                   .onComplete = core::weakBind(this, &CountDown::popOut)});
}

// The delay is what holds a number at full size. By default a number takes 1 + 0.4 s to come in, 1
// + 0.4 s to go out and 0.3 s until the next starts, 3.1 s in all.
void CountDown::popOut() {
    if (!text_) return;
    tween::Tweener::instance().to(
        text_, kPopSeconds, {{"scale", kSmallScale}, {"alpha", 0.0}},
        {.delay = countDelay_, .onComplete = core::weakBind(this, &CountDown::showNext)});
}

void CountDown::showNext() {
    if (!text_) return;
    ++shown_;
    // Past the end (a count of 0 or less) the final pop-in shows an empty text.
    text_->setText(shown_ < sequence_.size() ? sequence_[shown_] : std::string());
    // With the default four entries, shown_ 1 and 2 go back to popIn(), while 3 is the last index
    // (3 + 1 is not below 4) and takes the final word's route.
    if (shown_ + 1 < sequence_.size()) {
        tween::Tweener::instance().delayedCall(kBetweenNumbers,
                                               core::weakBind(this, &CountDown::popIn));
    } else {
        tween::Tweener::instance().delayedCall(kBeforeFinalWord,
                                               core::weakBind(this, &CountDown::showFinalWord));
    }
}

void CountDown::showFinalWord() {
    if (!text_) return;
    dispatchEventWith(COUNT_DONE, true);
    // A listener may have destroyed the count-down.
    if (!text_) return;
    // With no start delay the pop ends after 0.3 s, which leaves 0.45 s of the hold at full size.
    tween::Tweener::instance().to(text_, kFinalPopSeconds, {{"scale", 1.0}, {"alpha", 1.0}},
                                  {.delay = delayStart_, .ease = "elasticOut"});
    tween::Tweener::instance().delayedCall(kFinalHold, core::weakBind(this, &CountDown::spinAway));
}

void CountDown::spinAway() {
    if (!text_) return;
    auto& tweener = tween::Tweener::instance();
    tweener.to(text_, kFinalShrinkSeconds, {{"scale", kFinalShrinkScale}});
    // The clean-up hangs on the longer of the two tweens; the shrink is over after 0.4 s, the fade
    // and turn after 0.8 s.
    tweener.to(text_, kFinalFadeSeconds, {{"alpha", 0.0}, {"rotation", 360.0}},
               {.onComplete = core::weakBind(this, &CountDown::destroy)});
}

void CountDown::destroy() {
    if (!text_) return;
    tween::Tweener::instance().killTweensOf(text_.get());
    // Emptying text_ first makes a nested destroy() return at its check, while the local pointer
    // keeps the field alive until it is removed.
    std::shared_ptr<gpu::TextField> text = std::move(text_);
    removeChild(text, true);
}
