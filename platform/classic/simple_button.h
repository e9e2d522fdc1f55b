#pragma once
#include "platform/classic/display_object.h"

namespace classic {

// A button of up, over and down pictures with a separate hit area. The states are not
// children: they are drawn in the button's space, and only the hit state takes the pointer.
class SimpleButton : public DisplayObject {
  public:
    SimpleButton(DisplayObjectPtr upState = nullptr, DisplayObjectPtr overState = nullptr,
                 DisplayObjectPtr downState = nullptr, DisplayObjectPtr hit = nullptr)
        : up(std::move(upState)),
          over(std::move(overState)),
          down(std::move(downState)),
          hitArea(std::move(hit)) {}
    static std::shared_ptr<SimpleButton> create(DisplayObjectPtr up = nullptr,
                                                DisplayObjectPtr over = nullptr,
                                                DisplayObjectPtr down = nullptr,
                                                DisplayObjectPtr hit = nullptr) {
        return std::make_shared<SimpleButton>(std::move(up), std::move(over), std::move(down),
                                              std::move(hit));
    }
    DisplayObjectPtr up, over, down, hitArea;
    bool enabled = true;
    void setPressed(bool p) { pressed_ = p, changed(); }
    bool pressed() const { return pressed_; }

    bool interactive() const override { return true; }
    Rect contentBounds() const override;
    bool hitContent(Point p) const override;
    void renderContent(RenderContext& rc) const override;

  private:
    const DisplayObject* shown() const;
    bool pressed_ = false;
};

}  // namespace classic
