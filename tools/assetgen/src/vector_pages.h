#pragma once
// Built-in vector art written as SVG documents: the coloring pages, each a set of named
// regions "p1".."pN" (every one a filled, non-black shape, the parts hidden by shapes in
// front cut away, so regions meet along the outlines) and one "Lines" group, the outline.
#include <string>

#include "platform/core/image.h"
#include "tools/assetgen/src/painters.h"

namespace assetgen {

// The SVG text of one entry of kind "vector" (painter "coloring_page", parameter "page").
// Throws on an unknown painter or page.
std::string vectorDocument(int width, int height, const PaintJob& job);
// Draws an SVG document (for the contact sheet).
core::Image rasteriseSvg(const std::string& svg, int width, int height);

}  // namespace assetgen
