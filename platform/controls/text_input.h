#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/edit_buffer.h"
#include "platform/gpu/container.h"
#include "platform/gpu/text_field.h"

namespace gpu {
class Quad;
class TouchEvent;
}  // namespace gpu

namespace controls {

namespace events {
inline constexpr const char* kFocusIn = "focusIn";    // not bubbling
inline constexpr const char* kFocusOut = "focusOut";  // not bubbling
inline constexpr const char* kChange = "change";      // not bubbling, when the text changed
}  // namespace events

// A single-line text field of the GPU layer that the user types into. A tap on it gives it
// the keyboard focus (and asks for the soft keyboard where the platform has one); while it
// has the focus, typed text is added at the end up to the maximum length in characters,
// Backspace takes the last character away, and Enter or a touch that begins anywhere else
// on the stage takes the focus away again. One field has the focus at a time.
class TextInput : public gpu::Sprite {
  public:
    TextInput(double width, double height);
    ~TextInput() override;

    const std::string& text() const { return buffer_.text(); }
    // Set by the program, taken whole (also beyond the maximum length).
    void setText(std::string text);
    int maxChars() const { return buffer_.maxChars(); }
    void setMaxChars(int maxChars) { buffer_.setMaxChars(maxChars); }

    // The field that draws the text: set its font, size, colour and alignment there.
    const std::shared_ptr<gpu::TextField>& textField() const { return field_; }

    bool hasFocus() const { return focused_; }
    // Takes the focus from whichever field has it.
    void setFocus();
    void clearFocus();

    // The field that has the focus, if any.
    static TextInput* focusedInput();

    void dispose() override;

  private:
    void onTouch(gpu::TouchEvent& event);
    void onStageTouch(gpu::TouchEvent& event);
    void onText(const std::string& utf8);
    void onEditKey(const std::string& key);
    void changed();
    void placeCaret();
    void release(bool notify);

    EditBuffer buffer_;
    std::shared_ptr<gpu::TextField> field_;
    std::shared_ptr<gpu::Quad> caret_;
    bool focused_ = false;
    int textSlot_ = 0;
    int editKeySlot_ = 0;
    std::weak_ptr<gpu::DisplayObject> watchedStage_;
};

}  // namespace controls
