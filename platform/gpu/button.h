#pragma once
#include <memory>

#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

namespace gpu {

class TouchEvent;

// A picture that reacts to touches: while pressed it shows its down texture (if any) and
// shrinks to `scaleWhenDown` about its centre; a release over it sends the bubbling event
// "triggered". Moving the finger well away un-presses it; coming back presses it again.
class Button : public DisplayObjectContainer {
  public:
    explicit Button(std::shared_ptr<Texture> upState, std::shared_ptr<Texture> downState = nullptr);

    double scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(double s) { scaleWhenDown_ = s; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isDown() const { return down_; }

    const std::shared_ptr<Texture>& upState() const { return up_; }
    const std::shared_ptr<Texture>& downState() const { return downTexture_; }
    void setUpState(std::shared_ptr<Texture> t);
    void setDownState(std::shared_ptr<Texture> t);

    // Filters go on the picture inside.
    const std::shared_ptr<Image>& background() const { return image_; }

    void dispose() override;

  protected:
    void filterChanged() override;

  private:
    void onTouch(TouchEvent& event);
    void setDown(bool down);

    std::shared_ptr<Texture> up_, downTexture_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> image_;
    double scaleWhenDown_ = 0.9;
    bool enabled_ = true;
    bool down_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace gpu
