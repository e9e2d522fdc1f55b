#include "platform/gpu/display_object.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gpu/change_tracker.h"
#include "platform/gpu/container.h"
#include "platform/gpu/stage.h"

namespace gpu {

DisplayObject::~DisplayObject() = default;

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
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

namespace {
// Local space of `o` to the space of its topmost ancestor.
Matrix toBase(const DisplayObject* o) {
    Matrix m;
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
    return up.concat(toBase(targetSpace).inverted());
}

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
    disposed_ = true;
    removeEventListeners();
    filter_.reset();
    markChanged();
}

core::EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

void DisplayObject::dispatchEvent(core::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<core::EventDispatcher*> path;
    if (auto self = weak_from_this().lock()) keep.push_back(self);
    path.push_back(this);
    if (event.bubbles) {
        for (DisplayObject* p = parent_; p != nullptr; p = p->parent_) {
            if (auto s = p->weak_from_this().lock()) keep.push_back(s);
            path.push_back(p);
        }
    }
    deliver(event, path);
}

namespace {
void collect(DisplayObject* o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (auto s = o->weak_from_this().lock()) out.push_back(std::move(s));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
        for (const auto& child : c->children()) collect(child.get(), out);
    }
}
}  // namespace

void DisplayObject::broadcastEvent(core::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    collect(this, receivers);
    if (receivers.empty() || receivers.front().get() != this) {
        // Not held by a shared_ptr: still deliver to this object first.
        event.bubbles = false;
        deliver(event, {this});
    }
    for (auto& r : receivers) {
        event.bubbles = false;
        event.propagationStopped = event.immediateStopped = false;
        deliver(event, {r.get()});
    }
}

void DisplayObject::broadcastEventWith(const std::string& type, std::any data) {
    core::Event event(type, false, std::move(data));
    broadcastEvent(event);
}

void DisplayObject::render(Painter&, const RenderState&) {}

void DisplayObject::setFilter(std::shared_ptr<Filter> filter) {
    filter_ = std::move(filter);
    markChanged();
    filterChanged();
}

bool DisplayObject::getProperty(std::string_view n, double& v) const {
    if (n == "x")
        v = x_;
    else if (n == "y")
        v = y_;
    else if (n == "pivotX")
        v = pivotX_;
    else if (n == "pivotY")
        v = pivotY_;
    else if (n == "scaleX" || n == "scale")
        v = scaleX_;
    else if (n == "scaleY")
        v = scaleY_;
    else if (n == "rotation")
        v = rotation_;
    else if (n == "alpha")
        v = alpha_;
    else if (n == "width")
        v = width();
    else if (n == "height")
        v = height();
    else if (n == "visible")
        v = visible_ ? 1 : 0;
    else if (n == "touchable")
        v = touchable_ ? 1 : 0;
    else
        return false;
    return true;
}

bool DisplayObject::setProperty(std::string_view n, double v) {
    if (n == "x")
        setX(v);
    else if (n == "y")
        setY(v);
    else if (n == "pivotX")
        setPivotX(v);
    else if (n == "pivotY")
        setPivotY(v);
    else if (n == "scaleX")
        setScaleX(v);
    else if (n == "scaleY")
        setScaleY(v);
    else if (n == "scale")
        setScale(v);
    else if (n == "rotation")
        setRotation(v);
    else if (n == "alpha")
        setAlpha(v);
    else if (n == "width")
        setWidth(v);
    else if (n == "height")
        setHeight(v);
    else if (n == "visible")
        setVisible(v != 0);
    else if (n == "touchable")
        setTouchable(v != 0);
    else
        return false;
    return true;
}

RenderState childState(const RenderState& parent, const DisplayObject& object) {
    RenderState s;
    s.matrix = object.transformationMatrix().concat(parent.matrix);
    s.alpha = parent.alpha * object.alpha();
    s.blend = object.blendMode() == BlendMode::Auto ? parent.blend : object.blendMode();
    return s;
}

}  // namespace gpu
