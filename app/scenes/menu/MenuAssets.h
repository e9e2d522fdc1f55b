#pragma once
#include <string>
#include <vector>

// What the main menu loads into its own asset set, and the sounds it registers.
namespace MenuAssets {

// The application-folder addresses the menu's asset set loads, in order.
std::vector<std::string> sources();

// A sound of the menu's manager: the name it is played by and the asset it comes from,
// in the menu's own set or in the global one.
struct SoundEntry {
    const char* name;
    const char* source;
    bool global;
};
const std::vector<SoundEntry>& sounds();

}  // namespace MenuAssets
