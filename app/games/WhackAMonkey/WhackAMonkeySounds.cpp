/*
 * Fills one list of sound entries on first use and returns that same list from then on. volumeOf
 * searches it from the front, so if an id were listed twice the earlier entry would decide. An
 * entry that gives just an id and an asset keeps the header's defaults: not global, and
 * Volume::Sound.
 */
#include "games/WhackAMonkey/WhackAMonkeySounds.h"

namespace WhackAMonkeySounds {
namespace {

std::vector<Entry> makeTable() {
    std::vector<Entry> t = {
        {"missRat", "missRat"},
        {"instructions", "wackRatInstructions", false, Volume::Voice},
        {"321", "intro 321", false, Volume::Voice},
        {"gameOver", "game over"},
        {"greatJobSound", "great job"},
    };
    // Ids join the number directly while asset names put a space before it: k = 3 gives the id
    // "vikingAppears3" and the asset "viking appears 3".
    for (int k = 1; k <= 7; ++k)
        t.push_back({"vikingAppears" + std::to_string(k), "viking appears " + std::to_string(k)});
    for (int k = 1; k <= 4; ++k)
        t.push_back({"whackMonkey" + std::to_string(k), "hit viking " + std::to_string(k)});
    for (int k = 1; k <= 4; ++k)
        t.push_back({"hitSheep" + std::to_string(k), "hit sheep " + std::to_string(k)});
    for (int k = 1; k <= 5; ++k)
        t.push_back({"sheepPopsUp" + std::to_string(k), "sheep pops up " + std::to_string(k)});
    const std::vector<Entry> rest = {
        {"easySound", "dragon trainer button"},
        {"proSound", "dragon pro button"},
        {"masterSound", "dragon master button"},
        {"BGmusicRock", "target game 1", false, Volume::Music},
        {"BGmusicIce", "target game 2", false, Volume::Music},
        {"BGmusicBoat", "target game 3", false, Volume::Music},
        {"tapToContinue", "tap to continue", true},
        {"Select_Dragon", "Select_Dragon", true, Volume::Music},
        {"homeButton", "homeButton", true},
        // Registered, never played.
        {"scoreScreen", "scoreScreen"},
        {"whackBird", "whack bird"},
        {"whackDog", "whack dog"},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

}  // namespace

const std::vector<Entry>& table() {
    // The static is filled once, on the first call, so the reference handed out stays valid until
    // the program ends.
    static const std::vector<Entry> t = makeTable();
    return t;
}

Volume volumeOf(const std::string& id) {
    for (const Entry& e : table())
        if (e.id == id) return e.volume;
    return Volume::Sound;
}

}  // namespace WhackAMonkeySounds
