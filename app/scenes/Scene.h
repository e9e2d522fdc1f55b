#pragma once
// The shared plumbing of a scene, and of a panel that loads its own art (the high-score
// board): its own asset set, its own registered sound manager, and a tear-down that runs once.
//
// A new scene derives from Scene, names its folders and writes only its own steps:
//
//     class TargetGame : public Scene {
//       public:
//         static std::shared_ptr<TargetGame> make(int num) {
//             auto scene = std::make_shared<TargetGame>(num);
//             scene->loadFolders({"textures/1x/Target", "audio/Target"});
//             return scene;
//         }
//         explicit TargetGame(int) : Scene("TargetGame") {}
//
//       private:
//         // Runs once every folder has loaded, unless the scene was disposed first.
//         void build() override {
//             sounds().add("pop", assets().getSound("pop"));
//             auto start = std::make_shared<gpu::Button>(assets().getTexture("Start"));
//             start->addEventListener(gpu::events::kTriggered,
//                                     core::weakBind(this, &TargetGame::Begin));
//             tween::Tweener::instance().delayedCall(
//                 2.0, core::weakBind(this, &TargetGame::ShowHint), callKey("hint"));
//             dispatchEventWith(Root::SCENE_LOADED, true);
//         }
//         // The scene's own steps on "dispose" (stop its music, end its timers, log); the
//         // shared release below follows by itself.
//         void disposeScene() override;
//     };
//
// On "dispose" (Root broadcasts it before removing the scene), or when the scene calls
// tearDown() itself, the scene's disposeScene() runs, then the shared release: every delayed
// call keyed with this scene as owner (callKey) is cancelled, the sound manager is
// unregistered and disposed (its sounds stop), the asset set is purged and disposed, and every
// child is removed and disposed. All of it happens once; later events change nothing.
//
// Call back into the scene only through core::weakBind (platform/core/weak_bind.h): a call
// that comes after the scene is gone then does nothing.
#include <memory>
#include <string>
#include <vector>

#include "common/SoundRegistration.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/container.h"
#include "platform/tween/options.h"

namespace assets {
class AssetSet;
}
namespace sound {
class SoundManager;
}

class Scene : public gpu::Sprite {
  public:
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // What tests may look at. The set stays (empty) after the tear-down.
    assets::AssetSet* assetSet() const { return assets_.get(); }
    sound::SoundManager* soundManager() const { return sounds_.get(); }
    bool assetsLoaded() const { return loaded_; }
    bool tornDown() const { return tornDown_; }

  protected:
    // Names the scene and registers its sound manager.
    explicit Scene(std::string name);

    // Loads the folders (or files) into the scene's own asset set, made with the
    // application's scale factor and mipmap choice; build() runs once they have all loaded,
    // unless the scene was torn down first. Safe in a constructor.
    void loadFolders(const std::vector<std::string>& folders);

    virtual void build() = 0;
    virtual void disposeScene() {}

    // The scene's disposeScene(), then the shared release; once.
    void tearDown();

    assets::AssetSet& assets() const { return *assets_; }
    sound::SoundManager& sounds() const { return *sounds_; }
    // The key of a delayed call that the tear-down cancels.
    tween::CallKey callKey(std::string tag) const { return {this, std::move(tag)}; }

  private:
    void onLoadProgress(double ratio);
    void release();

    std::unique_ptr<assets::AssetSet> assets_;
    std::unique_ptr<sound::SoundManager> sounds_;
    SoundRegistration registration_;  // after the manager: unregisters it before it goes
    bool loaded_ = false;
    bool tornDown_ = false;
};
