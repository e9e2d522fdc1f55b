#pragma once
// The painting operations of the coloring book on one page: the region pick at a press, the
// stroke step of every painting frame (stamps, or glitter bursts for the spray), the bucket
// fill, the glitter sparkles of the idle frames and erase-all. Pointer positions arrive in
// the page holder's global units (device pixels on the native stage) and are converted
// through the holder, so zoom and the holder's scale are taken into account; everything
// else is in page units.
#include <cstdint>
#include <memory>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"
#include "scenes/ColoringBook/Coloring_Canvas.h"
#include "scenes/ColoringBook/Coloring_Glitter.h"
#include "scenes/ColoringBook/Coloring_Swatches.h"

// The tools' swatches (`Selected_Swatch`).
enum Coloring_Swatch : int {
    kSwatchBrush = 0,
    kSwatchCrayon = 1,  // Crayon and Eraser
    kSwatchSpray = 2,   // only its size is used
    kSwatchChalk = 3,
    kSwatchBucket = 4,  // never drawn
};

class Coloring_Painting {
  public:
    // A frame adds at most this many stamps, or glitter bursts with the spray.
    static constexpr int kMaxStampsPerFrame = 10;
    static constexpr int kMaxBurstsPerFrame = 2;
    static constexpr int kBurstSamples = 20;

    // holder: the page holder (`Drawing_Canvas_Holder`); width x height: the page in page
    // units; scale: SF.
    Coloring_Painting(std::shared_ptr<classic::DisplayObjectContainer> holder,
                      Swatch_Pictures pictures, int width, int height, double scale,
                      bool slowDevice);

    // The tool's swatch, the base colour 0xRRGGBB (white for the eraser) and the size; the
    // swatches are prepared again.
    void Set_Tool(int swatch, std::uint32_t colour, double size);
    void Load_Page(int page) { Canvas.Load_Page("Dimbletots", page); }

    // The region pick at a press; false (nothing starts) when no region lies there.
    bool Choose_Coloring_Layer(core::Point pointer);
    // One stamp of the tool at the pointer, clipped to the chosen region.
    void Paint_Coloring_Page(core::Point pointer);
    // One glitter burst of 20 samples around the pointer inside the chosen region.
    void Glitter_Coloring_Page(core::Point pointer);
    // Fills the chosen region with the tool's colour (the pointer is not used).
    void Paint_Coloring_Full(core::Point pointer);
    // The stroke step of one painting frame, from the last to the current pointer position
    // (device pixels): one stamp or burst per whole pixel of the distance, at most 10 stamps
    // or 2 bursts, from the last position on. Returns how many were made.
    int Stroke_Step(core::Point last, core::Point current);
    // The sparkles of one idle frame.
    void Update_Glitter() {
        if (holder_) Glitter.Update_Glitter_Grid(*holder_);
    }
    // Erase-all: the glitter layer cleared and the canvas white again.
    void Erase_All();

    Coloring_Canvas Canvas;
    Coloring_Swatches Swatches;
    Coloring_Glitter Glitter;

    classic::BitmapData& Canvas_Data() { return *canvasData_; }
    const std::shared_ptr<classic::Bitmap>& Drawing_Canvas_Bitmap() const { return canvasBitmap_; }
    int Selected_Layer() const { return selectedLayer_; }
    int Draw_Layer_X() const { return drawLayerX_; }
    int Draw_Layer_Y() const { return drawLayerY_; }
    int Selected_Swatch() const { return selectedSwatch_; }

  private:
    core::Point toPage(core::Point pointer) const;
    const Canvas_Layer* chosen() const;
    void stampAt(const Canvas_Layer& layer, const classic::BitmapData& stamp, int x, int y);

    std::shared_ptr<classic::DisplayObjectContainer> holder_;
    classic::BitmapDataPtr canvasData_;
    std::shared_ptr<classic::Bitmap> canvasBitmap_;
    int selectedSwatch_ = kSwatchBrush;
    std::uint32_t colour_ = 0xFFFFFF;
    int selectedLayer_ = -1;
    int drawLayerX_ = 0, drawLayerY_ = 0;
};
