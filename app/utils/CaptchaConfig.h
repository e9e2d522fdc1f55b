#pragma once
#include "platform/classic/geometry.h"

// The age gate's fixed layout, in the dialog picture's coordinates.
struct CaptchaConfig {
    static constexpr double backgroundAlpha = 0.25;
    static constexpr const char* imageFolder = "../../MoreApps/captcha/";
    static constexpr classic::Rect closeRect{620, 35, 60, 60};
    static constexpr classic::Rect okRect{290, 250, 110, 90};
    static constexpr classic::Point textPos{175, 154};
};
