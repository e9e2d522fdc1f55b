#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/property_target.h"
#include "platform/gpu/geometry.h"
#include "platform/gpu/render_state.h"

namespace gpu {

class DisplayObjectContainer;
class Stage;
class Painter;
class Filter;

// Event names the display layer itself sends.
namespace events {
inline constexpr const char* kAdded = "added";                // bubbling, on the child
inline constexpr const char* kRemoved = "removed";            // bubbling, on the child
inline constexpr const char* kAddedToStage = "addedToStage";  // broadcast to the subtree
inline constexpr const char* kRemovedFromStage = "removedFromStage";
inline constexpr const char* kEnterFrame = "enterFrame";  // per frame, data: seconds
inline constexpr const char* kTouch = "touch";            // bubbling TouchEvent
inline constexpr const char* kTriggered = "triggered";    // bubbling, from buttons
inline constexpr const char* kComplete = "complete";      // clips, particle systems
inline constexpr const char* kDispose = "dispose";
}  // namespace events

// A per-frame event; the passed time is also its data (a double).
struct EnterFrameEvent : core::Event {
    explicit EnterFrameEvent(double seconds)
        : core::Event(events::kEnterFrame, false, seconds), passedTime(seconds) {}
    double passedTime;
};

// The base of everything on the GPU layer. Objects live in shared_ptrs: a parent owns its
// children, and a dispatch holds every object on its path until it ends, so a handler may
// remove or dispose the very object it runs on.
class DisplayObject : public core::EventDispatcher,
                      public core::PropertyTarget,
                      public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double scale() const { return scaleX_; }
    double rotation() const { return rotation_; }  // degrees, clockwise
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    const std::string& name() const { return name_; }
    BlendMode blendMode() const { return blendMode_; }

    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setPivotX(double v);
    void setPivotY(double v);
    void setPivot(double x, double y);
    void setScaleX(double v);  // negative mirrors
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);  // kept within [0, 1]
    void setVisible(bool v);
    void setTouchable(bool v) { touchable_ = v; }
    void setName(std::string name) { name_ = std::move(name); }
    void setBlendMode(BlendMode mode);

    // The bounds in the parent's space; writing scales the object to that size.
    double width() const;
    double height() const;
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (the stage once the object is on it).
    DisplayObject* base();
    const DisplayObject* base() const;
    // The stage, or null when the object is not on it.
    Stage* stage() const;

    // This object's own transform: local space to the parent's space.
    Matrix transformationMatrix() const;
    // Local space to `targetSpace`'s space; null means the topmost ancestor's.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // An axis-aligned box around the object in `targetSpace` (null: the topmost ancestor).
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    Rect bounds() const;  // in the parent's space
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The object hit at a point of this object's space, for touches: invisible and
    // untouchable objects are never hit (their subtrees neither); alpha does not matter.
    virtual DisplayObject* hitTest(Point local);

    void removeFromParent(bool dispose = false);
    // Releases listeners, children and resources. Idempotent.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Delivers to this object and, when it bubbles, to each ancestor; the whole path is
    // kept alive until the dispatch ends.
    void dispatchEvent(core::Event& event) override;
    using core::EventDispatcher::dispatchEventWith;
    // Delivers a non-bubbling event to this object and everything below it, parents
    // before children, in child order; the set of receivers is fixed before the first.
    void broadcastEvent(core::Event& event);
    void broadcastEventWith(std::string_view type, std::any data = {});

    // Drawing with the transform and alpha of this object's parent already applied to `state`.
    virtual void render(Painter& painter, const RenderState& state);

    // A drop shadow or glow baked into the object's picture (images, buttons, text).
    void setFilter(std::shared_ptr<Filter> filter);
    const std::shared_ptr<Filter>& filter() const { return filter_; }

    // Properties by name, for the tween engine: x y pivotX pivotY scaleX scaleY scale
    // rotation alpha width height visible touchable (booleans as 0/1).
    bool getProperty(std::string_view name, double& value) const override;
    std::string describeTarget() const override {
        return name().empty() ? "an unnamed display object"
                              : "the display object \"" + name() + "\"";
    }
    bool setProperty(std::string_view name, double value) override;

    std::shared_ptr<DisplayObject> shared() { return weak_from_this().lock(); }

  protected:
    core::EventDispatcher* eventParent() const override;
    virtual void filterChanged() {}

  private:
    friend class DisplayObjectContainer;

    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::string name_;
    std::shared_ptr<Filter> filter_;
    DisplayObjectContainer* parent_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A child state for drawing: the parent's state combined with `object`'s own.
RenderState childState(const RenderState& parent, const DisplayObject& object);

}  // namespace gpu
