/*
 * Keeps the child list and the children's parent links in step, and passes bounds, hit tests,
 * drawing and disposal down the tree. The list owns its children through shared pointers, while
 * the link back is a plain pointer that must be cleared when a child leaves. Adding links the
 * child before its events go out; removing sends the events first, so handlers still find the old
 * parent and stage. Adding, removing and reordering report a change so that the layer draws again.
 */
#include "platform/gpu/container.h"

#include <algorithm>

#include "platform/gpu/change_tracker.h"

namespace gpu {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that others still hold outlive us: they must not point back here.
    for (auto& child : children_) child->parent_ = nullptr;
}

void DisplayObjectContainer::addChildAtImpl(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) {
        // Only the order changes here, with no added or removed events. The list does not grow, so
        // the last valid index is one less than for an insertion.
        setChildIndex(child.get(), std::clamp(index, 0, numChildren() - 1));
        return;
    }
    // A container cannot become its own descendant.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get())) {
        if (asContainer->contains(this)) return;
    }
    // The shared pointer passed in keeps the child alive while its old parent lets go of it.
    if (child->parent_ != nullptr) child->parent_->removeChild(child.get());
    // Clamped only now, because handlers of the removal above may have changed this list.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    markChanged();
    child->dispatchEventWith(events::kAdded, true);
    // A handler of the added event may already have taken the child away again.
    if (stage() != nullptr && child->parent_ == this) {
        child->broadcastEventWith(events::kAddedToStage);
    }
}

void DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index >= 0) removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This copy keeps the child alive after its list entry is erased, for the dispose call and the
    // caller.
    std::shared_ptr<DisplayObject> child = children_[index];
    child->dispatchEventWith(events::kRemoved, true);
    if (stage() != nullptr) child->broadcastEventWith(events::kRemovedFromStage);
    // Handlers may have moved things around: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        markChanged();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Later children slide down into `begin` after each removal, so the same index is used
    // throughout. With five children, 1 to 3 removes index 1 three times and leaves the old 0 and
    // 4.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    auto keep = children_[old];
    children_.erase(children_.begin() + old);
    // The index is the final position, counted after the erase: moving A to 2 in A, B, C gives B,
    // C, A.
    children_.insert(children_.begin() + index, keep);
    markChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[ia], children_[ib]);
    markChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rect DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) return DisplayObject::getBounds(targetSpace);
    // Hidden and transparent children count too.
    Rect r = children_.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i)
        r = r.spanned(children_[i]->getBounds(targetSpace));
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // Goes from the top child down, the reverse of the drawing order, so the object seen in front
    // wins.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i].get();
        // A child's matrix maps its own space into this one, so its inverse takes the point down.
        Point p = child->transformationMatrix().inverted().apply(local);
        if (DisplayObject* hit = child->hitTest(p)) return hit;
    }
    // The container is no target of its own: a point that misses the children falls through to
    // whatever lies below.
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter, const RenderState& state) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject* child = children_[i].get();
        if (!child->visible() || child->alpha() <= 0 || child->scaleX() == 0 ||
            child->scaleY() == 0) {
            continue;
        }
        child->render(painter, childState(state, *child));
    }
}

void DisplayObjectContainer::dispose() {
    // A second call, also one made from a child's handler once disposal is complete, does nothing.
    if (isDisposed()) return;
    // Take the list first: a child's dispose may touch this container.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        child->parent_ = nullptr;
        child->dispose();
    }
    DisplayObject::dispose();
}

}  // namespace gpu
