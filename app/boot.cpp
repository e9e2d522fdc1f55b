#include "boot.h"

#include <memory>

#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/worker_pool.h"
#include "platform/core/reset_registry.h"
#include "platform/core/stale_temporaries.h"
#include "platform/gpu/bitmap_font.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"

namespace app {
namespace {

std::unique_ptr<Vardel2>& entry() {
    static std::unique_ptr<Vardel2> object;
    return object;
}

// The services whose statics the entry object still uses while it goes. Made before the
// entry object, they outlive it when the program ends without a reset: statics go in the
// reverse order of their making.
void makeServicesFirst() {
    assets::LoadPump::instance();
    assets::WorkerPool::instance();
    sound::SoundManager::shared();
    gpu::FontRegistry::bitmapFont("");
}

}  // namespace

host::AppSetup appSetup() {
    host::AppSetup setup;
    setup.stageWidth = Zentrova::STAGE_WIDTH;
    setup.stageHeight = Zentrova::STAGE_HEIGHT;
    setup.narrowestShape = 4.0 / 3.0;
    setup.widestShape = static_cast<double>(Zentrova::STAGE_WIDTH) / Zentrova::STAGE_HEIGHT;
    for (const char* folder : Vardel2::GLOBAL_FOLDERS) setup.requiredFolders.emplace_back(folder);
    return setup;
}

void boot() {
    // Whatever a write cut short by a crash or a kill left behind goes before anything reads
    // or writes the storage folder.
    core::removeStaleTemporaries(host::Runtime::instance().storageDir());
    makeServicesFirst();
    static const int resetId = core::ResetRegistry::add("app", [] {
        entry().reset();
        resetSettings();
    });
    (void)resetId;
    entry() = std::make_unique<Vardel2>();
}

void shutdown() {
    entry().reset();
}

void resetSettings() {
    Zentrova::VIEWPORT_WIDTH = 1024;
    Zentrova::VIEWPORT_HEIGHT = 768;
    Zentrova::VIEWPORT_OFFSET = 171;
    Zentrova::SCREEN_START_X = 171;
    Zentrova::WIDESCREEN_WIDTH_OFFSET = -171;
    Zentrova::mipmapsEnabled = false;
    Zentrova::musicVolume = 0.4;
    Zentrova::soundVolume = 1;
    Zentrova::voiceVolume = 1;
    Zentrova::lastNameEntered.clear();
    Zentrova::lastPageRead = 0;
    Zentrova::StageProportionScale = 1;
}

}  // namespace app
