#pragma once
#include <string>
#include <string_view>

namespace controls {

// The text of a single-line field being edited: typing appends at the end, Backspace takes
// the last character away, and typing stops at the maximum length in characters.
class EditBuffer {
  public:
    static constexpr int kNoLimit = 0;

    explicit EditBuffer(int maxChars = kNoLimit) : maxChars_(maxChars) {}

    const std::string& text() const { return text_; }
    // Set by the program: taken as it is, even beyond the maximum length.
    void setText(std::string text) { text_ = std::move(text); }

    int maxChars() const { return maxChars_; }
    // 0 (or less): no limit. Text already there stays.
    void setMaxChars(int maxChars) { maxChars_ = maxChars; }

    // Typed text: control characters and broken bytes are dropped, and only as many
    // characters as still fit are added. True when the text changed.
    bool type(std::string_view utf8);
    // True when a character was taken away.
    bool backspace();

  private:
    std::string text_;
    int maxChars_;
};

}  // namespace controls
