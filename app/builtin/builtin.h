#pragma once
// The assets compiled into the program: the start-up picture, the two progress-bar pictures, the
// coloring book's loading picture and the four fonts (free-licensed stand-ins registered under
// the family names the application asks for).
#include <cstdint>
#include <span>
#include <string_view>

namespace builtin {

using Bytes = std::span<const std::uint8_t>;

Bytes startupPicture();  // PNG, 1366 x 768: the title picture shown while starting
Bytes progressFrame();   // PNG: the progress bar's frame
Bytes progressBar();     // PNG: the bar, placed at (5, 5) inside the frame
constexpr int kProgressBarX = 5, kProgressBarY = 5;
Bytes coloringLoadingPicture();  // PNG: the coloring book's loading picture ("loadingImage.png")
// SVG: coloring page 1 to 6 (the vector art "Wyrmfall_Page_" + page); empty for another number.
Bytes coloringPage(int page);

struct Font {
    std::string_view family;  // the name the application asks for: VagRounded, Dancing_Superserif,
                              // Kinghorn, Corbel
    std::string_view face;    // the family name inside the file (for a fontconfig alias)
    std::string_view fileName;  // the stand-in's own file name (.ttf or .otf)
    Bytes bytes;                // the font file
    std::string_view license;   // its licence and copyright text
};

std::span<const Font> fonts();
// The font registered under `family`, or nullptr.
const Font* font(std::string_view family);

}  // namespace builtin
