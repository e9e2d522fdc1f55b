#pragma once
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace assetgen {

struct Thumbnail {
    std::string label;  // e.g. "textures/1x/menu/Story (230x170)"
    core::Image image;  // already fitted into kThumbWidth x kThumbHeight
};

constexpr int kThumbWidth = 220, kThumbHeight = 150;

// Fits a picture into the thumbnail box, keeping its proportions.
core::Image makeThumbnail(const core::Image& image);
// One picture of every thumbnail with its label, in the order given, on a checkerboard (so
// transparency shows).
core::Image contactSheet(const std::vector<Thumbnail>& thumbnails);

}  // namespace assetgen
