/*
 * Turns registered SVG documents into trees of display objects that can be moved, hit and coloured
 * separately. Registration reads the bytes twice: librsvg gets them for drawing, and pugixml for
 * finding the named groups, whose boxes are measured once and stored. Each instance gets its own
 * nodes but shares the Document, and leaf nodes ask librsvg to draw their group by id. Because
 * nodes hold the Document by shared pointer, instances go on working after their class is replaced
 * or unregistered.
 */
#include "platform/classic/vector_art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <vector>

#include "platform/classic/render.h"
#include "platform/core/log.h"
#include "platform/core/whole_number.h"

namespace classic {
namespace {

// An empty children list marks a leaf, the only kind of group whose node draws itself.
struct GroupInfo {
    std::string id;
    Rect box;  // absolute, in document units
    std::vector<GroupInfo> children;
};

// Owns one reference to handle and drops it when destroyed, so it is handed around by reference or
// shared pointer and must not be copied. Measuring, hit tests and drawing all use the same
// viewport, which keeps their coordinates in agreement.
struct Document {
    RsvgHandle* handle = nullptr;
    RsvgRectangle viewport{0, 0, 0, 0};
    std::vector<GroupInfo> groups;
    ~Document() {
        if (handle) g_object_unref(handle);
    }
};

std::map<std::string, std::shared_ptr<Document>>& registry() {
    // The map is never deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static auto* r = new std::map<std::string, std::shared_ptr<Document>>;
    return *r;
}

// The box of what a group actually draws, found from its drawn alpha: librsvg's ink box is
// wrong for groups holding zero-area paths such as straight lines.
Rect drawnBox(Document& doc, const std::string& id) {
    RsvgRectangle ink, logical;
    if (!rsvg_handle_get_geometry_for_layer(doc.handle, ("#" + id).c_str(), &doc.viewport, &ink,
                                            &logical, nullptr)) {
        return {};
    }
    // The reported boxes only suggest where to look, so the search area is widened on every side.
    // A group reported from 10 to 30 is searched from -54 to 94, a picture 148 wide.
    double margin = 64;
    double x0 = std::floor(std::min(ink.x, logical.x) - margin);
    double y0 = std::floor(std::min(ink.y, logical.y) - margin);
    double x1 = std::ceil(std::max(ink.x + ink.width, logical.x + logical.width) + margin);
    double y1 = std::ceil(std::max(ink.y + ink.height, logical.y + logical.height) + margin);
    int w = core::saturated<int>(std::min(x1 - x0, 8192.0), 0),
        h = core::saturated<int>(std::min(y1 - y0, 8192.0), 0);
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    // One document unit becomes one pixel, with x0, y0 at the picture's corner, so the measured
    // box has whole-unit edges.
    cairo_translate(cr, -x0, -y0);
    rsvg_handle_render_layer(doc.handle, cr, ("#" + id).c_str(), &doc.viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const std::uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (data[static_cast<std::size_t>(y) * stride + x]) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    cairo_surface_destroy(s);
    // maxX is still -1 when no pixel was drawn; the group then keeps its reported corner with no
    // size.
    if (maxX < 0) return {x0 + margin, y0 + margin, 0, 0};
    // The limits are inclusive, hence the + 1: with x0 at -54, drawn columns 64 to 83 give x 10
    // and width 20.
    return {x0 + minX, y0 + minY, double(maxX - minX + 1), double(maxY - minY + 1)};
}

// Collects named groups in document order. Other elements are looked through, so a named group
// inside an unnamed one joins the nearest named ancestor. Shapes outside every named group get no
// entry, and so no node draws them.
void collect(Document& doc, const pugi::xml_node& node, std::vector<GroupInfo>& out) {
    for (pugi::xml_node child : node.children()) {
        std::string tag = child.name();
        auto colon = tag.find(':');
        // A prefixed tag such as "svg:g" counts as "g".
        if (colon != std::string::npos) tag = tag.substr(colon + 1);
        const char* id = child.attribute("id").value();
        if (tag == "g" && *id) {
            GroupInfo g;
            g.id = id;
            // The children come first because a parent's box is the union of theirs.
            collect(doc, child, g.children);
            if (g.children.empty()) {
                g.box = drawnBox(doc, g.id);
            } else {
                for (const GroupInfo& c : g.children) g.box = g.box.united(c.box);
                // When no child draws anything, the first child's corner still gives the group a
                // position.
                if (g.box.empty() && !g.children.empty())
                    g.box = {g.children[0].box.x, g.children[0].box.y, 0, 0};
            }
            out.push_back(std::move(g));
        } else if (tag != "defs" && tag != "clipPath" && tag != "mask" && tag != "symbol") {
            collect(doc, child, out);
        }
    }
}

// One named group of a document.
class VectorNode : public DisplayObjectContainer {
  public:
    // The librsvg layer calls expect the id with a leading "#".
    VectorNode(std::shared_ptr<Document> doc, std::string id, Rect box, bool leaf)
        : doc_(std::move(doc)), id_("#" + id), box_(box), leaf_(leaf) {}

    bool interactive() const override { return true; }
    Rect contentBounds() const override {
        return leaf_ ? Rect{0, 0, box_.width, box_.height} : Rect{};
    }

    // Draws just the one pixel that holds the point and tests its alpha, so holes in the art do
    // not count as hits. For p (3.7, 2.2) and a box at (10, 20), the document is shifted by (-13,
    // -22). Each test inside the bounds costs a librsvg render.
    bool hitContent(Point p) const override {
        if (!leaf_ || !contentBounds().contains(p.x, p.y)) return false;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, -std::floor(p.x) - box_.x, -std::floor(p.y) - box_.y);
        rsvg_handle_render_layer(doc_->handle, cr, id_.c_str(), &doc_->viewport, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        bool hit = cairo_image_surface_get_data(s)[0] != 0;
        cairo_surface_destroy(s);
        return hit;
    }

    void renderContent(RenderContext& rc) const override {
        if (!leaf_) return;
        cairo_t* cr = rc.cr;
        if (rc.forHit || rc.color.identity()) {
            cairo_save(cr);
            // The art is in document coordinates, while the node's origin is the corner of its
            // box.
            cairo_translate(cr, -box_.x, -box_.y);
            rsvg_handle_render_layer(doc_->handle, cr, id_.c_str(), &doc_->viewport, nullptr);
            cairo_restore(cr);
            return;
        }
        // Draw in device pixels on a picture of its own, run it through the colour
        // transform, then place it.
        Rect device = rc.matrix.mapRect(contentBounds());
        // Bounds beyond a picture's largest size (or not finite) are not drawn.
        auto inRange = [](double v) { return v > -1e6 && v < 1e6; };
        // Must precede the casts below, since converting a double that an int cannot hold is
        // undefined. NaN fails both comparisons and is turned away too.
        if (!inRange(device.x) || !inRange(device.y) || !inRange(device.right()) ||
            !inRange(device.bottom())) {
            return;
        }
        // One spare pixel on each side leaves room for anti-aliased edges: 10.3 to 20.6 gives x0 9
        // and w 13.
        int x0 = static_cast<int>(std::floor(device.x)) - 1,
            y0 = static_cast<int>(std::floor(device.y)) - 1;
        int w = static_cast<int>(std::ceil(device.right())) + 1 - x0;
        int h = static_cast<int>(std::ceil(device.bottom())) + 1 - y0;
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* scr = cairo_create(s);
        Matrix m = rc.matrix.concat(Matrix::translation(-x0, -y0));
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_set_matrix(scr, &cm);
        cairo_translate(scr, -box_.x, -box_.y);
        rsvg_handle_render_layer(doc_->handle, scr, id_.c_str(), &doc_->viewport, nullptr);
        cairo_destroy(scr);
        cairo_surface_flush(s);
        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        int stride = cairo_image_surface_get_stride(s) / 4;
        // Only what the group draws takes the colour: clear pixels stay clear.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t& p = px[static_cast<std::size_t>(y) * stride + x];
                std::uint32_t a = p >> 24;
                if (a == 0) continue;
                // Cairo stores colour multiplied by alpha, but the transform works on plain
                // colour, so it is divided out with rounding: 64 at alpha 128 becomes 128. The
                // result is multiplied by the new alpha below.
                auto un = [&](int sh) {
                    return std::min<std::uint32_t>(255, ((p >> sh & 0xFF) * 255 + a / 2) / a);
                };
                std::uint32_t t = rc.color.apply((a << 24) | (un(16) << 16) | (un(8) << 8) | un(0));
                std::uint32_t ta = t >> 24;
                p = (ta << 24) | (pixel::div255(((t >> 16) & 0xFF) * ta) << 16) |
                    (pixel::div255(((t >> 8) & 0xFF) * ta) << 8) | pixel::div255((t & 0xFF) * ta);
            }
        }
        // Cairo has to be told that the pixels were changed directly.
        cairo_surface_mark_dirty(s);
        cairo_save(cr);
        // The picture already contains the matrix, so it is placed by device pixel and not
        // transformed a second time.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, s, x0, y0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }

  private:
    std::shared_ptr<Document> doc_;
    std::string id_;
    Rect box_;
    bool leaf_;
};

// Boxes are absolute but positions are relative to the parent's corner: a box at (25, 30) under a
// parent at (10, 20) is placed at (15, 10).
void build(const std::shared_ptr<Document>& doc, DisplayObjectContainer& parent, Point parentAbs,
           const std::vector<GroupInfo>& groups) {
    for (const GroupInfo& g : groups) {
        auto node = std::make_shared<VectorNode>(doc, g.id, g.box, g.children.empty());
        node->setName(g.id);
        node->setPosition(g.box.x - parentAbs.x, g.box.y - parentAbs.y);
        build(doc, *node, {g.box.x, g.box.y}, g.children);
        parent.addChild(node);
    }
}

}  // namespace

// A document that fails to parse leaves an earlier registration under the same name in place.
bool VectorArt::registerSvg(const std::string& className, std::span<const std::uint8_t> svg) {
    GError* error = nullptr;
    auto doc = std::make_shared<Document>();
    doc->handle = rsvg_handle_new_from_data(svg.data(), svg.size(), &error);
    if (!doc->handle) {
        core::Log::error("classic: vector art " + className +
                         " does not parse: " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        return false;
    }
    gdouble w = 0, h = 0;
    // Without an intrinsic pixel size, the viewport reaches from the origin to the far edge of the
    // drawing: x 10 and width 90 give 100.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h)) {
        RsvgRectangle ink, logical;
        rsvg_handle_get_geometry_for_element(doc->handle, nullptr, &ink, &logical, nullptr);
        w = logical.x + logical.width;
        h = logical.y + logical.height;
    }
    // Must be set before collect, which measures the groups against it.
    doc->viewport = {0, 0, w, h};
    pugi::xml_document xml;
    if (xml.load_buffer(svg.data(), svg.size())) collect(*doc, xml.document_element(), doc->groups);
    registry()[className] = doc;
    return true;
}

bool VectorArt::has(const std::string& className) {
    return registry().count(className) > 0;
}

std::shared_ptr<DisplayObjectContainer> VectorArt::create(const std::string& className) {
    auto it = registry().find(className);
    if (it == registry().end()) {
        core::Log::error("classic: no vector art named " + className);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // The sprite's origin is the document's origin, so top-level groups keep their document
    // coordinates.
    build(it->second, *sprite, {0, 0}, it->second->groups);
    return sprite;
}

void VectorArt::unregisterAll() {
    registry().clear();
}

}  // namespace classic
