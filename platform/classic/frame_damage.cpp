/*
 * Finds which parts of the output need redrawing by comparing two surveys of the display trees. A
 * survey walks the trees in drawing order, records hashes, a bitmap version and a device box for
 * each drawn object, then marks the tiles under whatever differs from the survey before. Marks
 * pile up across surveys until they are taken or cleared, and a whole-picture flag overrides the
 * tiles. The grid must be sized before marks can land on it.
 */
#include "platform/classic/frame_damage.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/classic/bitmap.h"
#include "platform/classic/filters.h"

namespace classic {
namespace {

// Folds values in by xor and multiply, so their order counts. Doubles go in by bit pattern,
// without rounding.
struct Mixer {
    std::uint64_t value = 1469598103934665603ull;
    void operator()(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    void operator()(double v) { (*this)(std::bit_cast<std::uint64_t>(v)); }
    void matrix(const Matrix& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) (*this)(v);
    }
    void color(const ColorTransform& c) {
        for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                         c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset})
            (*this)(v);
    }
};

// The stamps and places of a mask's subtree: what the masked object's look depends on.
void mixMask(const DisplayObject& o, Mixer& mix) {
    mix(o.changeStamp());
    mix.matrix(o.concatenatedMatrix());
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (const auto& child : c->children()) mixMask(*child, mix);
    }
}

}  // namespace

void FrameDamage::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so that a partial tile at the edge counts: a width of 100 gives (100 + 15) / 16 =
    // 7 tiles.
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), 0);
    marked_ = 0;
    all_ = true;
}

void FrameDamage::clear() {
    std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{0});
    marked_ = 0;
    all_ = false;
}

IntRect FrameDamage::deviceBox(const Matrix& m, const Rect& local, int pad) const {
    if (local.empty()) return {};
    Rect r = m.mapRect(local);
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return {0, 0, width_, height_};
    // Rounds outwards, pads, then clips: x 10.4 and width 5 with pad 2 span 8 to 18. Clipping to
    // the output also keeps the conversions to int in range.
    double l = std::max(std::floor(r.x) - pad, 0.0), t = std::max(std::floor(r.y) - pad, 0.0);
    double rr = std::min(std::ceil(r.right()) + pad, double(width_));
    double b = std::min(std::ceil(r.bottom()) + pad, double(height_));
    if (rr <= l || b <= t) return {};
    return {int(l), int(t), int(rr - l), int(b - t)};
}

void FrameDamage::mark(IntRect box) {
    if (box.empty() || all_) return;
    int x0 = std::max(box.x, 0) / kTile, y0 = std::max(box.y, 0) / kTile;
    // The last pixel is x + width - 1: x 10 and width 10 end at pixel 19, so tiles 0 and 1 are
    // marked.
    int x1 = std::min((box.x + box.width - 1) / kTile, tilesX_ - 1);
    int y1 = std::min((box.y + box.height - 1) / kTile, tilesY_ - 1);
    for (int ty = y0; ty <= y1; ++ty) {
        std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(ty) * tilesX_;
        for (int tx = x0; tx <= x1; ++tx) {
            // Counts a tile once however many boxes overlap it, because any() relies on this
            // count.
            if (!row[tx]) ++marked_;
            row[tx] = 1;
        }
    }
}

void FrameDamage::visit(const DisplayObject& o, const Matrix& parentToDevice,
                        const ColorTransform& color, double reach, bool own,
                        std::unordered_map<const DisplayObject*, Drawn>& now) {
    // The renderer's own rules: what it skips, and how place and colour accumulate.
    if (own && (!o.visible() || o.isMask())) return;
    const Matrix m = own ? o.matrix().concat(parentToDevice) : parentToDevice;
    ColorTransform c = color;
    if (own) {
        ColorTransform mine = o.colorTransform();
        mine.alphaMultiplier *= o.alpha();
        c = color.concat(mine);
    }
    double r = reach;
    if (own && !o.filters().empty()) {
        FilterReach fr = filterReach(o.filters());
        // The reach adds up down the tree, since a parent's filter also spreads its children's
        // pixels. The largest side serves for all four.
        r += std::max({fr.left, fr.top, fr.right, fr.bottom, 0.0});
    }
    Drawn d;
    // A reach of 6.5 gives a pad of 2 + 7 = 9. The cap bounds the conversion to int.
    d.pad = 2 + static_cast<int>(std::ceil(std::min(r, 4096.0)));
    d.matrix = m;
    d.order = order_++;
    Mixer mix;
    mix(o.changeStamp());
    mix.matrix(m);
    mix.color(c);
    mix(r);
    // The version stays out of the key, so that changed pixels alone can mark a smaller area. The
    // id goes in, so another bitmap marks the full boxes.
    if (auto* b = dynamic_cast<const Bitmap*>(&o); b && b->bitmapData()) {
        d.data = b->bitmapData().get();
        d.version = d.data->version();
        mix(d.data->id());
    }
    d.key = mix.value;
    // An object without a mask keeps maskKey 0, so gaining or losing a mask also shows as a
    // change.
    if (own && o.mask()) {
        Mixer masked;
        mixMask(*o.mask(), masked);
        d.maskKey = masked.value;
    }
    d.box = deviceBox(m, o.contentBounds(), d.pad);
    now[&o] = d;
    sequence_.push_back(&o);
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (const auto& child : container->children()) visit(*child, m, c, r, true, now);
    }
}

void FrameDamage::survey(const std::vector<const DisplayObject*>& roots,
                         const std::vector<Matrix>& bases) {
    std::unordered_map<const DisplayObject*, Drawn> now;
    now.reserve(drawn_.size() + 16);
    sequence_.clear();
    order_ = 0;
    for (std::size_t i = 0; i < roots.size() && i < bases.size(); ++i)
        visit(*roots[i], bases[i], ColorTransform{}, 0, false, now);
    // Old orders must rise along the new sequence: 0, 2, 1 means that two objects swapped. New
    // objects are skipped, so an insertion alone does not trip this.
    int lastOrder = -1;
    for (const DisplayObject* o : sequence_) {
        const Drawn& d = now[o];
        auto old = drawn_.find(o);
        if (old == drawn_.end()) {
            mark(d.box);
            continue;
        }
        const Drawn& before = old->second;
        // Objects that stayed must keep their order, or what covers what may have changed.
        if (before.order < lastOrder) all_ = true;
        lastOrder = before.order;
        if (before.maskKey != d.maskKey) all_ = true;
        if (before.key != d.key) {
            mark(before.box);
            mark(d.box);
        } else if (before.version != d.version) {
            // The keys match here, so the matrix is unchanged and the new one also places the old
            // pixels.
            IntRect area;
            if (d.data && d.data->changesSince(before.version, area)) {
                mark(deviceBox(
                    d.matrix,
                    {double(area.x), double(area.y), double(area.width), double(area.height)},
                    d.pad));
            } else {
                mark(before.box);
                mark(d.box);
            }
        }
    }
    // Covers objects that were removed, hidden or turned into masks, as visit() records none of
    // these. Old pointers serve only as lookup keys and are not followed.
    for (const auto& [object, before] : drawn_) {
        if (!now.count(object)) mark(before.box);
    }
    drawn_ = std::move(now);
}

std::vector<IntRect> FrameDamage::rects() const {
    std::vector<IntRect> out;
    if (all_) {
        if (width_ > 0 && height_ > 0) out.push_back({0, 0, width_, height_});
        return out;
    }
    for (int ty = 0; ty < tilesY_; ++ty) {
        const std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(ty) * tilesX_;
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            int start = tx;
            while (tx < tilesX_ && row[tx]) ++tx;
            // The last tile may overhang: at width 100, tiles 5 and 6 give x 80 and width min(112,
            // 100) - 80 = 20.
            int x = start * kTile, y = ty * kTile;
            out.push_back(
                {x, y, std::min(tx * kTile, width_) - x, std::min(y + kTile, height_) - y});
        }
    }
    return out;
}

std::vector<IntRect> FrameDamage::take() {
    std::vector<IntRect> out = rects();
    clear();
    return out;
}

void FrameDamage::add(const std::vector<IntRect>& rects) {
    for (const IntRect& r : rects) mark(r);
}

}  // namespace classic
