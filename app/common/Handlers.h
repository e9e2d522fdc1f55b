#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/event.h"

// The weak event registration behind Utils::addHandler and Utils::removeHandler: the
// listener holds its owner weakly, so the registration alone does not keep the owner alive;
// once the owner is gone the listener does nothing. Owner and method identify it.
namespace handlers {

template <typename T>
core::ListenerKey keyOf(const T* owner, void (T::*method)(core::Event&)) {
    // The method pointer's bytes, folded into the key's tag.
    unsigned char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    std::size_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return {owner, static_cast<int>(h ^ (h >> 32))};
}

template <typename T>
core::EventDispatcher::Listener weakListener(const std::shared_ptr<T>& owner,
                                             void (T::*method)(core::Event&)) {
    std::weak_ptr<T> weak = owner;
    return [weak, method](core::Event& event) {
        if (std::shared_ptr<T> alive = weak.lock()) ((*alive).*method)(event);
    };
}

}  // namespace handlers
