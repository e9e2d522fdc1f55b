#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "scenes/Scene.h"

class Settings;
class HighScore;
class Help;
class MenuPromotion;

// The main menu, the lobby scene: four activity buttons (storybook, coloring book, target
// game, dragon racer), the high-score board button and the settings button with its volume
// panel, over the looping menu music. The promotion and parents' buttons are built and stay
// hidden until a promotion list has loaded. Every control lives in `sceneRoot`, the menu's
// only child. An activity button asks the scene switcher for its scene 0.3 s after its
// sound starts; the menu takes one such request per visit.
class Menu : public Scene {
  public:
    static constexpr const char* LOAD_ROOM = "loadRoom";
    static constexpr const char* LOAD_COLOR = "loadColor";
    static constexpr double kRequestDelay = 0.3;
    // After the promotion or parents' button, the menu takes taps again this much later.
    static constexpr double kClassicScreenTapPause = 2;

    // The scene switcher's entry: the argument is ignored. Starts loading the menu's assets.
    static std::shared_ptr<Menu> make(int num);
    explicit Menu(int num);

    // Opens the help panel over everything (the parents' page's help spot).
    void showHelpPage();
    // Makes the whole menu touchable again (after the parents' corner).
    void enableButtons();

    // What tests and the scene switcher may look at.
    bool built() const { return sceneRoot != nullptr; }
    bool canTapNow() const { return canTap; }
    const std::shared_ptr<gpu::Sprite>& root() const { return sceneRoot; }
    const std::shared_ptr<Settings>& settingsPanel() const { return settingsPopUp; }
    const std::shared_ptr<HighScore>& board() const { return highScore; }
    const std::shared_ptr<Help>& helpPanel() const { return help_; }
    gpu::ButtonPtr button(const std::string& name) const;
    MenuPromotion* promotion() const { return promotion_.get(); }

  private:
    void build() override;
    void addSounds();
    void createControls();
    gpu::ButtonPtr makeButton(const char* name, const char* up, const char* down, double x,
                              double y, void (Menu::*handler)());
    gpu::ImagePtr makeLabel(const char* picture, double x, double y);

    void EnterStory();
    void EnterColoring();
    void EnterHunting();
    void EnterRacing();
    void EnterHighScores();
    void TapOptions();
    void HideSettings();
    void MoreAppsLoaded();
    void TapApps();
    void TapParents();
    void allowTapsLater();
    void allowTaps();
    void disposeScene() override;

    // The common steps of an activity button: canTap off, the music stopped, the button's
    // sound, and the request 0.3 s later.
    void enterActivity(const char* sound, std::string event, std::any data);
    void requestScene(const std::string& event, const std::any& data);
    void playSound(const char* name);

    std::shared_ptr<gpu::Sprite> sceneRoot;
    gpu::ImagePtr bg;
    gpu::ButtonPtr storyEnter, coloringEnter, gameEnter, game2Enter, highscoreEnter;
    gpu::ButtonPtr Options, Apps, Parents;
    gpu::ImagePtr appsTxt, parentsTxt, optionsTxt;
    gpu::ImagePtr storyTxt, coloringTxt, gameTxt, game2Txt;
    std::shared_ptr<Settings> settingsPopUp;
    std::shared_ptr<HighScore> highScore;
    std::shared_ptr<Help> help_;
    std::unique_ptr<MenuPromotion> promotion_;
    bool canTap = true;
};
