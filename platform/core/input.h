#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/signal.h"

namespace core {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A touch point in device pixels of the output (the host's drawable area).
struct PointerEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    // Set by the layer that took the touch: the classic layer above sees each pointer
    // event first, and the GPU layer below ignores the ones it claimed.
    bool claimed = false;
};

// The runtime's key codes: letters and digits as their upper-case character codes,
// the Back key as kBackKeyCode (the host maps Escape and AC_BACK to it).
inline constexpr std::uint32_t kBackKeyCode = 16777238;

struct KeyEvent {
    std::uint32_t keyCode = 0;
    bool down = true;
    // A listener that sets this stops the key from reaching later listeners
    // and cancels its default action.
    bool handled = false;
};

// The names carried by Input::editKey.
inline constexpr std::string_view kEditKeyEnter = "enter";
inline constexpr std::string_view kEditKeyBackspace = "backspace";

struct TextEvent {
    std::string utf8;
};

// The input that the host delivers in the frame's Input phase, in arrival order.
struct Input {
    static Input& instance();

    // Emitted first, for the classic layer drawn above the GPU layer.
    Signal<PointerEvent&> overlayPointer;
    // Emitted second, for the GPU layer.
    Signal<PointerEvent&> pointer;
    Signal<KeyEvent&> key;
    Signal<const TextEvent&> text;
    // Editing keys for text fields: Enter ends editing, Backspace deletes.
    Signal<const std::string&> editKey;
};

}  // namespace core
