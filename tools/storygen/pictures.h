#pragma once
// The storybook's pictures, drawn with cairo: page illustrations and the navigation art.
#include <cairo.h>

#include <filesystem>
#include <string_view>

namespace storygen {

inline constexpr int kPageWidth = 1366;
inline constexpr int kPageHeight = 768;

// Draws a page illustration from its recipe (steps separated by ';', see story.cpp).
// Throws on an unknown step.
void drawPicture(cairo_t* cr, std::string_view recipe);

// Writes a page illustration as a JPEG file.
void writePagePicture(const std::filesystem::path& path, std::string_view recipe);

// Writes the reader bar, arrows, home button and sound switch pictures as PNG files.
void writeNavigationArt(const std::filesystem::path& folder);

}  // namespace storygen
