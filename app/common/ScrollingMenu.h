#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/IControllable.h"
#include "platform/classic/display_object.h"

namespace classic {
class Stage;
}

// A drag-scrolling list of the classic display list: a sheet (`menu_mc`) seen through a
// window (`mask_mc`), dragged along one axis, flung so that it glides and slows down, held
// between its bounds (a fling beyond one springs back), with buttons named "button_<n>"
// reported by number when tapped. It does nothing until started; it must be on a stage
// when Start runs.
class ScrollingMenu : public classic::Sprite, public IControllable {
  public:
    static constexpr double DRAG_THRESHOLD_DEFAULT = 20;
    static constexpr double SNAP_THRESHOLD_DEFAULT = 3;
    static constexpr double SLIDE_THRESHOLD_DEFAULT = 5;
    static constexpr double DEFAULT_DECEL = 0.8;
    // The factor applied to the fling speed each frame, shared by every list.
    static inline double decel = DEFAULT_DECEL;
    // When set, used instead of the list's own frame and release listeners.
    using Hook = std::function<void(ScrollingMenu&)>;
    static inline Hook addEnterFrame, removeEnterFrame, addMouseUp, removeMouseUp;

    explicit ScrollingMenu(int MenuType = 0, std::function<void(int)> clickCallbackFunction = {});
    ~ScrollingMenu() override;

    std::function<void(int)> clickCallback;
    std::function<void()> onScroll;
    std::shared_ptr<classic::DisplayObject> mask_mc;
    std::shared_ptr<classic::DisplayObjectContainer> menu_mc;
    std::shared_ptr<classic::DisplayObject> bg_mc;
    std::shared_ptr<classic::DisplayObject> highlight_mc;
    bool allowSubButtons = false;
    bool horizontal = true;
    bool snapToCells = true;
    std::string instanceNames = "mask_mc,bg_mc,menu_mc,highlight_mc";
    int menuType;
    double dragThreshold = DRAG_THRESHOLD_DEFAULT;
    double snapThreshold = SNAP_THRESHOLD_DEFAULT;
    double slideThreshold = SLIDE_THRESHOLD_DEFAULT;
    std::vector<std::shared_ptr<classic::DisplayObject>> buttonClips;

    void Init();
    void InitializeButtons();
    void setCurrent(int index);

    // IControllable.
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    bool dragging() const { return dragging_; }
    bool mouseDown() const { return mouseDown_; }
    bool sliding() const { return sliding_; }
    bool snapping() const { return snapping_; }
    double minBound() const { return _min; }
    double maxBound() const { return _max; }
    double speed() const { return _curSpeed; }
    // The sheet's position along the axis.
    double position() const;

    // The per-frame step and the release (public for the outside dispatcher hooks).
    void handleFrame();
    void handleRelease(core::Event& e);

  private:
    void handlePress(core::Event& e);
    void onFrame(core::Event& e);
    void onRelease(core::Event& e);
    void attach();
    void detach();
    void snapMenu(int cell = -1);
    void setSheetPosition(double v);
    double pointer() const;
    void setSubButtonsEnabled(bool enabled);

    bool initialized_ = false, paused_ = false, running_ = false;
    bool dragging_ = false, mouseDown_ = false, sliding_ = false, snapping_ = false;
    double _dragDown = 0, _last = 0, _start = 0, _dragStart = 0, _currentDelta = 0;
    double _curSpeed = 0, _min = 0, _max = 0, _origin = 0, _snap = 0;
    double _cellSize = 0, _cellsPerScreen = 0, _minCell = 0;
    std::weak_ptr<classic::Stage> releaseStage_;
};
