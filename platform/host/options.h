#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/device_profile.h"

namespace host {

struct Options {
    std::filesystem::path appDir;      // parseOptions: defaultAppDir() when not given
    std::filesystem::path storageDir;  // empty: $XDG_DATA_HOME/vardel2, else ~/.local/share/vardel2
    DeviceProfile device = *findDeviceProfile("desktop");
    int windowWidth = 1366;
    int windowHeight = 768;
    // --window was given. Headless, a given window is simulated: the device's screen is
    // fitted into it as in a real window; otherwise the output is the screen itself.
    bool windowGiven = false;
    bool fullscreen = false;
    bool headless = false;
    std::filesystem::path scriptFile;
    std::uint64_t seed = 1;
    bool quiet = false;
};

struct ParsedOptions {
    Options options;
    // Set when the program should stop at once: help or version text, or a one-line error.
    std::optional<int> exitCode;
    std::string message;
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();
std::filesystem::path defaultStorageDir();
// The folder "pack" beside the executable or beside its folder; empty when neither exists.
std::filesystem::path defaultAppDir();

}  // namespace host
