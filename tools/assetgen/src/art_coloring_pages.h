#pragma once
#include "tools/assetgen/src/coloring_svg.h"

namespace assetgen::coloring {

// Coloring page 1 to 6; throws for another number.
Page drawPage(int number);

}  // namespace assetgen::coloring
