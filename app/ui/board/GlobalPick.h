#pragma once
#include <memory>
#include <string>

#include "Root.h"
#include "platform/gpu/texture.h"
#include "platform/sound/sound.h"

// What the high-score board takes from the global asset set: the picture "loading" and the
// sounds "homeButton" and "replayButton". Either may be missing (null) before the global
// set has loaded.
namespace board {

inline gpu::TexturePtr globalTexture(const std::string& name) {
    const auto& global = Root::assets();
    return global ? global->getTexture(name) : nullptr;
}

namespace detail {
// The global set offers sounds once it is a full asset set; until then there are none.
template <typename Set>
std::shared_ptr<const sound::Sound> soundOf(const Set& set, const std::string& name) {
    if constexpr (requires { set.getSound(name); }) {
        return set.getSound(name);
    } else {
        return nullptr;
    }
}
}  // namespace detail

inline std::shared_ptr<const sound::Sound> globalSound(const std::string& name) {
    const auto& global = Root::assets();
    return global ? detail::soundOf(*global, name) : nullptr;
}

}  // namespace board
