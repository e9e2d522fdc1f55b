#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the application asks of the host before it starts, the way a program gives a
// library the size of the window it wants.
struct AppSetup {
    // The stage the application lays itself out on, in stage units.
    int stageWidth = 0;
    int stageHeight = 0;
    // The screen shapes (width over height) the application's layout is made for. On a
    // device whose screen follows the window, the screen is kept within them.
    double narrowestShape = 0;
    double widestShape = 0;
    // Folders of the application folder without which the application cannot start.
    std::vector<std::string> requiredFolders;
};

// Why the application folder cannot be used ("no such folder", or the first required
// folder it lacks), as one line naming the folder; nothing when it can.
std::optional<std::string> appFolderProblem(const std::filesystem::path& appDir,
                                            const std::vector<std::string>& requiredFolders);

// The screen the application sees on a device whose screen follows the window: the
// largest rectangle of whole pixels inside the window whose shape lies between the
// narrowest and the widest allowed (the window itself when its shape does).
struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize screenForWindow(int windowWidth, int windowHeight, double narrowestShape,
                           double widestShape);

}  // namespace host
