#pragma once
#include <string>
#include <string_view>

namespace files {

// Why a file name is refused; empty when it is a plain name inside its folder.
// A name is refused when it is empty, absolute, holds a ".." part, a backslash,
// a NUL or a control character, or starts with a scheme such as "http:".
std::string refusalReason(std::string_view name);

inline bool isSafeName(std::string_view name) {
    return refusalReason(name).empty();
}

}  // namespace files
