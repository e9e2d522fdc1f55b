#pragma once
#include <string>
#include <string_view>
#include <vector>

// UTF-8 text as characters (code points), for fields that limit their length in characters.
namespace controls::utf8 {

// The bytes of each well-formed character in order; broken or overlong sequences, surrogates
// and values beyond U+10FFFF are skipped.
std::vector<std::string_view> characters(std::string_view text);

// The number of well-formed characters.
int length(std::string_view text);

// The text with broken sequences and control characters (C0, DEL, C1) removed: what typing
// may add to a single-line field.
std::string printable(std::string_view text);

// The first `count` well-formed characters.
std::string prefix(std::string_view text, int count);

// The text without its last well-formed character (and anything broken after it).
std::string withoutLast(std::string_view text);

}  // namespace controls::utf8
