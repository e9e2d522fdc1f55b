#include "scenes/Pages/PageManager.h"

#include "Root.h"
#include "Zentrova.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/sound/mixer.h"
#include "platform/tween/tweener.h"
#include "scenes/Pages/StoryWords.h"

namespace {

constexpr int kSoundSwitchTag = 0x50D;

void collectGarbageSoon() {
    if (auto* layer = gpu::DisplayLayer::current())
        layer->juggler().delayedCall(0.15,
                                     [] { host::Runtime::instance().requestGarbageCollection(); });
}

// A sound of the global asset set; null before the set exists or when it has no such sound.
std::shared_ptr<const sound::Sound> globalSound(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getSound(name) : nullptr;
}

// The switch starts on again when the whole program is started again in this process.
void resetStaticsWithTheProcess() {
    static const int resetId = core::ResetRegistry::add("storybook", [] {
        PageManager::muted = false;
        PageManager::NarrationXML.reset();
        PageManager::NarrationSound.reset();
    });
    (void)resetId;
}

}  // namespace

std::shared_ptr<PageManager> PageManager::make(int num) {
    resetStaticsWithTheProcess();
    auto scene = std::make_shared<PageManager>(num);
    scene->start();
    return scene;
}

PageManager::PageManager(int) {
    setName("PageManager");
}

PageManager::~PageManager() {
    unsubscribeFocus();
    if (soundManager_) Root::RemoveSM(soundManager_.get());
}

std::weak_ptr<PageManager> PageManager::weakSelf() {
    return std::static_pointer_cast<PageManager>(shared());
}

void PageManager::unsubscribeFocus() {
    if (activatedSlot_) host::Runtime::instance().activated.disconnect(activatedSlot_);
    if (deactivatedSlot_) host::Runtime::instance().deactivated.disconnect(deactivatedSlot_);
    activatedSlot_ = deactivatedSlot_ = 0;
}

void PageManager::start() {
    layer_ = addChild(std::make_shared<gpu::Sprite>());
    auto weak = weakSelf();
    addEventListener(Root::DISPOSE, [weak](core::Event&) {
        if (auto self = weak.lock()) self->DisposeScene();
    });
    addEventListener(TRANSITION_FINISHED, [weak](core::Event&) {
        if (auto self = weak.lock()) self->TransitionFinished();
    });
    assets_ = std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    assets_->enqueue("textures/1x/Pages/NavObjects");
    assets_->enqueue("Narration");
    assets_->enqueue("audio/PageMusic");
    assets_->loadQueue([weak](double ratio) {
        auto self = weak.lock();
        if (ratio < 1.0 || !self || self->disposed_) return;
        collectGarbageSoon();
        self->BuildScene();
    });
}

void PageManager::BuildScene() {
    soundManager_ = std::make_unique<sound::SoundManager>();
    Root::AddSM(soundManager_.get());
    soundManager_->add("homeButton", globalSound("homeButton"));
    NarrationSound = assets_->getSound("story narration");
    NarrationXML = assets_->getXml("page_strings");
    if (!NarrationSound) core::Log::error("PageManager: the narration track is missing");
    if (!NarrationXML) core::Log::error("PageManager: the story file is missing");

    page_ = BookPage::make(std::make_shared<gpu::Image>(assets_->getTexture("Text_Holder")));
    layer_->addChild(page_);

    auto button = [this](const char* name, const char* up, const char* down) {
        auto b = std::make_shared<gpu::Button>(assets_->getTexture(up),
                                               down ? assets_->getTexture(down) : nullptr);
        b->setName(name);
        layer_->addChild(b);
        return b;
    };
    auto weak = weakSelf();
    auto on = [weak](void (PageManager::*method)()) {
        return [weak, method](core::Event&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    // The arrows change picture when pressed; only the home button also shrinks.
    back_ = button("backArrow", "Button_Left_Static", "Button_Left_Glow");
    back_->setScaleWhenDown(1.0);
    back_->setPivot(back_->width() / 2, back_->height() / 2);
    back_->setPosition(Zentrova::SCREEN_START_X + Zentrova::STAGE_OFFSET + back_->width() / 2,
                       back_->height() / 2);
    back_->setVisible(false);
    back_->setAlpha(0);
    forward_ = button("forwardArrow", "Button_Right_Static", "Button_Right_Glow");
    forward_->setScaleWhenDown(1.0);
    forward_->setPivot(forward_->width() / 2, forward_->height() / 2);
    forward_->setPosition(
        Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET - forward_->width() / 2,
        forward_->height() / 2);
    forward_->setAlpha(0);
    forward_->setTouchable(false);
    home_ = button("homeButton", "Button_Home_Static", "Button_Home_Glow");
    home_->setScaleWhenDown(0.9);
    home_->setPosition(173 + Zentrova::STAGE_OFFSET, 668);
    soundOff_ = button("soundOffButton", "Button_Sound_Off", nullptr);
    soundOff_->setPosition(1115 + Zentrova::STAGE_OFFSET, 668);
    soundOn_ = button("soundOnButton", "Button_Sound_On", nullptr);
    soundOn_->setPosition(1115 + Zentrova::STAGE_OFFSET, 668);
    soundOff_->setVisible(muted);
    soundOff_->setTouchable(muted);
    soundOn_->setVisible(!muted);
    soundOn_->setTouchable(!muted);
    back_->addEventListener(gpu::events::kTriggered, on(&PageManager::GoToPreviousPage));
    forward_->addEventListener(gpu::events::kTriggered, on(&PageManager::GoToNextPage));
    home_->addEventListener(gpu::events::kTriggered, on(&PageManager::ToMenu));

    auto& tweener = tween::Tweener::instance();
    tweener.to(forward_, 1.0, {{"alpha", 1.0}}, {.delay = 3.0});
    tweener.delayedCall(3.0, [weak] {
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
    auto weak = weakSelf();
    for (auto& b : {soundOn_, soundOff_}) {
        b->removeEventListener(gpu::events::kTriggered, {this, kSoundSwitchTag});
        if (subscribe)
            b->addEventListener(
                gpu::events::kTriggered,
                [weak](core::Event&) {
                    if (auto self = weak.lock()) self->Mute();
                },
                {this, kSoundSwitchTag});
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
    trackName_ = pages::musicForPage(page_ ? page_->currentPage : 1);
    track_ = assets_->getSound(trackName_);
    if (!track_) core::Log::debug("PageManager: no page music " + trackName_);
    if (!muted && track_) music_ = sound::play(track_, 0, 9, Zentrova::musicVolume * 0.6);
}

void PageManager::turn(bool forward) {
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCalls(page_->beginNarrationKey());
    subscribeSoundSwitch(false);
    for (auto& arrow : {back_, forward_}) {
        tweener.to(arrow, 0.5, {{"alpha", 0.0}});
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
    auto& tweener = tween::Tweener::instance();
    for (auto& arrow : {back_, forward_}) tweener.to(arrow, 0.5, {{"alpha", 1.0}}, {.delay = 3.0});
    auto weak = weakSelf();
    tweener.delayedCall(3.5, [weak] {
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
    unsubscribeFocus();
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
    if (soundManager_) {
        Root::RemoveSM(soundManager_.get());
        soundManager_->dispose();
    }
    core::Log::debug("disposing of Story");
    if (page_) {
        page_->Destroy();
    } else {
        // Left before the scene was built: the same global stop as the page's.
        tween::Tweener::instance().killAll();
        if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().purge();
    }
    stopMusic();
    track_.reset();
    // The story and its track are the scene's files: they go with its asset set.
    NarrationXML.reset();
    NarrationSound.reset();
    if (assets_) assets_->purge();
    layer_->removeChildren(0, -1, true);
    unsubscribeFocus();
    host::Runtime::instance().requestGarbageCollection();
}

void PageManager::FocusLost() {
    stopMusic();
}

void PageManager::FocusGained() {
    PlayMusic();
}
