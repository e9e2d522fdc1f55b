#pragma once
#include <memory>
#include <string>

#include "platform/gpu/container.h"

// A stand-in for a scene that is not built yet: a full-stage card with the scene's name.
// It reports itself loaded once it is on the stage. An activity's card offers a home button;
// the splash card takes no touches and asks for the menu after a few seconds, as the films
// would.
class PlaceholderScene : public gpu::Sprite {
  public:
    enum class Kind { Activity, Splash };

    static constexpr double kSplashSeconds = 3.0;

    static std::shared_ptr<PlaceholderScene> make(const std::string& name, Kind kind);
    ~PlaceholderScene() override;

    PlaceholderScene(std::string name, Kind kind);

  private:
    void build();
    void addButton(const std::string& name, const std::string& label, double x, double y,
                   std::function<void()> onTriggered);
    void onAddedToStage();
    void onDispose();

    Kind kind_;
    int splashCall_ = 0;
};
