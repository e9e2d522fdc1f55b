/*
 * Tests names, codes, addresses and picture bytes against fixed rules, and builds the storage name
 * and percent-encoded text made from them. The functions keep no state and call for no set order,
 * but iconStorageName and percentEncode judge nothing, so a name has to pass isIconName before it
 * is used. iconFolderRefusal reduces two addresses to their origins through originOf and compares
 * those.
 */
#include "utils/PromotionSafety.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "platform/assets/picture_codec.h"
#include "platform/net/http.h"

namespace PromotionSafety {
namespace {

// Has no slash or backslash in its set, so a name that passes cannot reach into another folder.
// The cast is needed because isalnum is undefined for negative char values.
bool plainChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// The empty test comes first because front() needs a character. The letter or digit in front rules
// out names such as ".." and ".png".
bool isIconName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    if (!std::isalnum(static_cast<unsigned char>(name.front()))) return false;
    if (!std::all_of(name.begin(), name.end(), plainChar)) return false;
    // One lower-case copy serves the ending and the prefix tests: "Cat.PNG" passes, and
    // "MoreApps_x.png" is refused like "moreapps_x.png".
    const std::string l = lower(name);
    if (!endsWith(l, ".png") && !endsWith(l, ".jpg") && !endsWith(l, ".jpeg")) return false;
    // The promotion's own files and the names the rest of the program keeps in storage.
    if (l.rfind("moreapps_", 0) == 0 || l.rfind("local-stores", 0) == 0) return false;
    return true;
}

bool isStoreId(std::string_view id) {
    return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), plainChar);
}

bool isLanguage(std::string_view lang) {
    return lang.size() >= 2 && lang.size() <= 8 &&
           std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 too:
        // the byte 0xC3 becomes "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<Origin> originOf(std::string_view url) {
    if (!net::isHttpUrl(url)) return std::nullopt;
    const std::size_t colon = url.find("://");
    Origin o{lower(url.substr(0, colon)), {}};
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos || authority.empty()) return std::nullopt;
    o.host = lower(authority);
    return o;
}

std::string iconFolderRefusal(std::string_view iconFolder, std::string_view listUrl) {
    auto list = originOf(listUrl);
    auto icons = originOf(iconFolder);
    if (!icons) return "the icon folder is not an http or https address";
    if (!list) return "the list's own address is unknown";
    // The test works one way: https icons are accepted for an http list.
    if (icons->scheme == "http" && list->scheme != "http")
        return "the icon folder is http while the list came over https";
    // The hosts are compared as text with their ports, so "a.example" and "a.example:443" count as
    // different.
    if (icons->host != list->host) return "the icon folder is on another host";
    if (iconFolder.back() != '/') return "the icon folder does not end in \"/\"";
    if (iconFolder.find_first_of("?#") != std::string_view::npos)
        return "the icon folder carries a query";
    return "";
}

std::string iconStorageName(std::string_view name) {
    return std::string(kIconFolder) + std::string(name);
}

// The size is tested before the bytes are read, so short or empty input is refused. Only data with
// one of the two signatures reaches the decoder, whatever other formats that may know.
bool isPicture(const unsigned char* bytes, std::size_t size) {
    static constexpr std::array<unsigned char, 8> kPng = {0x89, 'P',  'N',  'G',
                                                          0x0D, 0x0A, 0x1A, 0x0A};
    const bool png = size >= 8 && std::equal(kPng.begin(), kPng.end(), bytes);
    const bool jpeg = size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!png && !jpeg) return false;
    return assets::decodePicture(std::span<const std::uint8_t>(bytes, size)).has_value();
}

}  // namespace PromotionSafety
