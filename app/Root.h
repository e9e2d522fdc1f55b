#pragma once
#include <any>
#include <memory>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "scenes/SceneClass.h"

namespace sound {
class SoundManager;
}
class SkinnableProgressBar;

// The global asset set's type, as the scenes name it.
using GlobalAssets = assets::AssetSet;

// The root of the GPU layer and the scene switcher: it shows the start-up picture with a
// progress bar while the global assets load, switches between the stage-filling scenes on
// the events they send, raises the cover that hides a switch, and keeps the global asset
// set and the registry of sound managers.
class Root : public gpu::Sprite {
  public:
    static constexpr const char* LOAD_LOBBY = "loadLobby";
    static constexpr const char* LOAD_ROOM = "loadRoom";
    static constexpr const char* LOAD_COLOR = "loadColor";
    static constexpr const char* SCENE_LOADED = "sceneLoaded";
    static constexpr const char* DISPOSE = "dispose";

    Root();
    ~Root() override;

    // The global asset set; null before start.
    static const std::shared_ptr<GlobalAssets>& assets();

    // The sound registry. Owners remove their manager before it goes.
    static void AddSM(sound::SoundManager* sm);
    static void RemoveSM(sound::SoundManager* sm);
    static void MuteAll(bool mute = true);
    static const std::vector<sound::SoundManager*>& soundManagers();

    // The two pictures of the start-up progress bar.
    struct ProgressPictures {
        gpu::TexturePtr frame;
        gpu::TexturePtr bar;
    };

    // Shows `background` with the progress bar and loads the queued global set.
    void start(gpu::TexturePtr background, std::shared_ptr<GlobalAssets> assets,
               ProgressPictures pictures);

    void showStaticScene(const SceneClass& screen, bool transition = true);
    void showScene(const SceneClass& screen, bool transition = true);
    void transitionScene();

    // The room number carried by a "loadRoom" event: a list of one number gives it, anything
    // else gives 0.
    static int roomNumber(const std::any& data);

    // What a test or a scene may look at.
    const gpu::SpritePtr& sceneContainer() const { return sceneContainer_; }
    const std::shared_ptr<gpu::DisplayObject>& activeScene() const { return activeScene_; }
    const gpu::QuadPtr& cover() const { return cover_; }
    bool sceneRequestPending() const { return pending_; }

    // Statics back to their start state (a restart of the program in one process).
    static void resetStatics();

  private:
    void onGlobalProgress(double ratio);
    void onGlobalLoaded();
    void onFadeDone();
    void onLoadLobby(core::Event& event);
    void onLoadRoom(core::Event& event);
    void onLoadColor(core::Event& event);
    void onSceneLoaded(core::Event& event);
    bool acceptRequest(const SceneClass& screen);
    void disposeActiveScene();
    // Marks a request under way and builds the scene 0.2 s later on the frame clock; a
    // sliding scene starts off the stage's right edge, untouchable, and slides in over 1 s.
    void buildSceneSoon(const SceneClass& screen, bool slideIn);
    void buildScene(const SceneClass& screen, bool slideIn);

    gpu::ImagePtr startupPicture_;
    std::shared_ptr<SkinnableProgressBar> progressBar_;
    ProgressPictures progressPictures_;
    bool loadDone_ = false;
    gpu::SpritePtr sceneContainer_;
    gpu::QuadPtr cover_;
    std::shared_ptr<gpu::DisplayObject> activeScene_;
    bool pending_ = false;
    std::vector<int> frameCalls_;
};
