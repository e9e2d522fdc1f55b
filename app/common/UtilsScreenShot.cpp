/*
 * Renders a display object into two PNG files in the storage folder: a full-size picture of the
 * given rectangle and a small thumbnail cut from that picture. Both are named after the object's
 * C++ class, so a later shot of the same class replaces the earlier files.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "common/Utils.h"
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/core/log.h"

std::string Utils::qualifiedClassName(const classic::DisplayObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // With null buffers the result is allocated with malloc, hence the free below. On failure it
    // is null, the mangled name is used instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // "::" would read as a scheme in a file name.
    std::string name;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name;
}

void Utils::TakeScreenShot(const classic::DisplayObject& screen, const classic::Rect& sizeRect) {
    const int width = static_cast<int>(std::lround(sizeRect.width));
    const int height = static_cast<int>(std::lround(sizeRect.height));
    auto picture = classic::BitmapData::create(width, height, false, 0xFFFFFFFF);
    classic::Matrix shift = classic::Matrix::translation(-sizeRect.x, -sizeRect.y);
    picture->draw(screen, shift, nullptr, nullptr, true, classic::Quality::Best);

    const std::string name = qualifiedClassName(screen);
    saveBinaryFile(picture->encodePng(), name + "_VXO.png");

    // The thumbnail: the centred band 1.3 times as wide as high, scaled to 93 high.
    constexpr int kThumbWidth = 121, kThumbHeight = 93;
    auto thumbnail = classic::BitmapData::create(kThumbWidth, kThumbHeight, false, 0xFF000000);
    if (height > 0) {
        double scale = static_cast<double>(kThumbHeight) / height;
        // A 1024 by 768 picture gives a band 998.4 wide starting at 12.8. A picture narrower than
        // its band gives a negative bandX, which leaves black at both sides.
        double bandX = (width - 1.3 * height) / 2;
        classic::Matrix m =
            classic::Matrix::translation(-bandX, 0).concat(classic::Matrix::scaling(scale, scale));
        thumbnail->draw(*picture, m, nullptr, nullptr, true, classic::Quality::Best);
    }
    saveBinaryFile(thumbnail->encodePng(), name + ".png");
    core::Log::debug("Screenshot taken!");
}
