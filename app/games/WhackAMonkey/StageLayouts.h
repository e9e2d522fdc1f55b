#pragma once
// The three stages of the target game as data: their art folders, the pictures and figure
// groups of each layout from the bottom up, and what is released with each stage.
#include <string>
#include <vector>

namespace StageLayouts {

inline constexpr int FOREST = 1;
inline constexpr int ICE_CAVE = 2;
inline constexpr int SHIP = 3;

// One layer of a layout: a picture at its place, or one figure of a hole's group.
struct LayoutEntry {
    bool isFigure = false;
    std::string name;  // the picture, or the figure's kind
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;  // a negative scaleX mirrors the figure
    std::string idleState;          // "idle" or "idle2"
    int hole = 0;                   // from 1; 0 for a picture
};

// Bottom to top. Figures of a hole follow each other in the order the pop-up loop lists them.
const std::vector<LayoutEntry>& layout(int stage);
// Entry i is the hole of figure i of the layout.
std::vector<int> holeTable(int stage);
// The folder under the game's art folder ("textures/1x/WhackAMonkey/").
std::string artFolder(int stage);
// The pictures released with the stage (also those that no layout places) and its atlas.
std::vector<std::string> releasedPictures(int stage);
std::string releasedAtlas(int stage);

}  // namespace StageLayouts
