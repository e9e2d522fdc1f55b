/*
 * Holds two fixed lists for the menu: the paths its asset set loads, and the sounds it registers
 * with the set each one comes from.
 */
#include "scenes/menu/MenuAssets.h"

#include "Zentrova.h"

namespace MenuAssets {

// The two particle files are the ones MenuPromotion::startSparkles looks up as
// MoreAppsSparkleTexture and MoreAppsSparkle, so renaming them here without changing those lookups
// leaves the teaser without sparkles.
std::vector<std::string> sources() {
    return {
        "textures/" + std::to_string(Zentrova::SCALE_FACTOR) + "x/menu",
        "audio/menu",
        "particles/MoreAppsSparkleTexture.png",
        "particles/MoreAppsSparkle.pex",
    };
}

// Play name and asset name may differ: "settings" comes from the asset "options button". Callers
// share one table, built at the first call.
const std::vector<SoundEntry>& sounds() {
    static const std::vector<SoundEntry> table = {
        {"Menu", "Menu", false},
        {"story", "story button", false},
        {"paint", "main menu paint button", false},
        {"huntersButton", "huntersButton", false},
        {"racingButton", "racingButton", false},
        {"settings", "options button", false},
        {"apps", "apps button", false},
        {"parents", "parents button", false},
        {"highScoreButton", "highScoreButton", true},
        // Registered for the panels over the menu; the menu plays none of them itself.
        {"homeButton", "homeButton", true},
        {"replayButton", "replayButton", true},
        {"HighscoreNextButton", "HighscoreNextButton", true},
        {"huntersButton_Highscore", "huntersButton_Highscore", true},
        {"racingButton_Highscore", "racingButton_Highscore", true},
        {"Select_Dragon", "Select_Dragon", true},
    };
    return table;
}

}  // namespace MenuAssets
