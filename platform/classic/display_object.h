#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/filters.h"
#include "platform/classic/geometry.h"
#include "platform/classic/graphics.h"
#include "platform/core/event.h"
#include "platform/core/property_target.h"

namespace classic {

class DisplayObjectContainer;
class Stage;
struct RenderContext;

// Pointer events: "mouseDown", "mouseUp", "click", "mouseMove", "touchBegin", "touchMove",
// "touchEnd". Positions: stageX/stageY in the root's units, localX/localY in the target's.
struct MouseEvent : core::Event {
    MouseEvent(std::string eventType, double x, double y, int touch = 0)
        : core::Event(std::move(eventType), true), stageX(x), stageY(y), touchId(touch) {}
    double stageX, stageY;
    double localX = 0, localY = 0;
    int touchId = 0;
};

using DisplayObjectPtr = std::shared_ptr<class DisplayObject>;

// The base of everything on the classic display list. Parents own their children; the
// tween engine animates the numeric properties through core::PropertyTarget.
class DisplayObject : public core::EventDispatcher,
                      public core::PropertyTarget,
                      public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Transform and appearance.
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees, clockwise
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) { x_ = v, changed(); }
    void setY(double v) { y_ = v, changed(); }
    void setPosition(double px, double py) { x_ = px, y_ = py, changed(); }
    void setScaleX(double v) { scaleX_ = v, changed(); }
    void setScaleY(double v) { scaleY_ = v, changed(); }
    void setScale(double v) { scaleX_ = scaleY_ = v, changed(); }
    void setRotation(double degrees);
    void setAlpha(double v) { alpha_ = v, changed(); }
    void setVisible(bool v) { visible_ = v, changed(); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Width and height of the bounds in the parent's space; setting them scales.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Local transform (position, scale, rotation) and its replacement.
    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct, changed(); }
    const std::vector<Filter>& filters() const { return filters_; }
    void setFilters(std::vector<Filter> f) { filters_ = std::move(f), changed(); }
    // A mask shows this object only where the mask draws (by its alpha). The mask is not
    // drawn itself; it keeps its place in the tree (or none).
    const DisplayObjectPtr& mask() const { return mask_; }
    void setMask(DisplayObjectPtr mask);
    bool isMask() const { return maskUsers_ > 0; }

    // Pointer handling (interactive objects: sprites, buttons, text fields).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    virtual bool interactive() const { return false; }

    // Tree.
    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (this object when it has no parent).
    const DisplayObject* root() const;
    // The stage this object is on, or null.
    Stage* stage() const;
    void removeFromParent();

    // Coordinates. Global means the units of the object's root (a stage's own units).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }
    // Bounds of the subtree in targetSpace's coordinates (null: global), optionally grown
    // by the filters of this object and its descendants.
    Rect getBounds(const DisplayObject* targetSpace, bool withFilters = false) const;
    // Bounds of this object's own content, in its own space (no children).
    virtual Rect contentBounds() const { return {}; }
    // Bounds of the subtree in this object's own space.
    virtual Rect localBounds(bool withFilters = false) const;

    // Point hit test against global coordinates: by bounds, or by drawn shape.
    bool hitTestPoint(double globalX, double globalY, bool shapeFlag = false) const;
    // Whether this object's own content covers a point of its own space.
    virtual bool hitContent(Point local) const {
        return contentBounds().contains(local.x, local.y);
    }

    // Drawing of the object's own content in its own space (children are drawn by the
    // renderer).
    virtual void renderContent(RenderContext&) const {}

    // Something about the picture changed: the layer redraws.
    void changed() const;
    // A number unique among all objects of the process that changes with every changed().
    std::uint64_t changeStamp() const { return stamp_; }

    // Tween properties: x, y, scaleX, scaleY, rotation, alpha, width, height, visible.
    bool getProperty(std::string_view name, double& value) const override;
    std::string describeTarget() const override {
        return name().empty() ? "an unnamed display object"
                              : "the display object \"" + name() + "\"";
    }
    bool setProperty(std::string_view name, double value) override;

  protected:
    core::EventDispatcher* eventParent() const override;
    friend class DisplayObjectContainer;
    friend class Stage;
    virtual void setStageFlag(bool onStage);

    DisplayObjectContainer* parent_ = nullptr;
    bool onStage_ = false;

  private:
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::string name_;
    ColorTransform colorTransform_;
    std::vector<Filter> filters_;
    DisplayObjectPtr mask_;
    int maskUsers_ = 0;
    static std::uint64_t nextStamp();
    mutable std::uint64_t stamp_ = nextStamp();
};

class DisplayObjectContainer : public DisplayObject {
  public:
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    // Adding a child that has a parent moves it. Out-of-range indices are clamped.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    // Whether the object is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool interactive() const override { return true; }

    Rect localBounds(bool withFilters = false) const override;

  protected:
    void setStageFlag(bool onStage) override;

  private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

// A container with a vector drawing under its children.
class Sprite : public DisplayObjectContainer {
  public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
    Graphics& graphics() {
        changed();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }
    bool buttonMode = false;

    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(Point p) const override { return graphics_.hit(p.x, p.y); }
    void renderContent(RenderContext& rc) const override;

  private:
    Graphics graphics_;
};

// A vector drawing without children; not interactive itself.
class Shape : public DisplayObject {
  public:
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }
    Graphics& graphics() {
        changed();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(Point p) const override { return graphics_.hit(p.x, p.y); }
    void renderContent(RenderContext& rc) const override;

  private:
    Graphics graphics_;
};

}  // namespace classic
