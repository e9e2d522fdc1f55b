#include <optional>
#include <string>

#include "Vardel2.h"
#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "platform/store/store.h"

namespace {

// The values the settings start with, written back when the store lacks one.
constexpr double kDefaultMusicVolume = 0.4;
constexpr double kDefaultSoundVolume = 1;
constexpr double kDefaultVoiceVolume = 1;

void applyVolume(store::Store& saved, const char* key, double& member, double initial) {
    std::optional<double> value = saved.number(key);
    // NaN fails the comparison too, and is replaced like a negative value.
    if (value && *value >= 0) {
        member = *value;
    } else {
        saved.setNumber(key, initial);
    }
}

}  // namespace

void Vardel2::setSharedData(store::Store& saved) {
    applyVolume(saved, "musicVolume", Zentrova::musicVolume, kDefaultMusicVolume);
    applyVolume(saved, "voiceVolume", Zentrova::voiceVolume, kDefaultVoiceVolume);
    applyVolume(saved, "soundVolume", Zentrova::soundVolume, kDefaultSoundVolume);

    std::optional<std::string> name = saved.text("lastNameEntered");
    if (name && !name->empty()) {
        Zentrova::lastNameEntered = *name;
    } else {
        saved.setText("lastNameEntered", "");
    }

    std::optional<double> page = saved.number("lastPageRead");
    if (page && wholeNumber(*page) != 0) {
        Zentrova::lastPageRead = wholeNumber(*page);
    } else {
        saved.setWhole("lastPageRead", 0);
    }

    saved.flush();
}
