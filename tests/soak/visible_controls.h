#pragma once
#include <string>
#include <vector>

namespace soak {

// Something on screen a finger can aim at, in stage units.
struct Control {
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
};

// The part of the stage the device's screen shows (on a 4:3 screen only x 171 to 1195).
struct ShownArea {
    double left = 0, top = 0, right = 1366, bottom = 768;
};
ShownArea shownArea();

// The visible, touchable controls of both display layers that lie at least partly on the
// shown area: the GPU layer's buttons and objects that listen for touches, the classic
// layer's buttons and objects that listen for the mouse.
std::vector<Control> visibleControls();

// Where the monkey is: the active scene's name followed by the names of its visible named
// children (its panels), e.g. "Menu" and "Menu/settingsPopUp". Empty before the first scene.
std::vector<std::string> currentPlaces();

}  // namespace soak
