/*
 * Walks UTF-8 text from front to back with one decoder deciding what counts as a character, so
 * that counting, filtering and cutting agree on the boundaries. forEach hands the well-formed
 * characters to a callback together with their code points, and most of the public functions are
 * small callbacks on that walk. The views given out point into the caller's text, which has to
 * outlive the vector that characters returns.
 */
#include "platform/controls/utf8.h"

#include <cstdint>

namespace controls::utf8 {
namespace {

// The length of the well-formed character at the start of `s`, with its code point; 0 when
// the first byte starts no well-formed character.
int decodeOne(std::string_view s, std::uint32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; forEach calls this with at least
    // one byte left.
    std::uint8_t b0 = byte(0);
    int n = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        // Continuation bytes, 0xC0 and 0xC1 (which could start overlong forms only) and bytes from
        // 0xF5 up.
        return 0;
    }
    if (s.size() < static_cast<std::size_t>(n)) return 0;
    for (int i = 1; i < n; ++i) {
        std::uint8_t b = byte(static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return 0;
        // E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

template <typename Visit>
void forEach(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = 0;
        int n = decodeOne(text.substr(i), cp);
        if (n == 0) {
            // Stepping a single byte finds the next good character: E2 82 41 loses two bytes and
            // still yields "A".
            ++i;
            continue;
        }
        visit(text.substr(i, static_cast<std::size_t>(n)), cp);
        i += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEach(text, [&](std::string_view c, std::uint32_t) { out.push_back(c); });
    return out;
}

int length(std::string_view text) {
    int n = 0;
    forEach(text, [&](std::string_view, std::uint32_t) { ++n; });
    return n;
}

std::string printable(std::string_view text) {
    std::string out;
    forEach(text, [&](std::string_view c, std::uint32_t cp) {
        if (!isControl(cp)) out.append(c);
    });
    return out;
}

std::string prefix(std::string_view text, int count) {
    std::string out;
    forEach(text, [&](std::string_view c, std::uint32_t) {
        if (count-- > 0) out.append(c);
    });
    return out;
}

std::string withoutLast(std::string_view text) {
    std::vector<std::string_view> chars = characters(text);
    if (chars.empty()) return {};
    // The last view's distance from the start of the text is the byte length to keep.
    return std::string(text.substr(0, static_cast<std::size_t>(chars.back().data() - text.data())));
}

}  // namespace controls::utf8
