/*
 * Finds which object lies under a point and which one should receive the pointer event. The search
 * goes down the tree, converting the point into each object's space, while the root-unit point is
 * passed along unchanged for masks. Testing a mask runs the same search on the mask's subtree, so
 * the two functions call each other.
 */
#include "platform/classic/hit_test.h"

namespace classic {
namespace {

bool maskCovers(const DisplayObject& object, Point global) {
    const DisplayObjectPtr& mask = object.mask();
    if (!mask) return true;
    // A mask outside the tree is placed in the parent space of the object it masks.
    Point inMaskParent = mask->parent()    ? mask->parent()->globalToLocal(global)
                         : object.parent() ? object.parent()->globalToLocal(global)
                                           : global;
    // A mask draws even when it is not itself shown.
    Point local = mask->matrix().inverted().apply(inMaskParent);
    return hitDeepest(*mask, local, global, false) != nullptr;
}

}  // namespace

const DisplayObject* hitDeepest(const DisplayObject& o, Point p, Point global, bool ownTransform) {
    if (ownTransform && !o.visible()) return nullptr;
    Point local = ownTransform ? o.matrix().inverted().apply(p) : p;
    if (!maskCovers(o, global)) return nullptr;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        const auto& kids = c->children();
        // Later children are drawn on top, so they are tried first; the object's own content comes
        // last, beneath them.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->isMask()) continue;
            if (const DisplayObject* hit = hitDeepest(**it, local, global)) return hit;
        }
    }
    return o.hitContent(local) ? &o : nullptr;
}

bool hitTestGlobal(const DisplayObject& object, Point global, bool shapeFlag) {
    // hitDeepest() checks just the object and what is below it, so the ancestors are checked here.
    for (const DisplayObject* o = &object; o; o = o->parent()) {
        if (!o->visible() && o->parent()) return false;
        if (!maskCovers(*o, global)) return false;
    }
    if (!shapeFlag) return object.getBounds(nullptr).contains(global.x, global.y);
    Point inParent = object.parent() ? object.parent()->globalToLocal(global) : global;
    if (!object.parent()) return hitDeepest(object, global, global, false) != nullptr;
    return hitDeepest(object, inParent, global) != nullptr;
}

DisplayObject* mouseTarget(const DisplayObjectContainer& root, Point global) {
    const DisplayObject* hit = hitDeepest(root, global, global, false);
    if (!hit) return nullptr;
    const DisplayObject* target = nullptr;
    for (const DisplayObject* o = hit; o; o = o->parent()) {
        if (!target && o->interactive() && o->mouseEnabled()) target = o;
        auto* c = dynamic_cast<const DisplayObjectContainer*>(o);
        // Overwrites an earlier target, so the outermost container that closes its children to the
        // mouse wins.
        if (c && !c->mouseChildren() && c != hit && c->mouseEnabled()) target = c;
    }
    return const_cast<DisplayObject*>(target ? target : &root);
}

}  // namespace classic
