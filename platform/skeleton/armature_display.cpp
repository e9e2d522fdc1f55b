/*
 * Holds the textured parts of one pose and draws, measures and hit-tests them. exchangeParts swaps
 * in a new pose and reports a change when it differs from the old one; the other methods read the
 * stored parts and pass over those not shown. Each part carries a matrix to this object's space,
 * which is combined with the target space or the render state when needed. The list order is the
 * drawing order.
 */
#include "platform/skeleton/armature_display.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/change_tracker.h"
#include "platform/gpu/painter.h"

namespace skeleton {

namespace {

// Output pixels; anything farther is off every screen.
constexpr double kFarOff = 1e7;

// The comparison is exact, so even the smallest movement counts as a change; a NaN never equals
// itself and so counts as one too.
bool sameMatrix(const gpu::Matrix& m, const gpu::Matrix& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

bool samePart(const ArmatureDisplay::Part& p, const ArmatureDisplay::Part& q) {
    return p.texture == q.texture && p.shown == q.shown && p.rect == q.rect &&
           sameMatrix(p.matrix, q.matrix);
}

}  // namespace

void ArmatureDisplay::exchangeParts(std::vector<Part>& parts) {
    // A pose that stands still leaves the frame unchanged, so a still screen is not redrawn.
    bool same = parts.size() == parts_.size() &&
                std::equal(parts.begin(), parts.end(), parts_.begin(), samePart);
    // The comparison has to come before the swap, which hands the old parts back to the caller in
    // the same vector.
    parts_.swap(parts);
    if (!same) gpu::markChanged();
}

gpu::Rect ArmatureDisplay::getBounds(const gpu::DisplayObject* targetSpace) const {
    const gpu::Matrix toTarget = getTransformationMatrix(targetSpace);
    bool any = false;
    gpu::Rect box;
    for (const Part& part : parts_) {
        if (!part.shown) continue;
        // Each part goes straight to the target space; boxing them here first and then turning
        // that box would give a larger result under rotation.
        gpu::Rect r = part.matrix.concat(toTarget).transformBounds(part.rect);
        // The first part sets the box, since spanning from the default rectangle could pull in a
        // point that no part covers.
        box = any ? box.spanned(r) : r;
        any = true;
    }
    return any ? box : gpu::DisplayObject::getBounds(targetSpace);
}

gpu::DisplayObject* ArmatureDisplay::hitTest(gpu::Point local) {
    if (!visible() || !touchable()) return nullptr;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        if (!it->shown) continue;
        // Taking the point into the part's own space tests a rotated picture against its real
        // rectangle and not against the box around it.
        gpu::Point p = it->matrix.inverted().apply(local);
        // A hit on any part returns this same object, so going front to back decides only how soon
        // the search ends.
        if (it->rect.containsClosed(p)) return this;
    }
    return nullptr;
}

void ArmatureDisplay::render(gpu::Painter& painter, const gpu::RenderState& state) {
    // Adding 0.5 rounds to the nearest step: 0.5 * 255 + 0.5 = 128. The clamp keeps the value
    // within a byte.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(state.alpha, 0.0, 1.0) * 255.0 + 0.5);
    for (const Part& part : parts_) {
        if (!part.shown) continue;
        const gpu::Matrix m = part.matrix.concat(state.matrix);
        const gpu::Rect& r = part.rect;
        const gpu::Rect& uv = part.texture->region();
        // The four arrays share one corner order: top left, top right, bottom left, bottom right.
        // Positions and texture coordinates must keep it together.
        const double px[4] = {r.x, r.right(), r.x, r.right()};
        const double py[4] = {r.y, r.y, r.bottom(), r.bottom()};
        const double pu[4] = {uv.x, uv.right(), uv.x, uv.right()};
        const double pv[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
        gpu::QuadVertex v[4];
        bool drawable = true;
        for (int i = 0; i < 4; ++i) {
            gpu::Point p = m.apply(px[i], py[i]);
            // Bones scaled beyond reason put a part far off any screen (or out of numbers):
            // such a part is not drawn rather than handed to the renderer.
            drawable = drawable && std::abs(p.x) < kFarOff && std::abs(p.y) < kFarOff;
            // One bad corner leaves drawable false for the rest of the part. NaN fails the
            // comparison as well, and the zeros avoid converting a value too large for a float.
            v[i] = {static_cast<float>(drawable ? p.x : 0),
                    static_cast<float>(drawable ? p.y : 0),
                    static_cast<float>(pu[i]),
                    static_cast<float>(pv[i]),
                    255,
                    255,
                    255,
                    alpha};
        }
        if (!drawable) continue;
        painter.drawQuad(part.texture->source(), v, state.blend);
    }
}

void ArmatureDisplay::dispose() {
    // Lets go of the textures, so a later render finds nothing to draw.
    parts_.clear();
    gpu::DisplayObject::dispose();
}

}  // namespace skeleton
