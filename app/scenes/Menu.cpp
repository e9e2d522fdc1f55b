/*
 * Shows the main menu and turns taps into requests for other scenes. build sets up the sounds, the
 * promotion and the controls, then announces that the scene is loaded. Most tap handlers first
 * check canTap: entering an activity clears it and asks for the scene after a delay, while the
 * Apps and Parents buttons clear it only for a short pause. The settings panel is built once and
 * shown or hidden, whereas the score board and the help panel are created when opened and
 * destroyed at the latest when the scene is disposed of.
 */
#include "scenes/Menu.h"

#include <any>
#include <vector>

#include "Root.h"
#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/core/log.h"
#include "platform/core/weak_bind.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "scenes/menu/GlobalSounds.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuPromotion.h"
#include "ui/Help.h"
#include "ui/HighScore.h"
#include "ui/Settings.h"

namespace {

constexpr double kOffset = Zentrova::STAGE_OFFSET;
// Together with `this` it identifies the listener, so that disposeScene can remove exactly the one
// added in build.
constexpr int kHideSettingsListener = 2;

}  // namespace

std::shared_ptr<Menu> Menu::make(int num) {
    auto menu = std::make_shared<Menu>(num);
    menu->loadFolders(MenuAssets::sources());
    return menu;
}

// The number is accepted but has no effect.
Menu::Menu(int) : Scene("Menu") {}

void Menu::build() {
    sceneRoot = addChild(std::make_shared<gpu::Sprite>());
    sceneRoot->setName("sceneRoot");

    addSounds();
    sounds().play("Menu", Zentrova::musicVolume, 999);

    addEventListener(Settings::HIDE_SETTINGS, core::weakBind(this, &Menu::HideSettings),
                     {this, kHideSettingsListener});
    // Has to exist before createControls, which ends by handing it the controls.
    promotion_ = std::make_unique<MenuPromotion>(core::weakFrom(this));
    promotion_->startCheck(core::weakBind(this, &Menu::MoreAppsLoaded));

    createControls();
    // Sent last, when the controls are in place.
    dispatchEventWith(Root::SCENE_LOADED, true);
}

void Menu::addSounds() {
    for (const MenuAssets::SoundEntry& entry : MenuAssets::sounds()) {
        std::shared_ptr<const sound::Sound> sound =
            entry.global ? GlobalSounds::get(entry.source) : assets().getSound(entry.source);
        // A missing sound is only logged; its name is still registered, with a null sound.
        if (!sound) core::Log::debug(std::string("Menu: no sound ") + entry.source);
        sounds().add(entry.name, sound);
    }
}

gpu::ButtonPtr Menu::makeButton(const char* name, const char* up, const char* down, double x,
                                double y, void (Menu::*handler)()) {
    auto button = std::make_shared<gpu::Button>(assets().getTexture(up), assets().getTexture(down));
    button->setName(name);
    // With the pivot in the middle, x and y give the button's centre, and the positions in
    // createControls are to be read that way.
    button->setPivot(button->width() / 2, button->height() / 2);
    button->setPosition(x, y);
    if (handler) button->addEventListener(gpu::events::kTriggered, core::weakBind(this, handler));
    return button;
}

gpu::ImagePtr Menu::makeLabel(const char* picture, double x, double y) {
    auto label = std::make_shared<gpu::Image>(assets().getTexture(picture));
    label->setName(picture);
    label->setPivot(label->width() / 2, label->height() / 2);
    label->setPosition(x, y);
    // Lets a tap on the caption reach whatever lies beneath it.
    label->setTouchable(false);
    return label;
}

void Menu::createControls() {
    bg = std::make_shared<gpu::Image>(assets().getTexture("BG"));
    bg->setName("BG");

    storyEnter =
        makeButton("storyEnter", "Story", "Story_Over", 795 + kOffset, 225, &Menu::EnterStory);
    coloringEnter = makeButton("coloringEnter", "Color", "Color_Over", 1060 + kOffset, 225,
                               &Menu::EnterColoring);
    gameEnter = makeButton("gameEnter", "DragonHunter", "DragonHunter_Over", 795 + kOffset, 500,
                           &Menu::EnterHunting);
    game2Enter = makeButton("game2Enter", "DragonRacing", "DragonRacing_Over", 1060 + kOffset, 500,
                            &Menu::EnterRacing);
    storyTxt = makeLabel("Story_Text", 795 + kOffset, 325);
    coloringTxt = makeLabel("Color_Text", 1060 + kOffset, 325);
    gameTxt = makeLabel("DragonHunter_Text", 795 + kOffset, 585);
    game2Txt = makeLabel("DragonRacing_Text", 1060 + kOffset, 585);

    // Left edge 10 units inside the band every screen shows, resting on the bottom edge.
    highscoreEnter =
        makeButton("highscoreEnter", "Board", "Board_Over", 0, 0, &Menu::EnterHighScores);
    // Set after creation because it depends on the button's size. At 100 x 80 the centre is at x =
    // 231 + kOffset and y = 728, so the left edge is at 181 + kOffset and the bottom edge at 768.
    highscoreEnter->setPosition(171 + highscoreEnter->width() / 2 + 10 + kOffset,
                                768 - highscoreEnter->height() / 2);

    Apps = makeButton("Apps", "Apps", "Apps_Over", 780 + kOffset, 695, &Menu::TapApps);
    // The caption's centre lies height / 1.3 below the button's centre: 60 units for a button 78
    // high, a little below its lower edge at 39.
    appsTxt = makeLabel("Apps_Text", 780 + kOffset, 695 + Apps->height() / 1.3);
    Parents =
        makeButton("Parents", "Parents", "Parents_Over", 930 + kOffset, 695, &Menu::TapParents);
    parentsTxt = makeLabel("Parents_Text", 930 + kOffset, 695 + Parents->height() / 1.3);
    for (const auto& hidden :
         std::vector<gpu::DisplayObjectPtr>{Apps, appsTxt, Parents, parentsTxt}) {
        // These four start hidden and untouchable; they are passed to promotion_ at the end of
        // this method.
        hidden->setVisible(false);
        hidden->setTouchable(false);
    }

    Options =
        makeButton("Options", "Settings", "Settings_Over", 1080 + kOffset, 695, &Menu::TapOptions);
    optionsTxt = makeLabel("Settings_Text", 1080 + kOffset, 695 + Options->height() / 1.3);

    Settings::Pictures pictures;
    // Without the global assets the panel is still made, but with empty pictures.
    if (const auto& global = Root::assets()) {
        pictures = {global->getTexture("Settings_Frame"), global->getTexture("Slider"),
                    global->getTexture("ok_normal")};
    }
    settingsPopUp = Settings::make(pictures);
    settingsPopUp->setName("settingsPopUp");
    // The panel is placed by its top left corner, so half its size is taken off the centre (683,
    // 384): a panel 400 wide starts at 483 + kOffset.
    settingsPopUp->setPosition(683 - settingsPopUp->width() / 2 + kOffset,
                               384 - settingsPopUp->height() / 2);
    settingsPopUp->setVisible(false);
    settingsPopUp->setTouchable(false);

    // Bottom to top.
    for (const gpu::DisplayObjectPtr& child : std::vector<gpu::DisplayObjectPtr>{
             bg, gameEnter, game2Enter, coloringEnter, Parents, Apps, Options, storyEnter,
             highscoreEnter, gameTxt, game2Txt, coloringTxt, storyTxt, settingsPopUp, appsTxt,
             optionsTxt, parentsTxt}) {
        sceneRoot->addChild(child);
    }
    promotion_->setControls({sceneRoot, Apps, Parents, appsTxt, parentsTxt, assetSet(),
                             core::weakBind(this, &Menu::TapApps)});
}

// Gives null before build has run, and also when the name belongs to something that is not a
// button, such as a caption.
gpu::ButtonPtr Menu::button(const std::string& name) const {
    if (!sceneRoot) return nullptr;
    return std::dynamic_pointer_cast<gpu::Button>(sceneRoot->getChildByName(name));
}

void Menu::playSound(const char* name) {
    sounds().play(name, Zentrova::soundVolume);
}

void Menu::enterActivity(const char* sound, std::string event, std::any data) {
    if (!canTap) return;
    // Not set back on this path, so further taps do nothing during the delay and no second scene
    // is requested.
    canTap = false;
    if (sounds().isPlaying("Menu")) sounds().stop("Menu");
    playSound(sound);
    tween::Tweener::instance().delayedCall(
        kRequestDelay, core::weakBind(this, &Menu::requestScene, std::move(event), std::move(data)),
        callKey("sceneRequest"));
}

void Menu::requestScene(const std::string& event, const std::any& data) {
    dispatchEventWith(event, true, data);
}

// Story, hunting and racing all send LOAD_ROOM and differ only in the data: {1}, {2} and an empty
// value. A receiver has to check for the empty value before reading a vector from it.
void Menu::EnterStory() {
    enterActivity("story", LOAD_ROOM, std::vector<int>{1});
}
void Menu::EnterColoring() {
    enterActivity("paint", LOAD_COLOR, {});
}
void Menu::EnterHunting() {
    enterActivity("huntersButton", LOAD_ROOM, std::vector<int>{2});
}
void Menu::EnterRacing() {
    enterActivity("racingButton", LOAD_ROOM, {});
}

void Menu::EnterHighScores() {
    // Leaves canTap as it is: the activity buttons still work once the board is closed.
    if (!canTap) return;
    sounds().stop("Menu");
    playSound("highScoreButton");
    // Kept in a member so that disposeScene can destroy a board that is still open.
    highScore = std::make_shared<HighScore>("Hunter", 0, true);
    highScore->setName("highScore");
    sceneRoot->addChild(highScore);
}

void Menu::TapOptions() {
    if (!canTap) return;
    playSound("settings");
    HideSettings();
}

// Works as a switch in spite of its name: it opens a hidden panel and closes a visible one.
// TapOptions uses it to open, and the HIDE_SETTINGS event to close, so that event must come only
// while the panel is showing.
void Menu::HideSettings() {
    if (!settingsPopUp) return;
    const bool open = !settingsPopUp->visible();
    settingsPopUp->setVisible(open);
    settingsPopUp->setTouchable(open);
    // The buttons are blocked while the panel is open, so that a tap beside it does not start an
    // activity.
    for (const gpu::ButtonPtr& b :
         {storyEnter, coloringEnter, gameEnter, game2Enter, Apps, Parents, Options}) {
        b->setTouchable(!open);
    }
    // Read again here, so that a music volume changed in the panel reaches the music already
    // playing.
    sounds().setVolume("Menu", Zentrova::musicVolume);
}

void Menu::MoreAppsLoaded() {
    // The answer to the check started in build may come after the scene has been torn down.
    if (promotion_ && !tornDown()) promotion_->MoreAppsLoaded();
}

void Menu::TapApps() {
    if (!canTap || !promotion_) return;
    canTap = false;
    promotion_->openPromotion();
    playSound("apps");
    allowTapsLater();
}

void Menu::TapParents() {
    if (!canTap || !promotion_) return;
    canTap = false;
    playSound("parents");
    promotion_->openParents();
    allowTapsLater();
}

// Ends the pause begun by TapApps and TapParents. Both clear canTap themselves, so a new handler
// that uses this has to do the same.
void Menu::allowTapsLater() {
    tween::Tweener::instance().delayedCall(
        kClassicScreenTapPause, core::weakBind(this, &Menu::allowTaps), callKey("canTap"));
}

void Menu::allowTaps() {
    canTap = true;
}

void Menu::showHelpPage() {
    if (!sceneRoot) return;
    // The previous panel goes first, so at most one is on the scene.
    if (help_) help_->destroy();
    help_ = Help::make(Root::assets() ? Root::assets()->getTexture("Credits") : nullptr,
                       Root::assets() ? Root::assets()->getTexture("Help") : nullptr);
    sceneRoot->addChild(help_);
}

void Menu::enableButtons() {
    setTouchable(true);
    // Index 0 puts the menu behind its siblings, so anything else in the same parent is drawn over
    // it.
    if (parent()) parent()->setChildIndex(this, 0);
}

// The members are checked because the scene may be disposed of before build has created them, and
// because the board and the help panel exist only once opened.
void Menu::disposeScene() {
    if (promotion_) promotion_->dispose();
    // Must name the same owner and number as the call in build, or the listener stays registered.
    removeEventListener(Settings::HIDE_SETTINGS, {this, kHideSettingsListener});
    // An open board or help panel first: their own loads and sounds end with them.
    if (highScore) highScore->destroy();
    if (help_) help_->destroy();
}
