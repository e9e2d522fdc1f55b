/*
 * Paints a tree of display objects into a cairo context and keeps converted bitmap surfaces
 * between drawings. renderObject enters renderNode, which settles one object's matrix, colour and
 * mask, then hands over to renderBody for the content; renderBody calls renderNode again for the
 * children. An object with filters or a mask takes a detour through an image of its own.
 * renderBitmapData paints from the surface cache when at most the alpha changes, and converts the
 * pixels afresh otherwise. The cache and its counters are shared by all drawing in the process.
 */
#include "platform/classic/render.h"

#include <cairo.h>

#include <cmath>
#include <unordered_map>

#include "platform/core/whole_number.h"

namespace classic {
namespace {

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

// A bitmap's pixels as a drawing surface, at the bitmap version it shows.
struct CachedSurface {
    cairo_surface_t* surface = nullptr;
    std::uint64_t version = 0;
    // Set at each use and cleared by trimSurfaceCache, so an entry survives the first trim after
    // its last use and goes at the second.
    bool used = true;
};

SurfaceCacheStats stats;

std::unordered_map<std::uint64_t, CachedSurface>& cache() {
    static auto* c = new std::unordered_map<std::uint64_t, CachedSurface>;
    return *c;
}

void renderNode(const DisplayObject& o, RenderContext& rc, const Matrix& parentToDevice, bool own);

// m takes the object's own space to the device. It also goes into rc.matrix, because renderChild
// starts from there when the content draws further objects. Children follow in list order, so
// later ones lie on top.
void renderBody(const DisplayObject& o, RenderContext& rc, const Matrix& m) {
    rc.matrix = m;
    cairo_save(rc.cr);
    setMatrix(rc.cr, m);
    o.renderContent(rc);
    // Restored before the children: each sets its full matrix itself, and a clip left by the
    // content must not cut them.
    cairo_restore(rc.cr);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        ColorTransform color = rc.color;
        for (const auto& child : c->children()) {
            rc.color = color;
            renderNode(*child, rc, m, true);
        }
        rc.color = color;
    }
}

// The mask's space to the device, given the masked object's parent-to-device transform.
Matrix maskToDevice(const DisplayObject& o, const DisplayObject& mask,
                    const Matrix& parentToDevice) {
    Matrix toParent = mask.matrix();
    if (mask.parent()) {
        Matrix parentGlobal = o.parent() ? o.parent()->concatenatedMatrix() : Matrix{};
        // Goes up through the mask's ancestors and down into the masked object's parent space,
        // since parentToDevice need not be the stage's transform. With the mask at global x 50 and
        // the parent at 30, toParent moves by 20.
        toParent = mask.concatenatedMatrix().concat(parentGlobal.inverted());
    }
    return toParent.concat(parentToDevice);
}

// Draws one object with its subtree and puts rc.color back on every path, but leaves rc.matrix at
// the last object drawn. With own false the object's matrix, alpha, colour, visibility and mask
// are left out; its filters still count.
void renderNode(const DisplayObject& o, RenderContext& rc, const Matrix& parentToDevice, bool own) {
    if (own && !rc.maskPass && (!o.visible() || o.isMask())) return;
    Matrix m = own ? o.matrix().concat(parentToDevice) : parentToDevice;
    ColorTransform saved = rc.color;
    if (own && !rc.forHit) {
        ColorTransform mine = o.colorTransform();
        // A multiplier of 0.5 and an alpha of 0.5 give 0.25. This goes down to the leaves, not
        // onto a finished group, so overlapping children of a half-transparent parent show through
        // each other.
        mine.alphaMultiplier *= o.alpha();
        rc.color = rc.color.concat(mine);
    }
    const DisplayObject* mask = own ? o.mask().get() : nullptr;
    bool offscreen = !rc.forHit && (!o.filters().empty() || mask);
    if (!offscreen) {
        renderBody(o, rc, m);
        rc.color = saved;
        return;
    }
    // Draw into a picture of its own, then mask, filter and place it.
    FilterReach reach = filterReach(o.filters());
    Rect b = m.mapRect(o.localBounds(false));
    // The reach is added after mapping, so it counts in device pixels whatever the object's scale.
    b = {b.x - reach.left, b.y - reach.top, b.width + reach.left + reach.right,
         b.height + reach.top + reach.bottom};
    double cx1, cy1, cx2, cy2;
    cairo_save(rc.cr);
    cairo_identity_matrix(rc.cr);
    cairo_clip_extents(rc.cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(rc.cr);
    // Filters need the pixels around the visible part too.
    Rect clip{cx1 - reach.left - reach.right, cy1 - reach.top - reach.bottom,
              cx2 - cx1 + 2 * (reach.left + reach.right),
              cy2 - cy1 + 2 * (reach.top + reach.bottom)};
    // Keeps the image to what can show. With a reach of 4 left and 4 right, a clip from 0 to 100
    // widens to -8 to 108.
    b = b.intersected(clip);
    int x0 = core::saturated<int>(std::floor(b.x), 0),
        y0 = core::saturated<int>(std::floor(b.y), 0);
    int x1 = core::saturated<int>(std::ceil(b.right()), 0),
        y1 = core::saturated<int>(std::ceil(b.bottom()), 0);
    if (b.empty() || x1 <= x0 || y1 <= y0) {
        rc.color = saved;
        return;
    }
    int w = x1 - x0, h = y1 - y0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, rc.antialias() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    RenderContext inner = rc;
    inner.cr = cr;
    // Moves device pixel (x0, y0) to the image's corner: with x0 at 40, device column 45 becomes
    // column 5.
    Matrix shift = Matrix::translation(-x0, -y0);
    renderBody(o, inner, m.concat(shift));
    if (mask) {
        cairo_surface_t* ms = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* mcr = cairo_create(ms);
        RenderContext mrc = rc;
        mrc.cr = mcr;
        mrc.maskPass = true;
        // The mask starts from a neutral colour, and calling renderBody directly leaves out its
        // own alpha, filters and mask. Its descendants still apply theirs.
        mrc.color = ColorTransform{};
        renderBody(*mask, mrc, maskToDevice(o, *mask, parentToDevice).concat(shift));
        cairo_destroy(mcr);
        // DEST_IN multiplies what is drawn by the mask's alpha; the mask's colours do not matter,
        // and where it is empty the object vanishes.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, ms, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(ms);
    }
    cairo_destroy(cr);
    // Drawing must have reached memory before the filters touch the pixels. They run after
    // masking, so they work on the masked shape.
    cairo_surface_flush(surface);
    if (!o.filters().empty()) {
        applyFilters(o.filters(),
                     reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), w, h,
                     cairo_image_surface_get_stride(surface));
        cairo_surface_mark_dirty(surface);
    }
    cairo_save(rc.cr);
    cairo_identity_matrix(rc.cr);
    cairo_set_source_surface(rc.cr, surface, x0, y0);
    cairo_paint(rc.cr);
    cairo_restore(rc.cr);
    cairo_surface_destroy(surface);
    rc.color = saved;
}

}  // namespace

namespace {

// Premultiplies the area of the bitmap's straight words into the surface.
void convertArea(const BitmapData& data, const ColorTransform* ct, cairo_surface_t* s,
                 IntRect area) {
    std::uint8_t* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const std::uint32_t* src = data.pixels();
    bool opaque = !data.transparent();
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * stride);
        const std::uint32_t* in = src + static_cast<std::size_t>(y) * data.width();
        for (int x = area.x; x < area.x + area.width; ++x) {
            std::uint32_t p = in[x];
            // The alpha byte of an opaque bitmap is ignored. It is filled in before the colour
            // transform, which may still lower it.
            if (opaque) p |= 0xFF000000u;
            if (ct) p = ct->apply(p);
            std::uint32_t a = p >> 24;
            if (a == 255) {
                row[x] = p;
            } else if (a == 0) {
                row[x] = 0;
            } else {
                // With alpha 128, a red of 255 is stored as 128.
                std::uint32_t r = pixel::div255(((p >> 16) & 0xFF) * a);
                std::uint32_t g = pixel::div255(((p >> 8) & 0xFF) * a);
                std::uint32_t b = pixel::div255((p & 0xFF) * a);
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
}

// The cached surface of a bitmap drawn without a colour transform, brought up to the
// bitmap's version: made anew when there is none (or the size changed), else only the
// changed area converted again.
cairo_surface_t* cachedSurface(const BitmapData& data) {
    auto& entry = cache()[data.id()];
    entry.used = true;
    if (entry.surface && (cairo_image_surface_get_width(entry.surface) != data.width() ||
                          cairo_image_surface_get_height(entry.surface) != data.height())) {
        cairo_surface_destroy(entry.surface);
        entry.surface = nullptr;
    }
    if (!entry.surface) {
        entry.surface = surfaceFromBitmap(data, nullptr);
        ++stats.fullConversions;
    } else if (entry.version != data.version()) {
        IntRect area;
        // When the bitmap cannot name what changed since that version, all of it is converted. An
        // empty area converts nothing and only moves the version on.
        if (!data.changesSince(entry.version, area)) area = {0, 0, data.width(), data.height()};
        if (!area.empty()) {
            cairo_surface_flush(entry.surface);
            convertArea(data, nullptr, entry.surface, area);
            cairo_surface_mark_dirty_rectangle(entry.surface, area.x, area.y, area.width,
                                               area.height);
            ++stats.partialConversions;
            stats.convertedPixels +=
                static_cast<std::uint64_t>(area.width) * static_cast<std::uint64_t>(area.height);
        }
    }
    entry.version = data.version();
    data.markSeen();
    // The cache still owns this surface, so a caller that also destroys it must take a reference
    // first.
    return entry.surface;
}

}  // namespace

cairo_surface_t* surfaceFromBitmap(const BitmapData& data, const ColorTransform* ct) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data.width(), data.height());
    cairo_surface_flush(s);
    convertArea(data, ct, s, {0, 0, data.width(), data.height()});
    cairo_surface_mark_dirty(s);
    if (!ct)
        stats.convertedPixels += static_cast<std::uint64_t>(data.width()) *
                                 static_cast<std::uint64_t>(std::max(data.height(), 0));
    return s;
}

SurfaceCacheStats surfaceCacheStats() {
    return stats;
}

void trimSurfaceCache() {
    auto& c = cache();
    for (auto it = c.begin(); it != c.end();) {
        if (!it->second.used) {
            cairo_surface_destroy(it->second.surface);
            it = c.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void renderBitmapData(RenderContext& rc, const BitmapData& data, bool smoothing) {
    if (data.empty()) return;
    cairo_t* cr = rc.cr;
    if (rc.forHit) {
        cairo_rectangle(cr, 0, 0, data.width(), data.height());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        return;
    }
    // Alpha alone can be applied while painting, so one cached surface serves every opacity. Any
    // other colour change is worked into the pixels, which costs a full conversion at each
    // drawing.
    bool plain = rc.color.onlyAlpha();
    cairo_surface_t* surface = nullptr;
    if (plain) {
        surface = cairo_surface_reference(cachedSurface(data));
    } else {
        surface = surfaceFromBitmap(data, &rc.color);
    }
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(p, !smoothing || rc.quality == Quality::Low ? CAIRO_FILTER_NEAREST
                                : rc.quality == Quality::Best            ? CAIRO_FILTER_GOOD
                                                                         : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, data.width(), data.height());
    cairo_clip(cr);
    // Converted pixels already carry the transform's alpha, so applying it here again would count
    // it twice.
    double alpha = plain ? std::clamp(rc.color.alphaMultiplier, 0.0, 1.0) : 1.0;
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    // This removes the outer clip as well; the save and restore that renderBody puts around
    // renderContent bring it back for later objects.
    cairo_reset_clip(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(surface);
}

// Matrix and colour are put back because the parent may still be in the middle of its content and
// draw more after this child.
void renderChild(RenderContext& rc, const DisplayObject& child) {
    Matrix m = rc.matrix;
    ColorTransform c = rc.color;
    renderNode(child, rc, m, true);
    rc.matrix = m;
    rc.color = c;
}

void renderObject(cairo_t* cr, const DisplayObject& object, const Matrix& base,
                  const ColorTransform& color, Quality quality, bool ownTransform, bool smoothing,
                  bool forHit) {
    RenderContext rc;
    rc.cr = cr;
    rc.color = color;
    rc.quality = quality;
    rc.smoothing = smoothing;
    rc.forHit = forHit;
    cairo_save(cr);
    cairo_set_antialias(cr,
                        quality == Quality::Low ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    renderNode(object, rc, base, ownTransform);
    cairo_restore(cr);
}

// ---- BitmapData::draw ----------------------------------------------------------------

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix,
                      const ColorTransform* colorTransform, const Rect* clip, bool smoothing,
                      Quality quality) {
    if (empty()) return;
    Rect area = rect();
    if (clip) {
        Rect c{std::round(clip->x), std::round(clip->y), std::round(clip->width),
               std::round(clip->height)};
        area = area.intersected(c);
    }
    Rect reach = matrix.mapRect(source.localBounds(true));
    // Leaves at least a pixel to spare on each side: bounds from 2.5 to 6.7 have width 4.2 and
    // become x 1 with width 8, so 1 to 9.
    reach = {std::floor(reach.x) - 1, std::floor(reach.y) - 1, std::ceil(reach.width) + 3,
             std::ceil(reach.height) + 3};
    area = area.intersected(reach);
    if (area.empty()) return;
    IntRect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
              static_cast<int>(area.height)};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_t* cr = cairo_create(s);
    // The source is painted in full into a separate image before this bitmap changes, so a source
    // that shows this same bitmap is read in its old state. Its own matrix and alpha are left out;
    // the given matrix takes their place.
    renderObject(cr, source, matrix.concat(Matrix::translation(-r.x, -r.y)),
                 colorTransform ? *colorTransform : ColorTransform{}, quality, false, smoothing);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    blendPremultiplied(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s)),
                       cairo_image_surface_get_stride(s), r);
    cairo_surface_destroy(s);
}

}  // namespace classic
