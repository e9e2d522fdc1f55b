#pragma once
#include <filesystem>

namespace menutest {

// Writes a small application folder with every picture and sound the menu, its panels and
// the global set look up: plain coloured pictures of the sizes the layout is tested with and
// silent sounds of 5 s, so that a sound started stays playing while a test looks.
void writeMenuPack(const std::filesystem::path& appDir);

}  // namespace menutest
