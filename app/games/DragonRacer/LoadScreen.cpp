/*
 * Covers the wait for loading and announces when it is over. The form is fixed at construction:
 * with instructions the order is start(), loadingDone(), then a touch; without them loadingDone()
 * ends the screen at once. Both paths meet in finish(), and waiting_ and done_ keep repeated calls
 * from announcing twice.
 */
#include "games/DragonRacer/LoadScreen.h"

#include "Root.h"
#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/touch.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"

namespace {

constexpr int kTouchListener = 1;

std::shared_ptr<gpu::Texture> picture(assets::AssetSet* set, const char* name) {
    return set ? set->getTexture(name) : nullptr;
}

}  // namespace

LoadScreen::LoadScreen(assets::AssetSet* parentAssets, sound::SoundManager* sm, bool instructions,
                       assets::AssetSet* globalAssets)
    : sm_(sm), instructions_(instructions) {
    setName("loadScreen");
    if (!globalAssets) globalAssets = Root::assets().get();
    if (instructions_) {
        picture_ = addChild(std::make_shared<gpu::Image>(picture(parentAssets, "LoadingScreen")));
        picture_->setName("LoadingScreen");
        text_ = addChild(std::make_shared<gpu::Image>(picture(parentAssets, "loading_text")));
        text_->setName("loading_text");
        text2_ = addChild(std::make_shared<gpu::Image>(picture(parentAssets, "loading_text2")));
        text2_->setName("loading_text2");
        // Centred by its own width: a picture 1000 wide and a text 200 wide give x 400. The second
        // text reuses this x, so the two start at the same left edge.
        text_->setPosition((picture_->width() - text_->width()) / 2, TEXT_Y);
        text_->setAlpha(0);
        text_->setTouchable(false);
        text2_->setPosition(text_->x(), TEXT_Y);
        text2_->setVisible(false);
        text2_->setTouchable(false);
    } else {
        picture_ = addChild(std::make_shared<gpu::Image>(picture(globalAssets, "loading")));
        picture_->setName("loading");
    }
    // Measured after the children are added, so the pivot is the middle of the content.
    const gpu::Rect whole = getBounds(this);
    setPivot(whole.x + whole.width / 2, whole.y + whole.height / 2);
}

void LoadScreen::start() {
    if (!instructions_) return;
    tween::Tweener::instance().to(text_, BLINK_SECONDS, {{"alpha", 1.0}},
                                  {.repeat = -1, .yoyo = true});
}

void LoadScreen::loadingDone() {
    if (done_ || waiting_) return;
    if (!instructions_) {
        finish();
        return;
    }
    auto& tweener = tween::Tweener::instance();
    // The blink repeats without end, so it has to be killed before the texts are swapped.
    tweener.killTweensOf(text_.get());
    text_->setVisible(false);
    text2_->setVisible(true);
    text2_->setAlpha(1);
    waiting_ = true;
    // A listener on the screen itself goes with the screen, so it may use `this`.
    addEventListener(gpu::events::kTouch, [this](core::Event& e) { onTouch(e); },
                     {this, kTouchListener});
    tweener.to(text2_, BLINK_SECONDS, {{"alpha", WAITING_ALPHA}}, {.repeat = -1, .yoyo = true});
}

void LoadScreen::onTouch(core::Event& event) {
    auto& touch = static_cast<gpu::TouchEvent&>(event);
    if (!waiting_ || !touch.getTouch(this, core::TouchPhase::Began)) return;
    waiting_ = false;
    if (sm_) sm_->play("tapToContinue", Zentrova::soundVolume);
    tween::Tweener::instance().killTweensOf(text2_.get());
    removeEventListener(gpu::events::kTouch, {this, kTouchListener});
    finish();
}

void LoadScreen::finish() {
    if (done_) return;
    done_ = true;
    // Holds a reference until the end of the method, because a listener or the removal may drop
    // the last outside one.
    auto keep = shared();
    if (text_) tween::Tweener::instance().killTweensOf(text_.get());
    if (text2_) tween::Tweener::instance().killTweensOf(text2_.get());
    // Sent while still attached: the event bubbles through the parents, which are gone after the
    // removal.
    dispatchEventWith(LOAD_SCREEN, true);
    removeFromParent(true);
}
