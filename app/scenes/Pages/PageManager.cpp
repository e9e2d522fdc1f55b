#include "scenes/Pages/PageManager.h"

#include "Zentrova.h"
#include "platform/core/log.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/sound/mixer.h"
#include "platform/tween/tweener.h"
#include "scenes/Pages/StoryWords.h"

namespace {
constexpr core::ListenerKey kSoundSwitchKey{nullptr, 0x50D};
}

std::shared_ptr<PageManager> PageManager::make(int num) {
    auto scene = std::make_shared<PageManager>(num);
    scene->start();
    return scene;
}

PageManager::PageManager(int) {}

PageManager::~PageManager() {
    if (activatedSlot_) host::Runtime::instance().activated.disconnect(activatedSlot_);
    if (deactivatedSlot_) host::Runtime::instance().deactivated.disconnect(deactivatedSlot_);
}

void PageManager::start() {
    layer_ = addChild(std::make_shared<gpu::Sprite>());
    std::weak_ptr<PageManager> weak = std::static_pointer_cast<PageManager>(shared());
    addEventListener("dispose", [weak](core::Event&) {
        if (auto self = weak.lock()) self->DisposeScene();
    });
    addEventListener(TRANSITION_FINISHED, [weak](core::Event&) {
        if (auto self = weak.lock()) self->TransitionFinished();
    });
    assets_ = PageAssets::make();
    assets_->enqueue("textures/1x/Pages/NavObjects");
    assets_->enqueue("Narration");
    assets_->enqueue("audio/PageMusic");
    assets_->loadQueue([weak](double ratio) {
        auto self = weak.lock();
        if (ratio < 1.0 || !self || self->disposed_) return;
        if (auto* layer = gpu::DisplayLayer::current())
            layer->juggler().delayedCall(
                0.15, [] { host::Runtime::instance().requestGarbageCollection(); });
        self->BuildScene();
    });
}

void PageManager::BuildScene() {
    soundManager_ = std::make_unique<sound::SoundManager>();
    // The registry of Root and its global "homeButton" join here once the shell offers them.
    NarrationSound = assets_->getSound("story narration");
    NarrationXML = assets_->getXml("page_strings");

    page_ = BookPage::make(std::make_shared<gpu::Image>(assets_->getTexture("Text_Holder")));
    layer_->addChild(page_);

    auto button = [&](const char* up, const char* down) {
        auto b = std::make_shared<gpu::Button>(assets_->getTexture(up),
                                               down ? assets_->getTexture(down) : nullptr);
        layer_->addChild(b);
        return b;
    };
    std::weak_ptr<PageManager> weak = std::static_pointer_cast<PageManager>(shared());
    auto on = [weak](void (PageManager::*method)()) {
        return [weak, method](core::Event&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    back_ = button("Button_Left_Static", "Button_Left_Glow");
    back_->setPivot(back_->width() / 2, back_->height() / 2);
    back_->setPosition(Zentrova::SCREEN_START_X + Zentrova::STAGE_OFFSET + back_->width() / 2,
                       back_->height() / 2);
    back_->setVisible(false);
    back_->setAlpha(0);
    forward_ = button("Button_Right_Static", "Button_Right_Glow");
    forward_->setPivot(forward_->width() / 2, forward_->height() / 2);
    forward_->setPosition(
        Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET - forward_->width() / 2,
        forward_->height() / 2);
    forward_->setAlpha(0);
    forward_->setTouchable(false);
    home_ = button("Button_Home_Static", "Button_Home_Glow");
    home_->setScaleWhenDown(0.9);
    home_->setPosition(173 + Zentrova::STAGE_OFFSET, 668);
    soundOff_ = button("Button_Sound_Off", nullptr);
    soundOff_->setPosition(1115 + Zentrova::STAGE_OFFSET, 668);
    soundOn_ = button("Button_Sound_On", nullptr);
    soundOn_->setPosition(1115 + Zentrova::STAGE_OFFSET, 668);
    soundOff_->setVisible(muted);
    soundOff_->setTouchable(muted);
    soundOn_->setVisible(!muted);
    soundOn_->setTouchable(!muted);
    back_->addEventListener(gpu::events::kTriggered, on(&PageManager::GoToPreviousPage));
    forward_->addEventListener(gpu::events::kTriggered, on(&PageManager::GoToNextPage));
    home_->addEventListener(gpu::events::kTriggered, on(&PageManager::ToMenu));

    tween::Tweener::instance().to(forward_, 1.0, {{"alpha", 1.0}}, {.delay = 3.0});
    tween::Tweener::instance().delayedCall(3.0, [weak] {
        if (auto self = weak.lock()) self->TurnOnButton();
    });

    core::Log::debug("Starting book");
    PlayMusic();
    activatedSlot_ = host::Runtime::instance().activated.connect([weak] {
        if (auto self = weak.lock()) self->FocusGained();
    });
    deactivatedSlot_ = host::Runtime::instance().deactivated.connect([weak] {
        if (auto self = weak.lock()) self->FocusLost();
    });
}

void PageManager::subscribeSoundSwitch(bool subscribe) {
    std::weak_ptr<PageManager> weak = std::static_pointer_cast<PageManager>(shared());
    for (auto& b : {soundOn_, soundOff_}) {
        b->removeEventListener(gpu::events::kTriggered, {this, kSoundSwitchKey.tag});
        if (subscribe)
            b->addEventListener(gpu::events::kTriggered,
                                [weak](core::Event&) {
                                    if (auto self = weak.lock()) self->Mute();
                                },
                                {this, kSoundSwitchKey.tag});
    }
}

void PageManager::TurnOnButton() {
    forward_->setTouchable(true);
    subscribeSoundSwitch(true);
}

void PageManager::stopMusic() {
    music_.stop();
    music_ = {};
}

void PageManager::PlayMusic() {
    if (music_) return;
    track_ = assets_->getSound(pages::musicForPage(page_ ? page_->currentPage : 1));
    if (!muted && track_) music_ = sound::play(track_, 0, 9, Zentrova::musicVolume * 0.6);
}

void PageManager::turn(bool forward) {
    tween::Tweener::instance().killDelayedCalls(page_->beginNarrationKey());
    subscribeSoundSwitch(false);
    for (auto& arrow : {back_, forward_}) {
        tween::Tweener::instance().to(arrow, 0.5, {{"alpha", 0.0}});
        arrow->setTouchable(false);
    }
    stopMusic();
    if (forward)
        page_->NextPage();
    else
        page_->PreviousPage();
    PlayMusic();
    back_->setVisible(page_->currentPage != 1);
    forward_->setVisible(page_->currentPage != MAX_PAGE);
}

void PageManager::GoToNextPage() {
    turn(true);
}
void PageManager::GoToPreviousPage() {
    turn(false);
}

void PageManager::TransitionFinished() {
    core::Log::debug("We start fade in heres");
    std::weak_ptr<PageManager> weak = std::static_pointer_cast<PageManager>(shared());
    for (auto& arrow : {back_, forward_})
        tween::Tweener::instance().to(arrow, 0.5, {{"alpha", 1.0}}, {.delay = 3.0});
    tween::Tweener::instance().delayedCall(3.5, [weak] {
        if (auto self = weak.lock()) self->ActivateButtons();
    });
}

void PageManager::ActivateButtons() {
    back_->setTouchable(true);
    forward_->setTouchable(true);
    subscribeSoundSwitch(true);
}

void PageManager::Mute() {
    if (!muted) {
        muted = true;
        stopMusic();
        page_->MuteNarration(true);
        soundOn_->setVisible(false);
        soundOn_->setTouchable(false);
        soundOff_->setVisible(true);
        soundOff_->setTouchable(true);
    } else {
        muted = false;
        PlayMusic();
        page_->MuteNarration(false);
        soundOn_->setVisible(true);
        soundOn_->setTouchable(true);
        soundOff_->setVisible(false);
        soundOff_->setTouchable(false);
    }
}

void PageManager::ToMenu() {
    if (activatedSlot_) host::Runtime::instance().activated.disconnect(activatedSlot_);
    if (deactivatedSlot_) host::Runtime::instance().deactivated.disconnect(deactivatedSlot_);
    activatedSlot_ = deactivatedSlot_ = 0;
    if (music_) {
        core::Log::debug("Stopping music");
        stopMusic();
    }
    if (soundManager_) soundManager_->play("homeButton", Zentrova::soundVolume);
    dispatchEventWith(LOAD_LOBBY, true);
}

void PageManager::DisposeScene() {
    if (disposed_) return;
    disposed_ = true;
    if (soundManager_) soundManager_->dispose();
    core::Log::debug("disposing of Story");
    if (page_)
        page_->Destroy();
    else
        tween::Tweener::instance().killAll();
    stopMusic();
    track_.reset();
    if (assets_) assets_->purge();
    layer_->removeChildren(0, -1, true);
    if (activatedSlot_) host::Runtime::instance().activated.disconnect(activatedSlot_);
    if (deactivatedSlot_) host::Runtime::instance().deactivated.disconnect(deactivatedSlot_);
    activatedSlot_ = deactivatedSlot_ = 0;
    host::Runtime::instance().requestGarbageCollection();
}

void PageManager::FocusLost() {
    stopMusic();
}
void PageManager::FocusGained() {
    PlayMusic();
}
