#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gpu/container.h"

namespace assets {
class AssetSet;
}
namespace gpu {
class Button;
}
namespace sound {
class SoundManager;
}

// The race's first screen: the child picks one of the two dragons, or goes home. The screen
// plays "Select_Dragon" while it shows. Only one choice is taken; a dragon button hands the
// dragon's name to the race (which then loads the level and destroys this screen), the home
// button asks for the menu and destroys the screen.
class CharacterSelection : public gpu::Sprite {
  public:
    static constexpr double FIRST_DRAGON_X = 232;
    static constexpr double SECOND_DRAGON_X = 715;
    static constexpr double DRAGON_Y = 228;
    static constexpr double HOME_Y = 10;

    // `choose` gets "Sablewing" or "Thornglide": the race's setPlayerString and
    // startLevelLoading. The home button's pictures come from `globalAssets` (by default the
    // application's global set).
    CharacterSelection(assets::AssetSet* parentAssets, sound::SoundManager* sm,
                       std::function<void(const std::string&)> choose,
                       assets::AssetSet* globalAssets = nullptr);

    // Removes and disposes its children, purges and disposes the asset set it was given,
    // and removes and disposes itself.
    void destroy();

    const std::shared_ptr<gpu::Button>& firstDragon() const { return first_; }
    const std::shared_ptr<gpu::Button>& secondDragon() const { return second_; }
    const std::shared_ptr<gpu::Button>& homeButton() const { return home_; }

  private:
    void chooseSablewing();
    void chooseThornglide();
    void chooseDragon(const char* sound, const char* name);
    void goHome();
    void stopMusic();

    assets::AssetSet* parentAssets_;
    sound::SoundManager* sm_;
    std::function<void(const std::string&)> choose_;
    bool chosen_ = false;
    std::shared_ptr<gpu::Button> first_, second_, home_;
};
