#pragma once
#include <memory>
#include <string>

#include "Root.h"
#include "platform/assets/asset_set.h"
#include "platform/sound/sound.h"

// The global set's sounds ("homeButton", "highScoreButton", ...) for the menu and its panels.
// While the global set offers pictures only, each of them also loads the global sound
// folder into its own asset set and takes the sounds from there.
namespace GlobalSounds {

inline const std::string kFolder = "audio/Global";

template <typename Set = GlobalAssets>
constexpr bool fromGlobalSet() {
    return requires(const Set& set) {
        set.getSound(std::string());
    };
}

// The sound of that name: from the global set when it has sounds, else from `own`.
template <typename Set = GlobalAssets>
std::shared_ptr<const sound::Sound> get(const std::string& name, const assets::AssetSet* own) {
    if constexpr (fromGlobalSet<Set>()) {
        std::shared_ptr<const Set> global = Root::assets();
        return global ? global->getSound(name) : nullptr;
    } else {
        return own ? own->getSound(name) : nullptr;
    }
}

}  // namespace GlobalSounds
