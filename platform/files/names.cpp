/*
 * Judges a file name by its text alone, without looking at the disk. The tests run in order and
 * the first that applies supplies the reason, so a name with several faults reports just one.
 */
#include "platform/files/names.h"

#include <cctype>

namespace files {
namespace {

// One letter is enough, so "C:/x" counts as having a scheme; in "a/b:c" the slash ends the scan
// first and the colon is allowed.
bool hasScheme(std::string_view name) {
    // RFC 3986 scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name.substr(1)) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

bool hasParentPart(std::string_view name) {
    std::size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is caught, "a..b" is not.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string refusalReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "the name is absolute";
    for (char c : name) {
        if (c == '\0') return "the name holds a NUL";
        if (c == '\\') return "the name holds a backslash";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "the name holds a control character";
    }
    if (hasScheme(name)) return "the name starts with a scheme";
    if (hasParentPart(name)) return "the name leaves its folder";
    return {};
}

}  // namespace files
