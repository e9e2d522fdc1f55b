#pragma once
// The coloring page being painted: its regions (the areas between the outlines), each
// rasterised once into a coverage mask at page load, and its outline picture, which lies
// above the paint. Every stroke, fill and glitter burst is clipped to one region.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/coverage_mask.h"
#include "platform/classic/display_object.h"

// One region of the page, in page units.
struct Canvas_Layer {
    std::string name;              // "p1", "p2", ...
    int offsetX = 0, offsetY = 0;  // the shape's rounded offset inside the region
    int x = 0, y = 0;              // the region's position on the page
    double width = 0, height = 0;  // the shape's size
    std::shared_ptr<classic::DisplayObjectContainer> clip;
    classic::DisplayObjectPtr shape;
    // The region's untinted coverage, its top-left corner at (maskX, maskY) in the region's
    // own coordinates: a fill in any colour, black included, never changes it.
    classic::CoverageMask mask;
    int maskX = 0, maskY = 0;
};

class Coloring_Canvas {
  public:
    // scale: the drawing scale `m` (SF). slowDevice: the outline is drawn plainly and shown
    // without smoothing.
    explicit Coloring_Canvas(double scale = 1, bool slowDevice = false);

    // Releases the previous page and builds the regions and the outline of page `page`
    // from the built-in art "Wyrmfall_Page_" + page. A missing class logs "Does Not Exist!"
    // and leaves the page without regions and outline.
    void Load_Page(const std::string& prefix, int page);
    void Dispose_Canvases();

    // The outline sprite (null while no page is loaded).
    std::shared_ptr<classic::Sprite> Get_Lines() const { return Lines; }
    // The region under a point in page units, or -1; sets Current_Layer.
    int Select_Layer(core::Point point);
    core::Point Get_Layer_Position(int layer) const;
    // Whether region `layer` covers a point in page units.
    bool Layer_Colision(core::Point point, const void* target, int layer) const;
    // Fills the current region with the colour over the target, its anti-aliased edge
    // blending with what lies below; the shape keeps the colour as its tint.
    void Draw_On_This(classic::BitmapData& target, std::uint32_t rgb);
    // The current region's coverage inside a box of the given size centred on `point`
    // (region coordinates), as the alpha of `target` (resized to the box); `point` moves to
    // the box's top-left corner.
    void Get_Layer_Section(int layer, core::Point boxSize, core::Point& point,
                           classic::BitmapData& target) const;
    // The top-left corner of a box centred on a point, in whole pixels.
    static void Box_Corner(core::Point boxSize, core::Point point, int& cornerX, int& cornerY);

    const std::vector<Canvas_Layer>& Layers() const { return Canvas_Layers; }
    int Current() const { return Current_Layer; }
    int Page() const { return Current_Page; }

  private:
    void Build_Lines();

    std::shared_ptr<classic::DisplayObjectContainer> Page_Clip;
    std::vector<Canvas_Layer> Canvas_Layers;
    std::shared_ptr<classic::Sprite> Lines;
    classic::BitmapDataPtr Lines_Image;
    int Current_Page = 0;
    int Current_Layer = -1;
    double m = 1;
    bool slow_ = false;
};
