/*
 * Turns a page's vector art into one coverage mask per region and one outline bitmap, then uses
 * the masks for hit tests and for clipping paint. Load_Page has to come first, because it fills
 * Canvas_Layers, whose positions are the layer indices used elsewhere. Select_Layer keeps the
 * region it finds in Current_Layer, and Draw_On_This and Get_Layer_Section work on that region, so
 * a selection must precede them. Hit tests take page units: subtracting the region's position and
 * then the mask's corner gives the mask pixel.
 */
#include "scenes/ColoringBook/Coloring_Canvas.h"

#include <cmath>

#include "platform/classic/vector_art.h"
#include "platform/core/log.h"
#include "scenes/ColoringBook/Coloring_Pages.h"

namespace {

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// The hit test reads the region as a drawing without smoothing would: a pixel counts when
// the shape covers its centre, which the anti-aliased coverage says by reaching one half.
constexpr std::uint8_t kCoveredFrom = 128;

}  // namespace

Coloring_Canvas::Coloring_Canvas(double scale, bool slowDevice) : m(scale), slow_(slowDevice) {}

void Coloring_Canvas::Load_Page(const std::string& /*prefix*/, int page) {
    // Regions are appended below, so the old page has to go first; otherwise its regions would
    // stay in front and shift the new indices.
    if (Page_Clip || !Canvas_Layers.empty() || Lines) Dispose_Canvases();
    Current_Layer = -1;
    Current_Page = page;
    const std::string className = "Wyrmfall_Page_" + std::to_string(page);
    // The art is registered on demand, so has() can only give a useful answer after this call.
    Coloring_Pages::Register(page);
    if (!classic::VectorArt::has(className)) {
        core::Log::debug("Does Not Exist!");
        return;
    }
    Page_Clip = classic::VectorArt::create(className);
    if (!Page_Clip) {
        core::Log::debug("Does Not Exist!");
        return;
    }
    // The first missing name ends the loop, so art holding p1, p2 and p4 gives two regions. Region
    // "p1" gets index 0.
    for (int n = 1;; ++n) {
        auto clip = std::dynamic_pointer_cast<classic::DisplayObjectContainer>(
            Page_Clip->getChildByName("p" + std::to_string(n)));
        if (!clip) break;
        Canvas_Layer layer;
        layer.name = clip->name();
        layer.clip = clip;
        layer.shape = clip->numChildren() > 0 ? clip->getChildAt(0) : nullptr;
        // The scale goes on the shape inside the clip, so the clip's local bounds, measured below,
        // already include it. The clip's own position is scaled separately.
        if (layer.shape) layer.shape->setScale(m);
        clip->setPosition(std::round(clip->x() * m), std::round(clip->y() * m));
        layer.x = roundToInt(clip->x());
        layer.y = roundToInt(clip->y());
        if (layer.shape) {
            layer.offsetX = roundToInt(layer.shape->x());
            layer.offsetY = roundToInt(layer.shape->y());
            layer.width = layer.shape->width();
            layer.height = layer.shape->height();
        }
        // The coverage once, over the region's own drawn bounds.
        classic::Rect bounds = clip->localBounds();
        // Near edges round down and far edges round up, so partly covered border pixels stay
        // inside: bounds from -0.4 to 10.2 give maskX -1 and a width of 11 + 1 = 12.
        layer.maskX = static_cast<int>(std::floor(bounds.x));
        layer.maskY = static_cast<int>(std::floor(bounds.y));
        int w = static_cast<int>(std::ceil(bounds.right())) - layer.maskX;
        int h = static_cast<int>(std::ceil(bounds.bottom())) - layer.maskY;
        layer.mask = classic::CoverageMask::fromDisplayObject(
            *clip, w, h, classic::Matrix::translation(-layer.maskX, -layer.maskY));
        Canvas_Layers.push_back(std::move(layer));
    }
    Build_Lines();
}

void Coloring_Canvas::Build_Lines() {
    auto lines = std::dynamic_pointer_cast<classic::DisplayObjectContainer>(
        Page_Clip->getChildByName("Lines"));
    // Without outline art Lines stays null, while the regions already built remain usable.
    if (!lines || lines->numChildren() == 0) return;
    classic::DisplayObjectPtr art = lines->getChildAt(0);
    int w = static_cast<int>(std::ceil(art->width() * m));
    int h = static_cast<int>(std::ceil(art->height() * m));
    Lines_Image = classic::BitmapData::create(w, h, true, 0);
    Lines_Image->draw(*art, classic::Matrix::scaling(m, m), nullptr, nullptr, !slow_,
                      slow_ ? classic::Quality::Low : classic::Quality::Best);
    auto bitmap = classic::Bitmap::create(Lines_Image, !slow_);
    bitmap->setPosition(std::round(art->x()), std::round(art->y()));
    Lines = classic::Sprite::create();
    Lines->setName("Lines");
    Lines->addChild(bitmap);
    Lines->setPosition(std::round(lines->x()) * m, std::round(lines->y()) * m);
}

void Coloring_Canvas::Dispose_Canvases() {
    if (Lines_Image) Lines_Image->dispose();
    Lines_Image.reset();
    // The display parent holds the sprite too, so releasing only this pointer would leave the old
    // outline on the stage.
    if (Lines) Lines->removeFromParent();
    Lines.reset();
    Page_Clip.reset();
    Canvas_Layers.clear();
    Current_Layer = -1;
}

int Coloring_Canvas::Select_Layer(core::Point point) {
    // Clearing the old choice first means a point outside all regions leaves nothing selected, and
    // a following Draw_On_This does nothing.
    Current_Layer = -1;
    for (int k = 0; k < static_cast<int>(Canvas_Layers.size()); ++k) {
        // Where regions overlap, the lowest index wins.
        if (Layer_Colision(point, nullptr, k)) {
            Current_Layer = k;
            break;
        }
    }
    return Current_Layer;
}

core::Point Coloring_Canvas::Get_Layer_Position(int layer) const {
    // An invalid index gives the same answer as a region at the page origin, so callers that care
    // must check the index themselves.
    if (layer < 0 || layer >= static_cast<int>(Canvas_Layers.size())) return {0, 0};
    const Canvas_Layer& l = Canvas_Layers[static_cast<std::size_t>(layer)];
    return {double(l.x), double(l.y)};
}

bool Coloring_Canvas::Layer_Colision(core::Point point, const void* /*target*/, int layer) const {
    if (layer < 0 || layer >= static_cast<int>(Canvas_Layers.size())) return false;
    const Canvas_Layer& l = Canvas_Layers[static_cast<std::size_t>(layer)];
    // Truncated toward zero, as the one-pixel probe of the region is placed.
    int dx = static_cast<int>(point.x - l.x);
    int dy = static_cast<int>(point.y - l.y);
    // A point at x 57.8 in a region at 50 gives dx 7; with maskX -2 that is mask column 9.
    return l.mask.at(dx - l.maskX, dy - l.maskY) >= kCoveredFrom;
}

void Coloring_Canvas::Draw_On_This(classic::BitmapData& target, std::uint32_t rgb) {
    if (Current_Layer < 0 || Current_Layer >= static_cast<int>(Canvas_Layers.size())) return;
    Canvas_Layer& l = Canvas_Layers[static_cast<std::size_t>(Current_Layer)];
    if (l.shape) l.shape->setColorTransform(classic::ColorTransform::tint(rgb));
    // The mask's page position is the region's position plus the mask corner: a region at 50 with
    // maskX -2 is filled from column 48.
    classic::fillMasked(target, rgb, l.x + l.maskX, l.y + l.maskY, l.mask);
}

void Coloring_Canvas::Box_Corner(core::Point boxSize, core::Point point, int& cornerX,
                                 int& cornerY) {
    // Adding 0.5 and flooring sends halves upward on both sides of zero, so the box moves evenly:
    // a box 5 wide centred on 0 starts at -2, where lround would give -3.
    cornerX = static_cast<int>(std::floor(point.x - boxSize.x / 2 + 0.5));
    cornerY = static_cast<int>(std::floor(point.y - boxSize.y / 2 + 0.5));
}

void Coloring_Canvas::Get_Layer_Section(int /*layer*/, core::Point boxSize, core::Point& point,
                                        classic::BitmapData& target) const {
    int cx = 0, cy = 0;
    Box_Corner(boxSize, point, cx, cy);
    point = {double(cx), double(cy)};
    int w = static_cast<int>(boxSize.x), h = static_cast<int>(boxSize.y);
    // The target is replaced before the selection is checked, so with no region selected the
    // caller still gets a fully transparent box and the moved point.
    target = classic::BitmapData(w, h, true, 0);
    if (Current_Layer < 0 || Current_Layer >= static_cast<int>(Canvas_Layers.size())) return;
    const Canvas_Layer& l = Canvas_Layers[static_cast<std::size_t>(Current_Layer)];
    std::uint32_t* px = target.mutablePixels();
    // Coverage becomes the alpha byte over black, so full coverage 255 is stored as 0xFF000000.
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            px[static_cast<std::size_t>(y * w + x)] =
                std::uint32_t(l.mask.at(cx + x - l.maskX, cy + y - l.maskY)) << 24;
}
