#pragma once
#include <memory>
#include <string>

#include "Root.h"
#include "platform/assets/asset_set.h"
#include "platform/sound/sound.h"

// The global set's sounds ("homeButton", "highScoreButton", ...) that the menu and its panels
// register with their managers.
namespace GlobalSounds {

// The sound of that name in the global set; null before the set exists or without it.
inline std::shared_ptr<const sound::Sound> get(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getSound(name) : nullptr;
}

}  // namespace GlobalSounds
