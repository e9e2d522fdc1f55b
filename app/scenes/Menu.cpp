#include "scenes/Menu.h"

#include <any>
#include <vector>

#include "Root.h"
#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/core/log.h"
#include "platform/host/runtime.h"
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

// A listener that runs `method` on the menu while it still exists.
core::EventDispatcher::Listener weakCall(const std::shared_ptr<Menu>& menu,
                                         void (Menu::*method)()) {
    std::weak_ptr<Menu> weak = menu;
    return [weak, method](core::Event&) {
        if (auto alive = weak.lock()) ((*alive).*method)();
    };
}

}  // namespace

std::shared_ptr<Menu> Menu::make(int num) {
    auto menu = std::make_shared<Menu>(num);
    menu->load();
    return menu;
}

Menu::Menu(int) {
    setName("Menu");
}

Menu::~Menu() {
    // Never left registered with a manager that is gone.
    if (sm_) Root::RemoveSM(sm_.get());
}

std::shared_ptr<Menu> Menu::self() {
    return std::static_pointer_cast<Menu>(shared());
}

void Menu::load() {
    assets_ = std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    for (const std::string& source : MenuAssets::sources()) assets_->enqueue(source);
    std::weak_ptr<Menu> weak = self();
    assets_->loadQueue([weak](double ratio) {
        auto menu = weak.lock();
        if (!menu || ratio < 1 || menu->disposed_) return;
        tween::Tweener::instance().delayedCall(
            0.15, [] { host::Runtime::instance().requestGarbageCollection(); });
        menu->build();
    });
}

void Menu::build() {
    auto me = self();
    addEventListener(Root::DISPOSE, weakCall(me, &Menu::disposeScene), {this, 1});

    sceneRoot = addChild(std::make_shared<gpu::Sprite>());
    sceneRoot->setName("sceneRoot");

    sm_ = std::make_unique<sound::SoundManager>();
    Root::AddSM(sm_.get());
    addSounds();
    sm_->play("Menu", Zentrova::musicVolume, 999);

    addEventListener(Settings::HIDE_SETTINGS, weakCall(me, &Menu::HideSettings), {this, 2});
    std::weak_ptr<Menu> weak = me;
    promotion_ = std::make_unique<MenuPromotion>(weak);
    promotion_->startCheck([weak] {
        if (auto menu = weak.lock()) menu->MoreAppsLoaded();
    });

    createControls();
    dispatchEventWith(Root::SCENE_LOADED, true);
}

void Menu::addSounds() {
    for (const MenuAssets::SoundEntry& entry : MenuAssets::sounds()) {
        std::shared_ptr<const sound::Sound> sound =
            entry.global ? GlobalSounds::get(entry.source) : assets_->getSound(entry.source);
        if (!sound) core::Log::debug(std::string("Menu: no sound ") + entry.source);
        sm_->add(entry.name, sound);
    }
}

gpu::ButtonPtr Menu::makeButton(const char* name, const char* up, const char* down, double x,
                                double y, void (Menu::*handler)()) {
    auto button = std::make_shared<gpu::Button>(assets_->getTexture(up), assets_->getTexture(down));
    button->setName(name);
    button->setPivot(button->width() / 2, button->height() / 2);
    button->setPosition(x, y);
    if (handler) button->addEventListener(gpu::events::kTriggered, weakCall(self(), handler));
    return button;
}

gpu::ImagePtr Menu::makeLabel(const char* picture, double x, double y) {
    auto label = std::make_shared<gpu::Image>(assets_->getTexture(picture));
    label->setName(picture);
    label->setPivot(label->width() / 2, label->height() / 2);
    label->setPosition(x, y);
    label->setTouchable(false);
    return label;
}

void Menu::createControls() {
    bg = std::make_shared<gpu::Image>(assets_->getTexture("BG"));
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
    highscoreEnter->setPosition(171 + highscoreEnter->width() / 2 + 10 + kOffset,
                                768 - highscoreEnter->height() / 2);

    Apps = makeButton("Apps", "Apps", "Apps_Over", 780 + kOffset, 695, &Menu::TapApps);
    appsTxt = makeLabel("Apps_Text", 780 + kOffset, 695 + Apps->height() / 1.3);
    Parents =
        makeButton("Parents", "Parents", "Parents_Over", 930 + kOffset, 695, &Menu::TapParents);
    parentsTxt = makeLabel("Parents_Text", 930 + kOffset, 695 + Parents->height() / 1.3);
    for (const auto& hidden :
         std::vector<gpu::DisplayObjectPtr>{Apps, appsTxt, Parents, parentsTxt}) {
        hidden->setVisible(false);
        hidden->setTouchable(false);
    }

    Options =
        makeButton("Options", "Settings", "Settings_Over", 1080 + kOffset, 695, &Menu::TapOptions);
    optionsTxt = makeLabel("Settings_Text", 1080 + kOffset, 695 + Options->height() / 1.3);

    Settings::Pictures pictures;
    if (const auto& global = Root::assets()) {
        pictures = {global->getTexture("Settings_Frame"), global->getTexture("Slider"),
                    global->getTexture("ok_normal")};
    }
    settingsPopUp = Settings::make(pictures);
    settingsPopUp->setName("settingsPopUp");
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
    std::weak_ptr<Menu> weak = self();
    promotion_->setControls({sceneRoot, Apps, Parents, appsTxt, parentsTxt, assets_.get(), [weak] {
                                 if (auto menu = weak.lock()) menu->TapApps();
                             }});
}

gpu::ButtonPtr Menu::button(const std::string& name) const {
    if (!sceneRoot) return nullptr;
    return std::dynamic_pointer_cast<gpu::Button>(sceneRoot->getChildByName(name));
}

void Menu::playSound(const char* name) {
    if (sm_) sm_->play(name, Zentrova::soundVolume);
}

void Menu::enterActivity(const char* sound, std::string event, std::any data) {
    if (!canTap) return;
    canTap = false;
    if (sm_->isPlaying("Menu")) sm_->stop("Menu");
    playSound(sound);
    std::weak_ptr<Menu> weak = self();
    tween::Tweener::instance().delayedCall(
        kRequestDelay,
        [weak, event = std::move(event), data = std::move(data)] {
            auto menu = weak.lock();
            if (menu && !menu->disposed_) menu->dispatchEventWith(event, true, data);
        },
        {this, "sceneRequest"});
}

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
    sm_->stop("Menu");
    playSound("highScoreButton");
    highScore = std::make_shared<HighScore>("Hunter", 0, true);
    highScore->setName("highScore");
    sceneRoot->addChild(highScore);
}

void Menu::TapOptions() {
    if (!canTap) return;
    playSound("settings");
    HideSettings();
}

void Menu::HideSettings() {
    if (!settingsPopUp) return;
    const bool open = !settingsPopUp->visible();
    settingsPopUp->setVisible(open);
    settingsPopUp->setTouchable(open);
    for (const gpu::ButtonPtr& b :
         {storyEnter, coloringEnter, gameEnter, game2Enter, Apps, Parents, Options}) {
        b->setTouchable(!open);
    }
    sm_->setVolume("Menu", Zentrova::musicVolume);
}

void Menu::MoreAppsLoaded() {
    if (promotion_ && !disposed_) promotion_->MoreAppsLoaded();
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

void Menu::allowTapsLater() {
    std::weak_ptr<Menu> weak = self();
    tween::Tweener::instance().delayedCall(kClassicScreenTapPause,
                                           [weak] {
                                               if (auto menu = weak.lock()) menu->canTap = true;
                                           },
                                           {this, "canTap"});
}

void Menu::showHelpPage() {
    if (!sceneRoot) return;
    if (help_) help_->destroy();
    help_ = Help::make(Root::assets() ? Root::assets()->getTexture("Credits") : nullptr,
                       Root::assets() ? Root::assets()->getTexture("Help") : nullptr);
    sceneRoot->addChild(help_);
}

void Menu::enableButtons() {
    setTouchable(true);
    if (parent()) parent()->setChildIndex(this, 0);
}

void Menu::disposeScene() {
    if (disposed_) return;
    disposed_ = true;
    tween::Tweener::instance().killDelayedCalls({this, "sceneRequest"});
    tween::Tweener::instance().killDelayedCalls({this, "canTap"});
    if (promotion_) promotion_->dispose();
    removeEventListener(Root::DISPOSE, {this, 1});
    removeEventListener(Settings::HIDE_SETTINGS, {this, 2});

    if (sm_) {
        Root::RemoveSM(sm_.get());
        sm_->dispose();
    }
    if (assets_) {
        assets_->purge();
        assets_->dispose();
        assets_.reset();
    }
    // An open board or help panel first: their own loads and sounds end with them.
    if (highScore) highScore->destroy();
    if (help_) help_->destroy();
    if (sceneRoot) sceneRoot->removeChildren(0, -1, true);
}
