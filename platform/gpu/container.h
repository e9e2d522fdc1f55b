#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gpu/display_object.h"

namespace gpu {

// A display object that holds and owns an ordered list of children (first = bottom).
class DisplayObjectContainer : public DisplayObject {
  public:
    ~DisplayObjectContainer() override;

    // Adds on top (or at `index`); a child of another parent moves here. Returns the child.
    template <typename T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAtImpl(child, static_cast<int>(children_.size()));
        return child;
    }
    template <typename T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        addChildAtImpl(child, index);
        return child;
    }
    // Nothing happens for an object that is not a child.
    void removeChild(const DisplayObject* child, bool dispose = false);
    void removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
        removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children from `begin` to `end` inclusive (end -1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Room for this many children, so that adding up to them allocates nothing (a pooled
    // tile that is filled and emptied again and again).
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    // True for this object itself and anything below it.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter, const RenderState& state) override;
    void dispose() override;

  private:
    void addChildAtImpl(std::shared_ptr<DisplayObject> child, int index);

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

// The plain container the application builds its screens from.
class Sprite : public DisplayObjectContainer {};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace gpu
