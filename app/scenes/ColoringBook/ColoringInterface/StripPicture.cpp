/*
 * Finds and frees the bitmap inside a cut picture, and looks up which of a strip's rectangles a
 * point is in.
 */
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"

namespace StripPicture {

classic::BitmapDataPtr BitmapOf(const classic::Sprite& picture) {
    if (picture.numChildren() == 0) return nullptr;
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(picture.getChildAt(0));
    return bitmap ? bitmap->bitmapData() : nullptr;
}

// The pixels are disposed while the children can still be reached; the picture itself stays as an
// empty sprite.
void Release(classic::Sprite& picture) {
    for (const auto& child : picture.children())
        if (auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(child))
            if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
    picture.removeChildren();
}

int StrictHit(const std::vector<core::Rect>& rectangles, core::Point p) {
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        const core::Rect& r = rectangles[i];
        // For x 0 and width 10, 5 is inside while 0 and 10 miss. Where rectangles overlap, the
        // lowest index wins.
        if (p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace StripPicture
