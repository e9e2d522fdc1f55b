#pragma once
#include <functional>

#include "platform/core/input.h"

// Key presses for the application's own listeners. The main class's Back-key handler is
// registered with the runtime first and marks the key handled; a listener connected here
// sees only keys that no earlier listener has handled.
namespace KeyListeners {

inline int connect(std::function<void(core::KeyEvent&)> listener) {
    return core::Input::instance().key.connect(
        [listener = std::move(listener)](core::KeyEvent& event) {
            if (!event.handled) listener(event);
        });
}

inline void disconnect(int id) {
    core::Input::instance().key.disconnect(id);
}

}  // namespace KeyListeners
