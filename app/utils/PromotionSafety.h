#pragma once
#include <optional>
#include <string>
#include <string_view>

// The checks that keep downloaded promotion data from steering a path or an address.
namespace PromotionSafety {

// The folder of private storage that holds the downloaded icons, and nothing else.
inline constexpr std::string_view kIconFolder = "moreapps_icons/";

// A plain picture name: letters, digits, dot, dash and underscore, at most 64 characters,
// starting with a letter or digit, ending in .png, .jpg or .jpeg, and no name of the
// promotion's own files.
bool isIconName(std::string_view name);
// A plain store identifier: letters, digits, dot, dash and underscore, at most 128.
bool isStoreId(std::string_view id);
// A language code: two to eight lower-case letters.
bool isLanguage(std::string_view lang);

// Every byte outside the unreserved set as %XX.
std::string percentEncode(std::string_view text);

// The scheme and the host (with its port) of an http or https address; nullopt otherwise.
struct Origin {
    std::string scheme;
    std::string host;
};
std::optional<Origin> originOf(std::string_view url);

// Why an icon folder named by a downloaded list is refused ("" when it is fine): it must be
// an https folder (or http when the list itself came over http) on the list server's own
// host, ending in "/", without query or fragment.
std::string iconFolderRefusal(std::string_view iconFolder, std::string_view listUrl);

// The storage name of an icon ("moreapps_icons/<name>").
std::string iconStorageName(std::string_view name);

// Whether the bytes are a PNG or JPEG picture that decodes.
bool isPicture(const unsigned char* bytes, std::size_t size);

}  // namespace PromotionSafety
