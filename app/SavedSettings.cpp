#include <algorithm>
#include <optional>
#include <string>

#include "Vardel2.h"
#include "Zentrova.h"
#include "common/StoredValues.h"
#include "platform/core/whole_number.h"
#include "platform/store/store.h"
#include "scenes/Pages/PageManager.h"

namespace {

// The values the settings start with, written back when the store lacks one.
constexpr double kDefaultMusicVolume = 0.4;
constexpr double kDefaultSoundVolume = 1;
constexpr double kDefaultVoiceVolume = 1;

// A stored volume of at least 0 is taken, cut to its slider's top (a damaged store can hold
// any number; the slider could not show or reach one beyond it). Missing, negative, NaN or
// infinite volumes are replaced by the default.
void applyVolume(store::Store& saved, const char* key, double& member, double initial,
                 double maximum) {
    std::optional<double> value = stored::number(saved, key);
    if (value && *value >= 0) {
        member = std::min(*value, maximum);
    } else {
        saved.setNumber(key, initial);
    }
}

// A stored page within the book (1 to its last page), its fraction cut; anything else
// counts as missing.
std::optional<int> storedPage(const store::Store& saved) {
    std::optional<double> page = stored::number(saved, "lastPageRead");
    if (!page) return std::nullopt;
    int whole = core::truncatedOr<int>(*page, 0);
    if (whole < 1 || whole > PageManager::MAX_PAGE) return std::nullopt;
    return whole;
}

}  // namespace

void Vardel2::setSharedData(store::Store& saved) {
    applyVolume(saved, "musicVolume", Zentrova::musicVolume, kDefaultMusicVolume,
                Zentrova::musicVolumeMax);
    applyVolume(saved, "voiceVolume", Zentrova::voiceVolume, kDefaultVoiceVolume, 1);
    applyVolume(saved, "soundVolume", Zentrova::soundVolume, kDefaultSoundVolume, 1);

    std::optional<std::string> name = stored::text(saved, "lastNameEntered");
    if (name && !name->empty() && !stored::isZeroOrFalse(saved, "lastNameEntered")) {
        Zentrova::lastNameEntered = *name;
    } else {
        saved.setText("lastNameEntered", "");
    }

    if (std::optional<int> page = storedPage(saved)) {
        Zentrova::lastPageRead = *page;
    } else {
        saved.setWhole("lastPageRead", 0);
    }

    saved.flush();
}
