#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace assetgen {

class Canvas;

struct PaintJob {
    std::string name;           // the asset's name (seeds its randomness)
    nlohmann::json draw;        // the manifest's "draw" object
    int frame = 0, frames = 1;  // frame sequences: this frame's index (0-based) and the count
};

// Draws one picture with the painter the job names ("painter" in draw). Throws on an unknown
// painter or a bad parameter.
void paint(Canvas& canvas, const PaintJob& job);
core::Image paintImage(int width, int height, const PaintJob& job);
std::vector<std::string> painterNames();

}  // namespace assetgen
