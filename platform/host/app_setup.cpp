/*
 * Checks the application folder and fits the screen's shape to the window before the application
 * starts.
 */
#include "platform/host/app_setup.h"

#include <cmath>
#include <system_error>

namespace host {

std::optional<std::string> appFolderProblem(const std::filesystem::path& appDir,
                                            const std::vector<std::string>& requiredFolders) {
    // With an error code the filesystem calls do not throw; a path that cannot be examined is
    // reported as a problem instead.
    std::error_code ec;
    if (appDir.empty()) return "no application folder was found; give one with --app-dir";
    const std::string name = "the application folder '" + appDir.string() + "'";
    if (!std::filesystem::exists(appDir, ec)) return name + " does not exist";
    if (!std::filesystem::is_directory(appDir, ec)) return name + " is not a folder";
    for (const std::string& folder : requiredFolders) {
        if (!std::filesystem::is_directory(appDir / folder, ec))
            return name + " has no " + folder + " folder";
    }
    return std::nullopt;
}

ScreenSize screenForWindow(int windowWidth, int windowHeight, double narrowestShape,
                           double widestShape) {
    ScreenSize s{windowWidth, windowHeight};
    // Unusable sizes or limits return the window unchanged, which also keeps the division below
    // away from zero.
    if (windowWidth <= 0 || windowHeight <= 0 || narrowestShape <= 0 ||
        widestShape < narrowestShape)
        return s;
    // A pixel of rounding either way still counts as the allowed shape, so a 1366 x 768
    // window is 16:9 and a 1024 x 768 one 4:3.
    const double widest = std::ceil(windowHeight * widestShape - 1e-9);
    // The 1e-9 keeps a tiny floating-point excess from raising a whole result by one pixel.
    const double tallest = std::ceil(windowWidth / narrowestShape - 1e-9);
    if (windowWidth > widest) {
        // Only one side shrinks. At 16:9 a 2000 x 768 window becomes 1365 wide, as 1365.33 is
        // rounded.
        s.width = static_cast<int>(std::lround(windowHeight * widestShape));
    } else if (windowHeight > tallest) {
        s.height = static_cast<int>(std::lround(windowWidth / narrowestShape));
    }
    return s;
}

}  // namespace host
