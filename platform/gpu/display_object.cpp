/*
 * Keeps one node's placement, alpha, blend mode and filter, and derives matrices, bounds, hit
 * tests and child render states from them. The setters report a change through markChanged(), and
 * transformationMatrix() is worked out afresh from the fields on each call. Conversions between
 * spaces chain those matrices along the parent_ links. Events climb the same links when they
 * bubble and go down through the children when broadcast, with shared references held while
 * handlers run.
 */
#include "platform/gpu/display_object.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/property_table.h"
#include "platform/gpu/change_tracker.h"
#include "platform/gpu/container.h"
#include "platform/gpu/stage.h"

namespace gpu {

DisplayObject::~DisplayObject() = default;

// The comparison is exact, so storing the same value again marks no change; the setters down to
// setBlendMode() keep to this.
void DisplayObject::setX(double v) {
    if (v != x_) markChanged();
    x_ = v;
}
void DisplayObject::setY(double v) {
    if (v != y_) markChanged();
    y_ = v;
}
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setPivotX(double v) {
    if (v != pivotX_) markChanged();
    pivotX_ = v;
}
void DisplayObject::setPivotY(double v) {
    if (v != pivotY_) markChanged();
    pivotY_ = v;
}
void DisplayObject::setPivot(double x, double y) {
    setPivotX(x);
    setPivotY(y);
}
void DisplayObject::setScaleX(double v) {
    if (v != scaleX_) markChanged();
    scaleX_ = v;
}
void DisplayObject::setScaleY(double v) {
    if (v != scaleY_) markChanged();
    scaleY_ = v;
}
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double degrees) {
    if (degrees != rotation_) markChanged();
    rotation_ = degrees;
}
void DisplayObject::setAlpha(double v) {
    // NaN becomes 0 first: std::clamp would hand it back, and since NaN differs even from itself,
    // each later call would count as a change.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (v != alpha_) markChanged();
    alpha_ = v;
}
void DisplayObject::setVisible(bool v) {
    if (v != visible_) markChanged();
    visible_ = v;
}
void DisplayObject::setBlendMode(BlendMode mode) {
    if (mode != blendMode_) markChanged();
    blendMode_ = mode;
}

double DisplayObject::width() const {
    return getBounds(parent_).width;
}
double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double v) {
    // Measure at scale 1 on this axis, then scale to the wanted size (keeps mirroring).
    double sign = scaleX_ < 0 ? -1 : 1;
    setScaleX(sign);
    double actual = width();
    // With scaleX_ at -0.5, a width of 100 measured at scale -1 and v = 50, this gives -1 * 50 /
    // 100 = -0.5. A measured width of 0 cannot be divided by, so the scale then stays at 1 or -1.
    if (actual != 0) setScaleX(sign * v / actual);
}

void DisplayObject::setHeight(double v) {
    double sign = scaleY_ < 0 ? -1 : 1;
    setScaleY(sign);
    double actual = height();
    if (actual != 0) setScaleY(sign * v / actual);
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

const DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(base()));
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (rotation_ == 0) {
        m.a = scaleX_;
        m.d = scaleY_;
    } else {
        double r = rotation_ * std::numbers::pi / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        m.a = scaleX_ * cs;
        m.b = scaleX_ * sn;
        m.c = -scaleY_ * sn;
        m.d = scaleY_ * cs;
    }
    // Puts the pivot at (x_, y_): with scale 2, no rotation, pivotX_ 10 and x_ 100, tx is 100 - 20
    // = 80, and local 10 maps to 80 + 20 = 100.
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

namespace {
// Local space of `o` to the space of its topmost ancestor.
Matrix toBase(const DisplayObject* o) {
    Matrix m;
    // Stops before the topmost ancestor, so that one's own transform is left out. Each concat()
    // applies the next parent's step after those already gathered.
    for (; o != nullptr && o->parent() != nullptr; o = o->parent()) {
        m = m.concat(o->transformationMatrix());
    }
    return m;
}
}  // namespace

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix{};
    if (targetSpace == parent_ && parent_ != nullptr) return transformationMatrix();
    Matrix up = toBase(this);
    if (targetSpace == nullptr || targetSpace->parent() == nullptr) {
        if (targetSpace == nullptr || targetSpace == base()) return up;
    }
    // Goes up to the common top, then down into the target: with plain offsets of 30 for this
    // object and 10 for the target, the shift is 30 - 10 = 20. Both must share a topmost ancestor,
    // and a zero scale on the target's chain would leave nothing to invert.
    return up.concat(toBase(targetSpace).inverted());
}

// A box of no size at the object's origin; an override also changes what width(), height(),
// bounds() and hitTest() report.
Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Point p = getTransformationMatrix(targetSpace).apply(0, 0);
    return {p.x, p.y, 0, 0};
}

Rect DisplayObject::bounds() const {
    return getBounds(parent_);
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).apply(local);
}

// Needs nonzero scales from this object up to just below the topmost ancestor, as a flattened axis
// has no single local point for a global one.
Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().apply(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) return nullptr;
    return getBounds(this).containsClosed(local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    if (disposed_) return;
    // Set before the cleanup, so a call that comes back in during it returns at once. The parent
    // link is not touched here.
    disposed_ = true;
    removeEventListeners();
    filter_.reset();
    markChanged();
}

core::EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

void DisplayObject::dispatchEvent(core::Event& event) {
    if (!event.bubbles) {
        // One object on the path (every frame's "enterFrame"): nothing to allocate.
        const auto self = weak_from_this().lock();
        EventDispatcher* const target = this;
        deliver(event, {&target, 1});
        return;
    }
    // The path and the references that keep it alive stay on the stack for any ordinary
    // depth (a tile's "added" and "removed" as the race recycles it).
    constexpr std::size_t kInlineDepth = 16;
    // Counting first tells whether the fixed arrays suffice. Either way the path is complete
    // before the first handler runs, so a handler that moves objects does not change who is on it.
    std::size_t depth = 0;
    for (const DisplayObject* p = this; p != nullptr; p = p->parent_) ++depth;
    if (depth <= kInlineDepth) {
        std::array<std::shared_ptr<DisplayObject>, kInlineDepth> keep;
        std::array<core::EventDispatcher*, kInlineDepth> path;
        std::size_t i = 0;
        for (DisplayObject* p = this; p != nullptr; p = p->parent_, ++i) {
            keep[i] = p->weak_from_this().lock();
            path[i] = p;
        }
        deliver(event, {path.data(), depth});
        return;
    }
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<core::EventDispatcher*> path;
    for (DisplayObject* p = this; p != nullptr; p = p->parent_) {
        if (auto s = p->weak_from_this().lock()) keep.push_back(s);
        path.push_back(p);
    }
    deliver(event, path);
}

namespace {
// Goes depth first, adding each object ahead of its children. One that no shared_ptr owns is left
// out, yet its children are still visited.
void collect(DisplayObject* o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (auto s = o->weak_from_this().lock()) out.push_back(std::move(s));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
        for (const auto& child : c->children()) collect(child.get(), out);
    }
}
}  // namespace

void DisplayObject::broadcastEvent(core::Event& event) {
    // The receivers' list keeps its storage from one broadcast to the next (a broadcast
    // from inside a receiver takes a fresh one). Display objects live on the event thread.
    static std::vector<std::shared_ptr<DisplayObject>> spare;
    std::vector<std::shared_ptr<DisplayObject>> receivers = std::move(spare);
    receivers.clear();
    collect(this, receivers);
    if (receivers.empty() || receivers.front().get() != this) {
        // Not held by a shared_ptr: still deliver to this object first.
        event.bubbles = false;
        EventDispatcher* const target = this;
        deliver(event, {&target, 1});
    }
    for (auto& r : receivers) {
        event.bubbles = false;
        // Reset for each receiver, so one that stops the event does not silence those after it.
        event.propagationStopped = event.immediateStopped = false;
        EventDispatcher* const target = r.get();
        deliver(event, {&target, 1});
    }
    // Emptied before it is stored, since references left in spare would keep the receivers alive
    // until the next broadcast.
    receivers.clear();
    spare = std::move(receivers);
}

void DisplayObject::broadcastEventWith(std::string_view type, std::any data) {
    // The type's text keeps its storage from one broadcast to the next: "removedFromStage"
    // is too long to be stored inside the string, and tiles are emptied during the race.
    static std::string spareType;
    std::string eventType = std::move(spareType);
    eventType.assign(type);
    core::Event event(std::move(eventType), false, std::move(data));
    broadcastEvent(event);
    // Taken back only after the receivers have run; a nested broadcast meanwhile finds spareType
    // moved from and assigns its own text.
    spareType = std::move(event.type);
}

void DisplayObject::render(Painter&, const RenderState&) {}

// filter_ is stored before filterChanged(), so an override reads the new one through filter().
// Setting the same filter again still counts as a change.
void DisplayObject::setFilter(std::shared_ptr<Filter> filter) {
    filter_ = std::move(filter);
    markChanged();
    filterChanged();
}

namespace {

// What the tween engine can animate by name (booleans as 0/1).
const core::NumericProperty<DisplayObject> kProperties[] = {
    {"x", [](const DisplayObject& o) { return o.x(); },
     [](DisplayObject& o, double v) { o.setX(v); }},
    {"y", [](const DisplayObject& o) { return o.y(); },
     [](DisplayObject& o, double v) { o.setY(v); }},
    {"pivotX", [](const DisplayObject& o) { return o.pivotX(); },
     [](DisplayObject& o, double v) { o.setPivotX(v); }},
    {"pivotY", [](const DisplayObject& o) { return o.pivotY(); },
     [](DisplayObject& o, double v) { o.setPivotY(v); }},
    {"scaleX", [](const DisplayObject& o) { return o.scaleX(); },
     [](DisplayObject& o, double v) { o.setScaleX(v); }},
    {"scaleY", [](const DisplayObject& o) { return o.scaleY(); },
     [](DisplayObject& o, double v) { o.setScaleY(v); }},
    {"scale", [](const DisplayObject& o) { return o.scaleX(); },
     [](DisplayObject& o, double v) { o.setScale(v); }},
    {"rotation", [](const DisplayObject& o) { return o.rotation(); },
     [](DisplayObject& o, double v) { o.setRotation(v); }},
    {"alpha", [](const DisplayObject& o) { return o.alpha(); },
     [](DisplayObject& o, double v) { o.setAlpha(v); }},
    {"width", [](const DisplayObject& o) { return o.width(); },
     [](DisplayObject& o, double v) { o.setWidth(v); }},
    {"height", [](const DisplayObject& o) { return o.height(); },
     [](DisplayObject& o, double v) { o.setHeight(v); }},
    {"visible", [](const DisplayObject& o) { return o.visible() ? 1.0 : 0.0; },
     [](DisplayObject& o, double v) { o.setVisible(v != 0); }},
    {"touchable", [](const DisplayObject& o) { return o.touchable() ? 1.0 : 0.0; },
     [](DisplayObject& o, double v) { o.setTouchable(v != 0); }},
};

}  // namespace

bool DisplayObject::getProperty(std::string_view n, double& v) const {
    return core::readProperty<DisplayObject>(kProperties, *this, n, v);
}

// Writes pass through the setters, so alpha is clamped as usual. For "visible" any value but 0
// shows the object: a tween from 0 to 1 reveals it at its first nonzero step.
bool DisplayObject::setProperty(std::string_view n, double v) {
    return core::writeProperty<DisplayObject>(kProperties, *this, n, v);
}

// The object's own matrix applies first, then the parent's. Alphas multiply, 0.5 under 0.5 giving
// 0.25, and BlendMode::Auto takes the parent's mode while any other replaces it.
RenderState childState(const RenderState& parent, const DisplayObject& object) {
    RenderState s;
    s.matrix = object.transformationMatrix().concat(parent.matrix);
    s.alpha = parent.alpha * object.alpha();
    s.blend = object.blendMode() == BlendMode::Auto ? parent.blend : object.blendMode();
    return s;
}

}  // namespace gpu
