#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// A display object as a test sees it.
struct DisplayNode {
    std::string name;
    // Bounds on the stage, in stage units.
    double x = 0, y = 0, width = 0, height = 0;
    bool visible = false;  // it and all its ancestors are visible
    double alpha = 1;      // its alpha times its ancestors'
    bool touchable = false;
};

// The seam to the display tree. Finds a display object by the path of names from the
// root of the GPU layer's stage, separated by '/' (e.g. "Root/menu/storyButton"); the first
// child with each name is taken.
// Nothing is found before the GPU layer has started.
std::optional<DisplayNode> findDisplayNode(std::string_view namePath);

}  // namespace testsupport
