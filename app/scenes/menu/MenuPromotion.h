#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/gpu/button.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

namespace assets {
class AssetSet;
class LoadBatch;
}  // namespace assets
namespace classic {
class Sprite;
}
namespace particles {
class ParticleSystem;
}
class Menu;

// The menu's promotion and parents' entries: the promotion-list check started on every
// build, the two buttons faded in once a list with at least one application has loaded,
// the featured application's teaser bouncing in 3 s later with its sparkles, the classic
// screens the buttons open, and the menu's handling of activation while one shows.
class MenuPromotion {
  public:
    static constexpr double kTeaserDelay = 3;
    static constexpr double kFadeIn = 1;
    static constexpr double kTeaserX = 600, kTeaserStartY = 768, kTeaserEndY = 640;
    static constexpr double kBounceDelay = 0.6, kBounceTime = 0.8;
    static constexpr double kHolderX = 171;

    struct Controls {
        std::shared_ptr<gpu::Sprite> sceneRoot;
        gpu::ButtonPtr Apps, Parents;
        gpu::ImagePtr appsTxt, parentsTxt;
        assets::AssetSet* assets = nullptr;
        // The promotion button's action, which the teaser runs too.
        std::function<void()> tapApps;
    };

    explicit MenuPromotion(std::weak_ptr<Menu> menu);
    ~MenuPromotion();

    // Starts a fresh check of the promotion list; `onLoaded` runs when it calls back.
    void startCheck(std::function<void()> onLoaded);
    void setControls(Controls controls);

    // The list check's callback: the buttons and, 3 s later, the teaser.
    void MoreAppsLoaded();
    // The buttons' actions once `canTap` allowed them.
    void openPromotion();
    void openParents();
    // The application came back to the foreground.
    void FocusGained();
    // The menu is going away: no late list or teaser reaches it.
    void dispose();

    const gpu::ButtonPtr& teaser() const { return appImageDisplay; }
    const std::shared_ptr<particles::ParticleSystem>& sparkles() const { return appsSparkle; }

  private:
    void loadTeaser();
    void showTeaser(const std::shared_ptr<gpu::Texture>& picture);
    void startSparkles();
    std::shared_ptr<classic::Sprite> newHolder();

    std::weak_ptr<Menu> menu_;
    Controls c_;
    gpu::ButtonPtr appImageDisplay;
    std::shared_ptr<particles::ParticleSystem> appsSparkle;
    std::shared_ptr<assets::LoadBatch> loader;
    std::vector<std::weak_ptr<classic::Sprite>> holders_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int focusSlot_ = 0;
    bool disposed_ = false;
};
