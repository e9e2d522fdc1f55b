#pragma once
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace classic {

// What a leaf needs to draw itself: the context (whose matrix is the object's space), the
// colour transform gathered from its ancestors and itself, and the quality.
struct RenderContext {
    cairo_t* cr = nullptr;
    ColorTransform color;
    Quality quality = Quality::High;
    bool smoothing = false;  // forced bitmap smoothing (BitmapData::draw with smoothing)
    // Hit-test drawing: alpha and colour transforms are ignored so transparent objects hit.
    bool forHit = false;
    Matrix matrix;  // the object's space to the context's device space
    bool maskPass = false;
    bool antialias() const { return quality != Quality::Low; }
};

// Draws an object's subtree into the context. `base` maps the object's parent space (or,
// with ownTransform false, the object's own space) to the context's device space.
void renderObject(cairo_t* cr, const DisplayObject& object, const Matrix& base,
                  const ColorTransform& color, Quality quality, bool ownTransform,
                  bool smoothing = false, bool forHit = false);

// Draws a bitmap's pixels (its own space: one unit a pixel) through the context's colour
// transform, with or without smoothing.
void renderBitmapData(RenderContext& rc, const BitmapData& data, bool smoothing);

// A cairo image surface with the pixels of a straight-ARGB bitmap, premultiplied; caller
// destroys it.
cairo_surface_t* surfaceFromBitmap(const BitmapData& data, const ColorTransform* ct);

// Forgets cached surfaces of bitmaps not drawn since the last call.
void trimSurfaceCache();

// How much work the cache of bitmap surfaces has done since the process started: surfaces
// made from a whole bitmap, surfaces brought up to date by their changed area, and pixels
// converted in all (a bitmap drawn unchanged converts none).
struct SurfaceCacheStats {
    std::uint64_t fullConversions = 0;
    std::uint64_t partialConversions = 0;
    std::uint64_t convertedPixels = 0;
};
SurfaceCacheStats surfaceCacheStats();

// Draws a child object as part of its parent's content (buttons draw their states so).
void renderChild(RenderContext& rc, const DisplayObject& child);

}  // namespace classic
