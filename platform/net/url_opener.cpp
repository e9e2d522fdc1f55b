/*
 * Checks a link's characters and scheme, then hands it to SDL or, when headless, appends it to a
 * list kept in this process. Both checks come before the headless branch, so a refused link is not
 * recorded either.
 */
#include "platform/net/url_opener.h"

#include <SDL.h>

#include <cctype>

#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/host/runtime.h"

namespace net {
namespace {

// Holds the list in a function static, created on first use, when its clearing on reset is
// registered too.
std::vector<std::string>& recorded() {
    static std::vector<std::string> urls;
    static const int resetId = core::ResetRegistry::add("net links", [] { urls.clear(); });
    (void)resetId;
    return urls;
}

bool hasAllowedScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "itms-apps" || scheme == "market") return rest.size() > 2;
    return false;
}

}  // namespace

bool openUrl(std::string_view url) {
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            core::Log::error("net: refused to open a link holding blanks or control characters");
            return false;
        }
    }
    // A string_view need not end in a null character, which SDL_OpenURL requires.
    std::string link(url);
    if (!hasAllowedScheme(url)) {
        core::Log::error("net: refused to open '" + link +
                         "': not an http, https, itms-apps or market link");
        return false;
    }
    if (host::Runtime::instance().headless()) {
        recorded().push_back(link);
        core::Log::info("net: link recorded (headless): " + link);
        return true;
    }
    if (SDL_OpenURL(link.c_str()) != 0) {
        core::Log::error("net: cannot open '" + link + "': " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& openedUrls() {
    return recorded();
}
void clearOpenedUrls() {
    recorded().clear();
}

}  // namespace net
