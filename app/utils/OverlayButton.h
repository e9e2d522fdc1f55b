#pragma once
#include <functional>
#include <memory>

#include "platform/classic/display_object.h"
#include "platform/classic/simple_button.h"

// An invisible rectangular hot spot of the classic display list: a one-pixel opaque black
// picture stretched to the rectangle as both its state and its hit area, at alpha 0, so it
// takes clicks without showing.
class OverlayButton : public std::enable_shared_from_this<OverlayButton> {
  public:
    using Callback = std::function<void(core::Event&)>;

    static std::shared_ptr<OverlayButton> Add(classic::DisplayObjectContainer& container,
                                              const classic::Rect& rect, Callback callback);
    void Destroy();

    Callback callback;
    classic::DisplayObjectContainer* container = nullptr;
    classic::Rect rect;
    std::shared_ptr<classic::SimpleButton> button;

  private:
    void onClick(core::Event& e);
};
