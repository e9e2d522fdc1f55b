/*
 * Keeps the classic display tree, its transforms and its bounds. Matrices and bounds are worked
 * out from stored fields on request, going up the parents for global coordinates and down the
 * children for extents. Changes to the picture end in changed(), which gives the object a new
 * stamp and tells its stage. Containers own children through shared pointers while parent_ is a
 * plain back pointer, so both sides must be updated together. Events are sent in the middle of
 * adding and removing, so listeners can alter the tree while these methods run.
 */
#include "platform/classic/display_object.h"

#include <cmath>

#include "platform/classic/hit_test.h"
#include "platform/classic/render.h"
#include "platform/classic/stage.h"
#include "platform/core/property_table.h"

namespace classic {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

DisplayObject::~DisplayObject() {
    if (mask_) mask_->maskUsers_--;
}

// Stores the angle within -180 to 180, so 270 becomes -90 and 540 becomes 180.
void DisplayObject::setRotation(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    rotation_ = degrees;
    changed();
}

Matrix DisplayObject::matrix() const {
    double r = rotation_ * kPi / 180;
    double cs = std::cos(r), sn = std::sin(r);
    return {scaleX_ * cs, scaleX_ * sn, -scaleY_ * sn, scaleY_ * cs, x_, y_};
}

// Splits the matrix into the fields that matrix() rebuilds it from. The angle comes from the x
// axis alone, so a skew cannot be kept. scaleX is never negative and a mirror goes to scaleY: a =
// -1, d = 1 gives scaleX 1, scaleY -1 and rotation 180, which rebuilds the same matrix.
void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    double det = m.a * m.d - m.b * m.c;
    scaleY_ = std::hypot(m.c, m.d) * (det < 0 ? -1 : 1);
    rotation_ = std::atan2(m.b, m.a) * 180 / kPi;
    changed();
}

void DisplayObject::setMask(DisplayObjectPtr mask) {
    // The count, not a flag, lets several objects share one mask; isMask() turns false when the
    // last of them lets go.
    if (mask_) mask_->maskUsers_--;
    mask_ = std::move(mask);
    if (mask_) mask_->maskUsers_++;
    changed();
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    if (!onStage_) return nullptr;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(root()));
}

// The parent may hold the last reference, so this object can be gone when the call returns; touch
// no member after it.
void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m;
    // Stops before the object without a parent, so the root's own matrix is left out and a root
    // gets the identity.
    for (const DisplayObject* o = this; o && o->parent_; o = o->parent_) m = m.concat(o->matrix());
    return m;
}

Rect DisplayObject::localBounds(bool withFilters) const {
    Rect r = contentBounds();
    if (withFilters && !filters_.empty() && !r.empty()) {
        FilterReach f = filterReach(filters_);
        r = {r.x - f.left, r.y - f.top, r.width + f.left + f.right, r.height + f.top + f.bottom};
    }
    return r;
}

// Goes through global space, so both objects need the same root for a meaningful result. Filter
// reach is added before mapping and thus scales with the object.
Rect DisplayObject::getBounds(const DisplayObject* targetSpace, bool withFilters) const {
    Rect local = localBounds(withFilters);
    Matrix toTarget = concatenatedMatrix();
    if (targetSpace) toTarget = toTarget.concat(targetSpace->concatenatedMatrix().inverted());
    return toTarget.mapRect(local);
}

// Measured after rotation: content 10 by 20 turned by 90 degrees has a width of 20. Filters do not
// count.
double DisplayObject::width() const {
    return matrix().mapRect(localBounds()).width;
}
double DisplayObject::height() const {
    return matrix().mapRect(localBounds()).height;
}

void DisplayObject::setWidth(double w) {
    double current = width();
    // Scaling by the ratio keeps the sign of scaleX: unrotated, 50 wide and set to 100, it
    // doubles. A scaleX of 0 leaves no ratio to use, so the scale then comes from the unscaled
    // bounds. With no extent there either, it stays as it was.
    if (current > 0) {
        scaleX_ *= w / current;
    } else if (Rect b = localBounds(); b.width > 0) {
        scaleX_ = w / b.width;
    }
    changed();
}

void DisplayObject::setHeight(double h) {
    double current = height();
    if (current > 0) {
        scaleY_ *= h / current;
    } else if (Rect b = localBounds(); b.height > 0) {
        scaleY_ = h / b.height;
    }
    changed();
}

bool DisplayObject::hitTestPoint(double gx, double gy, bool shapeFlag) const {
    return hitTestGlobal(*this, {gx, gy}, shapeFlag);
}

std::uint64_t DisplayObject::nextStamp() {
    // One counter for all objects, so a new object at a reused address cannot repeat an old stamp.
    static std::uint64_t counter = 0;
    return ++counter;
}

void DisplayObject::changed() const {
    // Only this object's stamp moves, not its ancestors'. Code that caches a subtree has to look
    // at the stamps inside it too.
    stamp_ = nextStamp();
    if (onStage_) {
        if (Stage* s = stage()) s->invalidate();
    }
}

namespace {

// What the tween engine can animate by name (booleans as 0/1).
const core::NumericProperty<DisplayObject> kProperties[] = {
    {"x", [](const DisplayObject& o) { return o.x(); },
     [](DisplayObject& o, double v) { o.setX(v); }},
    {"y", [](const DisplayObject& o) { return o.y(); },
     [](DisplayObject& o, double v) { o.setY(v); }},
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
};

}  // namespace

// Reading "scale" gives scaleX alone, even where scaleY differs.
bool DisplayObject::getProperty(std::string_view n, double& v) const {
    return core::readProperty<DisplayObject>(kProperties, *this, n, v);
}

bool DisplayObject::setProperty(std::string_view n, double v) {
    return core::writeProperty<DisplayObject>(kProperties, *this, n, v);
}

core::EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

void DisplayObject::setStageFlag(bool onStage) {
    if (onStage_ == onStage) return;
    // Set before the event, so a "removedFromStage" listener already gets null from stage(),
    // although parent() is still there.
    onStage_ = onStage;
    dispatchEventWith(onStage ? "addedToStage" : "removedFromStage");
}

// ---- Container ----------------------------------------------------------------------

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and would keep a dangling parent pointer.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    // Refused calls return the child as well, so the result does not tell whether it was added.
    if (!child || child.get() == this) return child;
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get())) {
        if (asContainer->contains(this)) return child;  // would make a cycle
    }
    // Already here: only the order changes, and no events are sent.
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // Clamped after the removal above, whose listeners may have changed the number of children.
    // With three children, index 9 becomes 3, which appends.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->dispatchEventWith("added", true);
    if (onStage_) child->setStageFlag(true);
    changed();
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    return removeChild(child.get());
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This reference keeps the child alive through its listeners and the erase.
    DisplayObjectPtr child = children_[index];
    // Sent while the child is still linked, so the event can bubble through this container.
    child->dispatchEventWith("removed", true);
    if (child->onStage_) child->setStageFlag(false);
    // Listeners may have moved it meanwhile.
    int now = getChildIndex(child.get());
    // The position is looked up again: if a listener removed an earlier sibling, index 2 is now 1.
    // The parent is cleared only if it is still this one, as a listener may have given the child a
    // new parent.
    if (now >= 0) children_.erase(children_.begin() + now);
    if (child->parent_ == this) child->parent_ = nullptr;
    changed();
    return child;
}

// Runs until the list is empty, so children that listeners add meanwhile are removed too.
void DisplayObjectContainer::removeChildren() {
    while (numChildren() > 0) removeChildAt(0);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

// Searches direct children only and returns the first match; an empty name finds the first unnamed
// child.
DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view n) const {
    for (const auto& c : children_) {
        if (c->name() == n) return c;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int i = getChildIndex(child.get());
    if (i < 0) return;
    // The index is the final position: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, numChildren() - 1);
    // The argument may refer to an element of children_ itself, which the erase shifts, so a copy
    // is inserted.
    DisplayObjectPtr keep = children_[i];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, keep);
    changed();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent_) {
        if (o == this) return true;
    }
    return false;
}

Rect DisplayObjectContainer::localBounds(bool withFilters) const {
    // Filters are left out here because their reach must surround content and children together,
    // and is added once at the end.
    Rect r = DisplayObject::localBounds(false);
    for (const auto& c : children_) {
        // Hidden masks take no room, while other hidden children still count.
        if (c->isMask() && !c->visible()) continue;
        r = r.united(c->matrix().mapRect(c->localBounds(withFilters)));
    }
    if (withFilters && !filters().empty() && !r.empty()) {
        FilterReach f = filterReach(filters());
        r = {r.x - f.left, r.y - f.top, r.width + f.left + f.right, r.height + f.top + f.bottom};
    }
    return r;
}

void DisplayObjectContainer::setStageFlag(bool onStage) {
    if (onStage_ == onStage) return;
    DisplayObject::setStageFlag(onStage);
    // Listeners may change children_ during the loop, so it walks a copy and skips those that have
    // left. This container's flag is set first, so a child added by a listener gets its own flag
    // in addChildAt and is not told twice.
    auto copy = children_;
    for (auto& c : copy) {
        if (c->parent_ == this) c->setStageFlag(onStage);
    }
}

void Sprite::renderContent(RenderContext& rc) const {
    graphics_.render(rc.cr, rc.color, rc.antialias());
}

void Shape::renderContent(RenderContext& rc) const {
    graphics_.render(rc.cr, rc.color, rc.antialias());
}

}  // namespace classic
