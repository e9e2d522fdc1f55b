/*
 * Drops broken bytes first, because GLib's case mapping requires valid UTF-8.
 */
#include "platform/controls/text_case.h"

#include <glib.h>

#include "platform/controls/utf8.h"

namespace controls {
namespace {

template <typename Map>
std::string mapCase(std::string_view utf8, Map map) {
    std::string clean;
    for (std::string_view c : utf8::characters(utf8)) clean.append(c);
    // Returns a new string to release with g_free; its length may differ, as "ß" becomes "SS".
    gchar* mapped = map(clean.data(), static_cast<gssize>(clean.size()));
    std::string out = mapped ? mapped : "";
    g_free(mapped);
    return out;
}

}  // namespace

std::string toUpperCase(std::string_view utf8) {
    return mapCase(utf8, g_utf8_strup);
}
std::string toLowerCase(std::string_view utf8) {
    return mapCase(utf8, g_utf8_strdown);
}

}  // namespace controls
