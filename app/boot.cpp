#include "boot.h"

#include <memory>

#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/core/reset_registry.h"

namespace app {
namespace {

std::unique_ptr<Vardel2>& entry() {
    static std::unique_ptr<Vardel2> object;
    return object;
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

}  // namespace

void boot() {
    static const int resetId = core::ResetRegistry::add("app", [] {
        entry().reset();
        resetSettings();
    });
    (void)resetId;
    entry() = std::make_unique<Vardel2>();
}

}  // namespace app
