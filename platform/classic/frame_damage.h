#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/classic/display_object.h"
#include "platform/classic/geometry.h"

namespace classic {

class BitmapData;

// Which parts of the layer's picture changed from one frame to the next. Each frame it
// surveys the display trees as the renderer draws them (each object's place on the output,
// colour, filters' reach, change stamp and bitmap version) and compares with the frame
// before: an object that appeared, went, moved or changed marks its old and new boxes; a
// bitmap whose pixels changed marks the changed area where the bitmap knows it. The marks
// gather on a grid of tiles until the picture is drawn again. What cannot be placed (objects
// drawn in another order, a mask that changed) marks the whole picture.
class FrameDamage {
  public:
    static constexpr int kTile = 16;

    // Starts over for an output of this size: everything is damaged.
    void resize(int width, int height);
    // Marks the whole picture.
    void markAll() { all_ = true; }
    // Surveys the roots (each drawn through its device matrix, not its own transform) and
    // marks what changed since the last survey.
    void survey(const std::vector<const DisplayObject*>& roots, const std::vector<Matrix>& bases);
    // Whether anything is marked.
    bool any() const { return all_ || marked_ > 0; }
    bool all() const { return all_; }
    // The marked tiles as rectangles of the output (runs of tiles along each row of tiles),
    // clipped to the output; then nothing is marked.
    std::vector<IntRect> take();
    // The rectangles of the marked tiles without clearing them.
    std::vector<IntRect> rects() const;
    // Adds another set of marks (the same output size).
    void add(const std::vector<IntRect>& rects);
    void clear();

  private:
    struct Drawn {
        std::uint64_t key = 0;
        std::uint64_t maskKey = 0;
        IntRect box;
        const BitmapData* data = nullptr;
        std::uint64_t version = 0;
        Matrix matrix;
        int order = 0;
        int pad = 0;
    };
    void visit(const DisplayObject& o, const Matrix& parentToDevice, const ColorTransform& color,
               double reach, bool own, std::unordered_map<const DisplayObject*, Drawn>& now);
    void mark(IntRect box);
    IntRect deviceBox(const Matrix& m, const Rect& local, int pad) const;

    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    std::vector<std::uint8_t> tiles_;
    int marked_ = 0;
    bool all_ = true;
    int order_ = 0;
    std::vector<const DisplayObject*> sequence_;
    std::unordered_map<const DisplayObject*, Drawn> drawn_;
};

}  // namespace classic
