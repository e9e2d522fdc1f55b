#pragma once
// The target game's sound table: each id its scene's manager plays, the asset behind it,
// whether it comes from the global set, and which of the three volumes it plays at.
#include <string>
#include <vector>

namespace WhackAMonkeySounds {

enum class Volume { Sound, Voice, Music };

struct Entry {
    std::string id;
    std::string asset;
    bool global = false;
    Volume volume = Volume::Sound;
};

const std::vector<Entry>& table();
// The volume kind of an id (Sound for one the table lacks).
Volume volumeOf(const std::string& id);

}  // namespace WhackAMonkeySounds
