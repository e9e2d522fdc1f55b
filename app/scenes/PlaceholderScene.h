#pragma once
#include <memory>
#include <string>

#include "platform/gpu/container.h"

// A stand-in for a scene that is not built yet: a full-stage card with the scene's name and a
// home button. It reports itself loaded once it is on the stage.
class PlaceholderScene : public gpu::Sprite {
  public:
    static std::shared_ptr<PlaceholderScene> make(const std::string& name);

    explicit PlaceholderScene(std::string name);

  private:
    void build();
    void addButton(const std::string& name, const std::string& label, double x, double y,
                   std::function<void()> onTriggered);
    void onAddedToStage();
    void onDispose();
};
