#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Opens a link in the system's browser or store application. Only http, https, the App
// Store's "itms-apps" and Google Play's "market" links are opened; anything else is
// refused with a logged error. Headless, links are recorded instead of opened.
bool openUrl(std::string_view url);

// Links recorded by openUrl while headless, oldest first.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

}  // namespace net
