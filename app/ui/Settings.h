#pragma once
#include <memory>

#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

namespace gpu {
class TouchEvent;
}

// The volume panel of the main menu: three slider thumbs (music, sound effects, voice) over
// a frame, and an OK button. Releasing a thumb sets its volume in the global settings; OK
// saves the three volumes to the saved-settings store and asks the menu to close the panel.
class Settings : public gpu::Sprite {
  public:
    static constexpr const char* HIDE_SETTINGS = "hideSettings";

    // Thumb x at volume 0 and at full volume, in the panel's own space.
    static constexpr double startX = 185;
    static constexpr double endX = 490;
    static constexpr double barWidth = endX - startX;

    struct Pictures {
        gpu::TexturePtr frame;   // "Settings_Frame"
        gpu::TexturePtr slider;  // "Slider", each thumb
        gpu::TexturePtr ok;      // "ok_normal"
    };

    // The panel, built from the current volumes at once.
    static std::shared_ptr<Settings> make(const Pictures& pictures);

    explicit Settings(const Pictures& pictures);

    // The thumb x for a volume of `volume` out of `maximum`, and the volume share (0 to 1)
    // of a thumb at x.
    static double thumbX(double volume, double maximum);
    static double share(double x);

    const gpu::ImagePtr& musicSlider() const { return musicSlider_; }
    const gpu::ImagePtr& soundSlider() const { return soundSlider_; }
    const gpu::ImagePtr& voiceSlider() const { return voiceSlider_; }
    const gpu::ImagePtr& okButton() const { return ok_BTN_; }
    bool dragging() const { return dragging_; }

  private:
    void listen();
    gpu::ImagePtr addThumb(const char* name, double x, double y);
    void onThumbTouch(gpu::TouchEvent& event, gpu::Image& thumb);
    void onOkTouch(gpu::TouchEvent& event);
    void applyVolume(const gpu::Image& thumb);
    void saveVolumes();

    Pictures pictures_;
    gpu::ImagePtr frame_;
    gpu::ImagePtr musicSlider_, soundSlider_, voiceSlider_;
    gpu::ImagePtr ok_BTN_;
    bool dragging_ = false;
};
