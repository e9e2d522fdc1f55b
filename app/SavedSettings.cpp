#include <optional>
#include <string>

#include "Vardel2.h"
#include "Zentrova.h"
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

// A stored number put into a whole-number setting: the fraction cut toward zero; values
// outside the range of an int (and NaN) give 0 rather than undefined behaviour.
int toWholeNumber(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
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
    if (page && toWholeNumber(*page) != 0) {
        Zentrova::lastPageRead = toWholeNumber(*page);
    } else {
        saved.setWhole("lastPageRead", 0);
    }

    saved.flush();
}
