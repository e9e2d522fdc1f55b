/*
 * Applies the tools to one coloring page. A press picks a region through Choose_Coloring_Layer,
 * and the stamps and bursts of the frames that follow, or one fill, change pixels inside that
 * region alone. Pointers pass through the holder into page units, then the region's own position
 * is subtracted to reach its mask. Paint goes to the canvas bitmap and is repeated in or noted on
 * the glitter grid. Set_Tool has to run before the first stamp, because it prepares the swatches.
 */
#include "scenes/ColoringBook/Coloring_Painting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"

// The bitmap is built over canvasData_, so that member must stay declared before canvasBitmap_:
// members are initialised in the order of their declaration.
Coloring_Painting::Coloring_Painting(std::shared_ptr<classic::DisplayObjectContainer> holder,
                                     Swatch_Pictures pictures, int width, int height, double scale,
                                     bool slowDevice)
    : Canvas(scale, slowDevice),
      Swatches(std::move(pictures)),
      Glitter(width, height, scale, slowDevice),
      holder_(std::move(holder)),
      canvasData_(classic::BitmapData::create(width, height, false, 0xFFFFFFFF)),
      canvasBitmap_(classic::Bitmap::create(canvasData_, true)) {
    canvasBitmap_->setName("Drawing_Canvas_Bitmap");
    Glitter.Create_Glitter_Bank();
}

void Coloring_Painting::Set_Tool(int swatch, std::uint32_t colour, double size) {
    selectedSwatch_ = swatch;
    // The top byte is cleared because the glitter burst ORs its own alpha into it.
    colour_ = colour & 0xFFFFFF;
    Swatches.Set_Swatchs(colour_, size);
}

core::Point Coloring_Painting::toPage(core::Point pointer) const {
    return holder_ ? holder_->globalToLocal(pointer) : pointer;
}

// The range check covers both -1, when nothing is chosen, and an index beyond the current page's
// list. The result points into Canvas's list, so don't keep it across a page load.
const Canvas_Layer* Coloring_Painting::chosen() const {
    const auto& layers = Canvas.Layers();
    if (selectedLayer_ < 0 || selectedLayer_ >= static_cast<int>(layers.size())) return nullptr;
    return &layers[static_cast<std::size_t>(selectedLayer_)];
}

bool Coloring_Painting::Choose_Coloring_Layer(core::Point pointer) {
    // A miss stores the negative index too, which turns painting off until a later press hits a
    // region; the draw position then keeps its old values.
    selectedLayer_ = Canvas.Select_Layer(toPage(pointer));
    if (selectedLayer_ < 0) return false;
    core::Point at = Canvas.Get_Layer_Position(selectedLayer_);
    drawLayerX_ = static_cast<int>(at.x);
    drawLayerY_ = static_cast<int>(at.y);
    return true;
}

// A stamp with its top-left corner at (x, y) in the region's coordinates, onto the canvas
// and the glitter layer, clipped to the region's coverage.
void Coloring_Painting::stampAt(const Canvas_Layer& layer, const classic::BitmapData& stamp, int x,
                                int y) {
    // Subtracting maskX and maskY turns region coordinates into mask coordinates. With layer.x
    // 100, x 10 and maskX -5, the stamp starts at page column 110 and mask column 15.
    classic::stampMasked(*canvasData_, stamp, layer.x + x, layer.y + y, layer.mask, x - layer.maskX,
                         y - layer.maskY);
    if (classic::BitmapData* grid = Glitter.Glitter_Grid())
        classic::stampMasked(*grid, stamp, layer.x + x, layer.y + y, layer.mask, x - layer.maskX,
                             y - layer.maskY);
}

void Coloring_Painting::Paint_Coloring_Page(core::Point pointer) {
    const Canvas_Layer* layer = chosen();
    if (!layer) return;
    const classic::BitmapData& swatch = Swatches.Prepared(selectedSwatch_);
    if (swatch.empty()) return;
    core::Point p = toPage(pointer);
    p = {p.x - layer->x, p.y - layer->y};
    int cx = 0, cy = 0;
    Coloring_Canvas::Box_Corner({double(swatch.width()), double(swatch.height())}, p, cx, cy);
    stampAt(*layer, swatch, cx, cy);
}

// Scatters samples evenly over a box of the spray swatch's size centred on the pointer. With a
// width of 40 and the pointer at 100, a random 0.25 gives x = 100 + 10 - 20 = 90.
void Coloring_Painting::Glitter_Coloring_Page(core::Point pointer) {
    const Canvas_Layer* layer = chosen();
    if (!layer) return;
    const classic::BitmapData& box = Swatches.Prepared(kSwatchSpray);
    const double w = box.width(), h = box.height();
    core::Point p = toPage(pointer);
    p = {p.x - layer->x, p.y - layer->y};
    auto& random = core::Random::instance();
    const auto& bank = Glitter.Glitter_Bank();
    for (int i = 0; i < kBurstSamples; ++i) {
        const int x = static_cast<int>(p.x + random.uniform() * w - w / 2);
        const int y = static_cast<int>(p.y + random.uniform() * h - h / 2);
        const int pageX = x + layer->x, pageY = y + layer->y;
        // A sample outside the chosen region is dropped and not drawn again, so bursts near an
        // edge leave fewer specks.
        if (!Canvas.Layer_Colision({double(pageX), double(pageY)}, nullptr, selectedLayer_))
            continue;
        // About one sample in three becomes a stamp from the bank; the rest, or all of them when
        // the bank is empty, become single pixels.
        const int chance = static_cast<int>(random.uniform() * 6);
        if (chance < 2 && !bank.empty()) {
            const auto pick = std::min(
                bank.size() - 1,
                static_cast<std::size_t>(random.uniform() * static_cast<double>(bank.size())));
            // Masked like every stamp, so that the stamp's second row and column stay
            // inside the region too.
            classic::stampMasked(*canvasData_, *bank[pick], pageX, pageY, layer->mask,
                                 x - layer->maskX, y - layer->maskY);
        } else {
            // An alpha of at most 179 keeps a speck translucent, so repeated bursts build up the
            // colour.
            const auto alpha = static_cast<std::uint32_t>(random.integer(0, 179));
            canvasData_->setPixel32(pageX, pageY,
                                    classic::pixel::over((alpha << 24) | colour_,
                                                         canvasData_->getPixel32(pageX, pageY)));
        }
        Glitter.Edit_Glitter_Grid(pageX, pageY);
    }
}

// chosen() is just a guard here: the region isn't passed to Draw_On_This, which relies on the pick
// Canvas itself holds.
void Coloring_Painting::Paint_Coloring_Full(core::Point /*pointer*/) {
    if (!chosen()) return;
    Canvas.Draw_On_This(*canvasData_, colour_);
    if (classic::BitmapData* grid = Glitter.Glitter_Grid()) Canvas.Draw_On_This(*grid, colour_);
}

int Coloring_Painting::Stroke_Step(core::Point last, core::Point current) {
    const bool spray = selectedSwatch_ == kSwatchSpray;
    const double dx = current.x - last.x, dy = current.y - last.y;
    const int limit = spray ? kMaxBurstsPerFrame : kMaxStampsPerFrame;
    // A move of less than one pixel gives n = 0, so the loop and its division by n are skipped.
    // Past the limit the stamps spread out: 100 pixels with 10 stamps puts them at 0, 10 and so on
    // up to 90, leaving the end point for the next step.
    const int n = std::min(static_cast<int>(std::sqrt(dx * dx + dy * dy)), limit);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        const core::Point at{last.x + dx * t, last.y + dy * t};
        if (spray)
            Glitter_Coloring_Page(at);
        else
            Paint_Coloring_Page(at);
    }
    return n;
}

void Coloring_Painting::Erase_All() {
    Glitter.Clear_Glitter_Grid();
    canvasData_->fillRect(canvasData_->rect(), 0xFFFFFFFF);
}
