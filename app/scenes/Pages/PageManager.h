#pragma once
// The storybook scene: loads the navigation art, the story and the page music, holds the
// page object and around it the arrows, the home button and the sound switch.
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/core/signal.h"
#include "platform/gpu/button.h"
#include "platform/sound/channel.h"
#include "platform/sound/sound_manager.h"
#include "scenes/Pages/BookPage.h"
#include "scenes/Scene.h"

class PageManager : public Scene {
  public:
    // The sound switch is off; kept while the program runs, never saved.
    static inline bool muted = false;
    static inline std::shared_ptr<const pugi::xml_document> NarrationXML;
    static inline std::shared_ptr<const sound::Sound> NarrationSound;
    static constexpr int MAX_PAGE = 37;
    static constexpr const char* LOAD_LOBBY = "loadLobby";
    static constexpr const char* TRANSITION_FINISHED = "transitionFinished";

    // Builds the scene and starts loading its files; `num` is ignored.
    static std::shared_ptr<PageManager> make(int num);
    explicit PageManager(int num);

    // What tests and the scenario look at.
    const std::shared_ptr<BookPage>& page() const { return page_; }
    const gpu::ButtonPtr& backArrow() const { return back_; }
    const gpu::ButtonPtr& forwardArrow() const { return forward_; }
    const gpu::ButtonPtr& homeButton() const { return home_; }
    const gpu::ButtonPtr& soundOnButton() const { return soundOn_; }
    const gpu::ButtonPtr& soundOffButton() const { return soundOff_; }
    const sound::Channel& musicChannel() const { return music_; }
    // The page-music track chosen last (also while muted, when it does not play).
    const std::shared_ptr<const sound::Sound>& musicTrack() const { return track_; }
    const std::string& musicName() const { return trackName_; }

  private:
    void build() override { BuildScene(); }
    void disposeScene() override { DisposeScene(); }
    void BuildScene();
    void TurnOnButton();
    void GoToNextPage();
    void GoToPreviousPage();
    void TransitionFinished();
    void ActivateButtons();
    void Mute();
    void PlayMusic();
    void ToMenu();
    void DisposeScene();
    void FocusLost();
    void FocusGained();
    void turn(bool forward);
    void subscribeSoundSwitch(bool subscribe);
    void stopMusic();
    void unsubscribeFocus();

    gpu::SpritePtr layer_;
    std::shared_ptr<BookPage> page_;
    gpu::ButtonPtr back_, forward_, home_, soundOff_, soundOn_;
    std::shared_ptr<const sound::Sound> track_;
    std::string trackName_;
    sound::Channel music_;
    core::ScopedConnection activated_, deactivated_;
};
