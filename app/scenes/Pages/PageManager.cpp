/*
 * Runs the storybook scene: when the folders have loaded, BuildScene() creates the page and the
 * buttons, and from then on the arrows turn pages while one music channel follows the current
 * page, the sound switch and the application focus. A turn locks the arrows and the switch,
 * changes the page between stopping and starting the music, and leaves the unlocking to
 * TRANSITION_FINISHED, which brings the controls back 3.5 seconds later. The static mute flag
 * outlives a scene, whereas the static story and narration track are set by the build and dropped
 * at disposal.
 */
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

// Together with the scene's pointer this forms the key under which the switch's listener is added,
// so that subscribeSoundSwitch() can find and remove that same listener.
constexpr int kSoundSwitchTag = 0x50D;

// A sound of the global asset set; null before the set exists or when it has no such sound.
std::shared_ptr<const sound::Sound> globalSound(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getSound(name) : nullptr;
}

// The switch starts on again when the whole program is started again in this process.
void resetStaticsWithTheProcess() {
    // A function-local static is initialised once per process, so making the scene again does not
    // register a second reset.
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
    // BuildScene() runs only when this load completes; until then page_ and the buttons are null,
    // which is why DisposeScene() tests page_.
    scene->loadFolders({"textures/1x/Pages/NavObjects", "Narration", "audio/PageMusic"});
    return scene;
}

PageManager::PageManager(int) : Scene("PageManager") {
    layer_ = addChild(std::make_shared<gpu::Sprite>());
    // A listener on the scene itself goes with the scene.
    addEventListener(TRANSITION_FINISHED, [this](core::Event&) { TransitionFinished(); });
}

// ToMenu() calls this ahead of the disposal, so that regaining focus between the two cannot start
// the music again.
void PageManager::unsubscribeFocus() {
    activated_.disconnect();
    deactivated_.disconnect();
}

void PageManager::BuildScene() {
    sounds().add("homeButton", globalSound("homeButton"));
    // Both statics are filled before the page is created, so they are already in place while
    // BookPage::make() runs. A missing file is only logged, and the build goes on with a null
    // pointer.
    NarrationSound = assets().getSound("story narration");
    NarrationXML = assets().getXml("page_strings");
    if (!NarrationSound) core::Log::error("PageManager: the narration track is missing");
    if (!NarrationXML) core::Log::error("PageManager: the story file is missing");

    page_ = BookPage::make(std::make_shared<gpu::Image>(assets().getTexture("Text_Holder")));
    layer_->addChild(page_);

    // Each button joins the layer as it is made, after the page, so the order of these calls is
    // also the stacking order. A null `down` gives the button no pressed picture.
    auto button = [this](const char* name, const char* up, const char* down) {
        auto b = std::make_shared<gpu::Button>(assets().getTexture(up),
                                               down ? assets().getTexture(down) : nullptr);
        b->setName(name);
        layer_->addChild(b);
        return b;
    };
    // The arrows change picture when pressed; only the home button also shrinks.
    back_ = button("backArrow", "Button_Left_Static", "Button_Left_Glow");
    back_->setScaleWhenDown(1.0);
    // With the pivot in the middle, a position names the button's centre; adding half the size
    // back puts its left edge at SCREEN_START_X + STAGE_OFFSET and its top edge at y = 0.
    back_->setPivot(back_->width() / 2, back_->height() / 2);
    back_->setPosition(Zentrova::SCREEN_START_X + Zentrova::STAGE_OFFSET + back_->width() / 2,
                       back_->height() / 2);
    // The book opens on its first page, with nothing to go back to. turn() makes the arrow
    // visible, and alpha 0 lets TransitionFinished() fade it in.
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
    // The two switch buttons share one spot, and just one of them is visible and touchable.
    // `muted` may still be true from an earlier visit, so the pair is set from it here and not
    // from a fixed start state.
    soundOff_->setVisible(muted);
    soundOff_->setTouchable(muted);
    soundOn_->setVisible(!muted);
    soundOn_->setTouchable(!muted);
    back_->addEventListener(gpu::events::kTriggered,
                            core::weakBind(this, &PageManager::GoToPreviousPage));
    forward_->addEventListener(gpu::events::kTriggered,
                               core::weakBind(this, &PageManager::GoToNextPage));
    home_->addEventListener(gpu::events::kTriggered, core::weakBind(this, &PageManager::ToMenu));

    auto& tweener = tween::Tweener::instance();
    // The fade begins after 3 seconds and lasts one more; TurnOnButton() fires as it begins, so
    // the arrow can be pressed while still fading in.
    tweener.to(forward_, 1.0, {{"alpha", 1.0}}, {.delay = 3.0});
    tweener.delayedCall(3.0, core::weakBind(this, &PageManager::TurnOnButton));

    core::Log::debug("Starting book");
    PlayMusic();
    // The connections are held in members so that they end with the scene at the latest, or
    // earlier through unsubscribeFocus().
    activated_ = host::Runtime::instance().activated.connectScoped(
        core::weakBind(this, &PageManager::FocusGained));
    deactivated_ = host::Runtime::instance().deactivated.connectScoped(
        core::weakBind(this, &PageManager::FocusLost));
}

// Removes the keyed listener before adding it, so repeated calls with true leave one listener.
// With two, a single tap would run Mute() twice and end where it began.
void PageManager::subscribeSoundSwitch(bool subscribe) {
    for (auto& b : {soundOn_, soundOff_}) {
        b->removeEventListener(gpu::events::kTriggered, {this, kSoundSwitchTag});
        if (subscribe)
            b->addEventListener(gpu::events::kTriggered, core::weakBind(this, &PageManager::Mute),
                                {this, kSoundSwitchTag});
    }
}

// Until this runs, a tap on the sound switch does nothing, because its listener is first added
// here.
void PageManager::TurnOnButton() {
    forward_->setTouchable(true);
    subscribeSoundSwitch(true);
}

// Clears the handle as well as stopping it, since PlayMusic() returns early while music_ tests
// true.
void PageManager::stopMusic() {
    music_.stop();
    music_ = {};
}

void PageManager::PlayMusic() {
    // Keeps a second track from starting over the one that is playing, for instance when focus
    // returns.
    if (music_) return;
    // The track is chosen even while muted, so trackName_ and track_ follow the page; only the
    // playing depends on the switch.
    trackName_ = pages::musicForPage(page_ ? page_->currentPage : 1);
    track_ = assets().getSound(trackName_);
    if (!track_) core::Log::debug("PageManager: no page music " + trackName_);
    if (!muted && track_) music_ = sound::play(track_, 0, 9, Zentrova::musicVolume * 0.6);
}

void PageManager::turn(bool forward) {
    auto& tweener = tween::Tweener::instance();
    // Cancelled before the page changes: a call still waiting for the old page must not fire on
    // the new one, and a later cancel would also take any that the new page had set under this
    // key.
    tweener.killDelayedCalls(page_->beginNarrationKey());
    subscribeSoundSwitch(false);
    for (auto& arrow : {back_, forward_}) {
        tweener.to(arrow, 0.5, {{"alpha", 0.0}});
        // Touch goes off at once, not when the half-second fade ends, so a quick second press
        // cannot start another turn.
        arrow->setTouchable(false);
    }
    // The old track must be stopped before the page changes and the new one started after it,
    // because PlayMusic() picks the track from currentPage and does nothing while a channel is
    // held.
    stopMusic();
    if (forward)
        page_->NextPage();
    else
        page_->PreviousPage();
    PlayMusic();
    // ActivateButtons() makes both arrows touchable whatever the page, so visibility is what takes
    // away the back arrow on page 1 and the forward arrow on MAX_PAGE.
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
    // The fade ends 3.0 + 0.5 = 3.5 seconds from now, just when ActivateButtons() is due; change
    // the two timings together.
    for (auto& arrow : {back_, forward_}) tweener.to(arrow, 0.5, {{"alpha", 1.0}}, {.delay = 3.0});
    tweener.delayedCall(3.5, core::weakBind(this, &PageManager::ActivateButtons));
}

// Undoes the lock that turn() put on the arrows and the sound switch.
void PageManager::ActivateButtons() {
    back_->setTouchable(true);
    forward_->setTouchable(true);
    subscribeSoundSwitch(true);
}

// Toggles the sound rather than only muting it, and swaps which of the two switch buttons is
// shown.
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
        // Must be cleared before PlayMusic(), which starts nothing while it is set. The music then
        // belongs to the current page, even if pages were turned while muted.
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
    sounds().play("homeButton", Zentrova::soundVolume);
    // Comes last because whoever answers the event may dispose of the scene.
    dispatchEventWith(LOAD_LOBBY, true);
}

void PageManager::DisposeScene() {
    // The sound manager, the asset set and the layer go with the shared release after this.
    core::Log::debug("disposing of Story");
    if (page_) {
        page_->Destroy();
    } else {
        // Left before the scene was built: the same global stop as the page's.
        tween::Tweener::instance().killAll();
        if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().purge();
    }
    // The scene can also be disposed without a press on the home button, so the music and the
    // focus connections are ended here too; after ToMenu() that has already happened.
    stopMusic();
    track_.reset();
    // The story and its track are the scene's files: they go with its asset set.
    NarrationXML.reset();
    NarrationSound.reset();
    unsubscribeFocus();
    host::Runtime::instance().requestGarbageCollection();
}

void PageManager::FocusLost() {
    stopMusic();
}

// Starts a new channel rather than resuming the stopped one; PlayMusic() checks the mute flag, so
// a muted book stays silent.
void PageManager::FocusGained() {
    PlayMusic();
}
