#pragma once
#include <memory>

#include "platform/gpu/container.h"

namespace assets {
class AssetSet;
}
namespace gpu {
class Image;
}
namespace sound {
class SoundManager;
}

// The picture that covers the stage while the race loads. With instructions (before level 1)
// it shows how to play and a blinking "loading" line; once loading is done it blinks "tap to
// go on" and waits for a touch. Without (before level 2 and the tally) it is the global
// "loading" picture. Either form sends the bubbling "loadScreen" when the race may begin,
// once, and then removes and disposes itself. The race puts its centre at the stage centre.
class LoadScreen : public gpu::Sprite {
  public:
    static constexpr const char* LOAD_SCREEN = "loadScreen";
    static constexpr double TEXT_Y = 600;
    static constexpr double BLINK_SECONDS = 0.8;
    static constexpr double WAITING_ALPHA = 0.6;

    // `globalAssets` defaults to the application's global set ("loading").
    LoadScreen(assets::AssetSet* parentAssets, sound::SoundManager* sm, bool instructions = true,
               assets::AssetSet* globalAssets = nullptr);
    // Starts the blinking (needs the screen in a shared pointer).
    void start();

    // The race calls it when the level is built.
    void loadingDone();

    bool instructions() const { return instructions_; }
    bool waitingForTap() const { return waiting_; }
    const std::shared_ptr<gpu::Image>& loadingText() const { return text_; }
    const std::shared_ptr<gpu::Image>& tapText() const { return text2_; }

  private:
    void onTouch(core::Event& event);
    void finish();

    sound::SoundManager* sm_;
    bool instructions_;
    bool waiting_ = false;
    bool done_ = false;
    std::shared_ptr<gpu::Image> picture_, text_, text2_;
};
