#pragma once
#include <memory>
#include <string>

#include "Root.h"
#include "platform/assets/asset_set.h"
#include "platform/gpu/texture.h"
#include "platform/sound/sound.h"

// What the high-score board takes from the global asset set: the picture "loading" and the
// sounds "homeButton" and "replayButton". Either is null while there is no global set.
namespace board {

inline gpu::TexturePtr globalTexture(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getTexture(name) : nullptr;
}

inline std::shared_ptr<const sound::Sound> globalSound(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getSound(name) : nullptr;
}

}  // namespace board
