#pragma once
// Helpers shared by the two strips of the bottom toolbar.
#include <memory>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"

namespace StripPicture {

// The bitmap a cut picture holds, or null for an empty picture.
classic::BitmapDataPtr BitmapOf(const classic::Sprite& picture);

// Releases the bitmaps of a cut picture.
void Release(classic::Sprite& picture);

// The first rectangle that holds the point strictly (an edge is a miss), or -1.
int StrictHit(const std::vector<core::Rect>& rectangles, core::Point p);

}  // namespace StripPicture
