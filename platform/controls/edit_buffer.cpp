/*
 * Counts the limit in characters rather than bytes, and reports whether each edit changed the
 * text.
 */
#include "platform/controls/edit_buffer.h"

#include "platform/controls/utf8.h"

namespace controls {

bool EditBuffer::type(std::string_view utf8) {
    std::string added = utf8::printable(utf8);
    if (maxChars_ > 0) {
        // Negative when setText went past the limit: 5 - 7 gives -2.
        int room = maxChars_ - utf8::length(text_);
        if (room <= 0) return false;
        added = utf8::prefix(added, room);
    }
    if (added.empty()) return false;
    text_ += added;
    return true;
}

bool EditBuffer::backspace() {
    if (text_.empty()) return false;
    text_ = utf8::withoutLast(text_);
    return true;
}

}  // namespace controls
