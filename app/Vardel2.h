#pragma once
#include <array>
#include <memory>
#include <string>

#include "common/SoundRegistration.h"
#include "platform/core/image.h"
#include "platform/core/input.h"
#include "platform/core/signal.h"
#include "platform/core/viewport.h"

namespace store {
class Store;
}
namespace gpu {
class DisplayLayer;
}
namespace classic {
class Bitmap;
}
namespace assets {
class AssetSet;
}

// The application's entry object: its constructor runs the whole start-up (push
// registration, visible edges and viewport, global asset queue, saved settings, the GPU
// layer with Root, the shared sound manager, activation, resize and Back-key handlers).
class Vardel2 {
  public:
    Vardel2();
    ~Vardel2();
    Vardel2(const Vardel2&) = delete;
    Vardel2& operator=(const Vardel2&) = delete;

    // The built-in fonts, by the family names they are registered under.
    static constexpr const char* VagRounded = "VagRounded";
    static constexpr const char* Dancing_Superserif = "Dancing_Superserif";
    static constexpr const char* Kinghorn = "Kinghorn";
    static constexpr const char* Corbel = "Corbel";

    // The global asset folders, queued in this order at start-up.
    static constexpr std::array<const char*, 4> GLOBAL_FOLDERS = {
        "textures/1x/Global", "textures/1x/promo", "audio/Global", "fonts"};

    // The saved-settings store "Vardel2SavedData", open for the whole run.
    static inline std::shared_ptr<store::Store> savedVariablesObject;

    // Copies the saved volumes, name and page into the settings, writes the defaults of
    // those missing back, then flushes the store once.
    static void setSharedData(store::Store& saved);

    // Push-notification events: each writes one debug line. A granted token is a secret
    // of the device, so only the fact that one was granted is written.
    static void onToken(const std::string& token);
    static void onError(const std::string& message);
    static void onPushReceived(const std::string& parametersJson);

    // Stops and restarts GPU rendering.
    static void Cycle();

    gpu::DisplayLayer& displayLayer() { return *layer_; }

  private:
    void showClassicStartupPicture(const core::Viewport& viewport);
    void onRootCreated();
    void WindowActivated();
    void WindowDeactivated();
    void StageResized();
    void HandleKeys(core::KeyEvent& event);
    void ExitApp();

    // The start-up picture: shown on the classic display list until Root exists, then
    // handed to Root as a texture.
    core::Image startupPicture_;
    std::shared_ptr<classic::Bitmap> classicStartupPicture_;
    std::unique_ptr<gpu::DisplayLayer> layer_;
    std::shared_ptr<assets::AssetSet> assets_;
    core::ScopedConnection rootCreated_;
    SoundRegistration sharedSounds_;
    core::ScopedConnection activated_, deactivated_, resized_, backKey_;
};
