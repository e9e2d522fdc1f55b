/*
 * Sets the letter case of names, splitting them by UTF-8 characters so that a first letter of
 * several bytes stays whole.
 */
#include "ui/board/NameRules.h"

#include "platform/controls/text_case.h"
#include "platform/controls/utf8.h"

namespace board {

std::string capitalizedName(std::string_view name) {
    std::vector<std::string_view> chars = controls::utf8::characters(name);
    // front() below needs at least one character.
    if (chars.empty()) return {};
    std::string rest;
    for (std::size_t i = 1; i < chars.size(); ++i) rest.append(chars[i]);
    return controls::toUpperCase(chars.front()) + controls::toLowerCase(rest);
}

std::string shownName(std::string_view name) {
    return controls::toUpperCase(name);
}

}  // namespace board
