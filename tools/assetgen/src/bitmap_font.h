#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/image.h"

namespace assetgen {

struct BitmapFont {
    std::string fnt;   // AngelCode XML
    core::Image page;  // the one page picture
};

// Renders a bitmap font from a registered font role. Parameters: "font" (role), "textSize"
// (pixels), "face" (the face name written into the .fnt), "outlineWidth", colours "textColour",
// "textColour2" (gradient bottom), "outlineColour", "shadowColour". Characters: printable ASCII
// and the Latin-1 letters and signs (U+00A1..U+00FF). `pageFile` is the page's file name.
BitmapFont makeBitmapFont(const nlohmann::json& params, const std::string& pageFile, int maxWidth,
                          int maxHeight);

}  // namespace assetgen
