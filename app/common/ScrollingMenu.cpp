/*
 * Moves a masked sheet by pointer input, with the work split between events and frames. A press
 * only records where it began; the frame step turns it into a drag and later runs the glide or the
 * snap, and the release chooses between fling, snap and tap. The sheet and mask must be assigned
 * before Init, and InitializeButtons must have measured the bounds before the list is dragged.
 * Start and Resume connect the listeners, Stop and Pause disconnect them.
 */
#include "common/ScrollingMenu.h"

#include <cmath>
#include <cstdlib>

#include "Zentrova.h"
#include "common/App.h"
#include "common/Utils.h"
#include "platform/classic/stage.h"

namespace {

// The number after a clip name's first seven characters ("button_12" is 12; an empty
// remainder is 0); false when it is no number.
bool numberAfterPrefix(const std::string& name, int& n) {
    std::string rest = name.size() > 7 ? name.substr(7) : "";
    if (rest.empty()) {
        n = 0;
        return true;
    }
    char* end = nullptr;
    double v = std::strtod(rest.c_str(), &end);
    // Trailing text such as "12a" is refused, and so are infinity and NaN, which have no int
    // value.
    if (end != rest.c_str() + rest.size() || !std::isfinite(v)) return false;
    n = static_cast<int>(v);
    return true;
}

}  // namespace

ScrollingMenu::ScrollingMenu(int MenuType, std::function<void(int)> clickCallbackFunction)
    : clickCallback(std::move(clickCallbackFunction)), menuType(MenuType) {}

ScrollingMenu::~ScrollingMenu() {
    // The stage may already be gone, hence the weak pointer. The number in a listener key tells
    // this object's listeners apart: 1 press, 2 release, 3 frame.
    if (auto s = releaseStage_.lock()) s->removeEventListener("mouseUp", {this, 2});
}

double ScrollingMenu::position() const {
    if (!menu_mc) return 0;
    return horizontal ? menu_mc->x() : menu_mc->y();
}

void ScrollingMenu::setSheetPosition(double v) {
    if (!menu_mc) return;
    if (horizontal)
        menu_mc->setX(v);
    else
        menu_mc->setY(v);
}

double ScrollingMenu::pointer() const {
    classic::Stage* s = stage();
    // Off the stage the last known position is returned, so the frame step sees no movement.
    if (!s) return _last;
    return horizontal ? s->mouseX() : s->mouseY();
}

void ScrollingMenu::Init() {
    if (initialized_) return;
    if (mask_mc && menu_mc) menu_mc->setMask(mask_mc);
    if (menu_mc) highlight_mc = menu_mc->getChildByName("highlight_mc");
    initialized_ = true;
}

// Fills buttonClips by button number and measures the travel from the sheet's present position, so
// call it while the sheet is at rest in its starting place.
void ScrollingMenu::InitializeButtons() {
    buttonClips.clear();
    if (!menu_mc) return;
    for (const auto& child : menu_mc->children()) {
        int n = 0;
        if (child == highlight_mc || !numberAfterPrefix(child->name(), n) || n < 0) continue;
        // Gaps stay null: button_0 and button_3 alone give four slots with 1 and 2 empty, so users
        // of the list must test for null.
        if (buttonClips.size() <= static_cast<std::size_t>(n)) buttonClips.resize(n + 1);
        buttonClips[n] = child;
        if (!allowSubButtons) {
            // Keeps parts inside a button from becoming the mouse target, since the release reads
            // the button number from the target's name.
            if (auto* c = dynamic_cast<classic::DisplayObjectContainer*>(child.get()))
                c->setMouseChildren(false);
        }
    }
    _origin = position();
    const double L = horizontal ? (mask_mc ? mask_mc->width() : 0)
                                : (mask_mc ? mask_mc->height() : 0) / Zentrova::SCALE_FACTOR;
    const double C = horizontal ? menu_mc->width() : menu_mc->height();
    if (!snapToCells) {
        _max = _origin;
        // A window of 300 over a sheet of 500 starting at 10 allows -190 to 10; a sheet shorter
        // than the window cannot move.
        _min = L > C ? _origin : _origin - (C - L);
        return;
    }
    const double N = static_cast<double>(buttonClips.size());
    _cellSize = 0;
    if (buttonClips.size() >= 2 && buttonClips[0] && buttonClips[1]) {
        // The distance between the first two buttons stands for the spacing of the whole list.
        _cellSize = horizontal ? buttonClips[1]->x() - buttonClips[0]->x()
                               : buttonClips[1]->y() - buttonClips[0]->y();
    }
    _cellsPerScreen = _cellSize != 0 ? std::round(L / _cellSize) : 0;
    // With ten cells of 100, a window of 300 and origin 0, three cells fit, so the lowest cell is
    // -7 and the lower bound -700.
    _minCell = N < _cellsPerScreen ? 0 : -(N - _cellsPerScreen);
    _max = N < _cellsPerScreen ? L - C : position();
    _min = std::min(L - _cellSize * N, _origin);
}

void ScrollingMenu::attach() {
    // The list must be owned by a shared_ptr. The listeners capture it weakly, so being registered
    // does not keep it alive.
    auto me = std::static_pointer_cast<ScrollingMenu>(shared_from_this());
    std::weak_ptr<ScrollingMenu> weak = me;
    addEventListener("mouseDown",
                     [weak](core::Event& e) {
                         if (auto m = weak.lock()) m->handlePress(e);
                     },
                     {this, 1});
    if (addEnterFrame) {
        addEnterFrame(*this);
    } else {
        addEventListener("enterFrame",
                         [weak](core::Event& e) {
                             if (auto m = weak.lock()) m->onFrame(e);
                         },
                         {this, 3});
    }
    if (addMouseUp) {
        addMouseUp(*this);
    } else if (classic::Stage* s = stage()) {
        // The release is taken from the stage because the pointer may have left the list by then.
        // That stage is remembered so detach can find it after the list has been removed from it.
        s->addEventListener("mouseUp",
                            [weak](core::Event& e) {
                                if (auto m = weak.lock()) m->onRelease(e);
                            },
                            {this, 2});
        releaseStage_ = std::static_pointer_cast<classic::Stage>(s->shared_from_this());
    }
}

void ScrollingMenu::detach() {
    removeEventListener("mouseDown", {this, 1});
    if (removeEnterFrame) removeEnterFrame(*this);
    // Removed even when a hook is set, because the shared hooks can change between attach and
    // detach.
    removeEventListener("enterFrame", {this, 3});
    if (removeMouseUp) removeMouseUp(*this);
    if (auto s = releaseStage_.lock()) s->removeEventListener("mouseUp", {this, 2});
    releaseStage_.reset();
}

void ScrollingMenu::Start() {
    if (!initialized_) Init();
    // Disconnects first, so that restarting a running list does not register its listeners twice.
    if (running_) Reset();
    attach();
    running_ = true;
    paused_ = false;
}

void ScrollingMenu::Stop() {
    if (!running_) return;
    detach();
    running_ = false;
}

// The motion flags and speed are left alone, so a glide interrupted here goes on after Resume.
void ScrollingMenu::Pause() {
    if (!running_ || paused_) return;
    detach();
    paused_ = true;
}

void ScrollingMenu::Resume() {
    if (!running_ || !paused_) return;
    attach();
    paused_ = false;
}

// Leaves the list stopped, with the sheet where it is; Start has to follow to make it react again.
void ScrollingMenu::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
}

void ScrollingMenu::Destroy() {
    if (running_) Stop();
    detach();
}

void ScrollingMenu::handlePress(core::Event& e) {
    if (!running_ || paused_) return;
    auto* m = dynamic_cast<classic::MouseEvent*>(&e);
    mouseDown_ = true;
    // _dragDown keeps the press point for the threshold test, while _last moves on with each
    // frame.
    _last = _dragDown = m ? (horizontal ? m->stageX : m->stageY) : pointer();
    _currentDelta = 0;
}

void ScrollingMenu::onFrame(core::Event&) {
    handleFrame();
}

void ScrollingMenu::handleFrame() {
    if (!running_ || paused_) return;
    const double p = pointer();
    if (mouseDown_) {
        // The movement of the latest frame is kept because the release uses it as the fling speed.
        _currentDelta = p - _last;
        _last = p;
    }
    if (dragging_) {
        setSheetPosition(Utils::Clamp(_dragStart + (p - _start), _min, _max));
    } else if (snapping_) {
        double pos = position();
        // Covers a third of the remaining distance per frame: from 90 towards 0 it goes 60, 40,
        // 26.7, and lands exactly once closer than snapThreshold.
        pos -= (pos - _snap) / 3;
        if (std::abs(pos - _snap) < snapThreshold) {
            pos = _snap;
            snapping_ = false;
        }
        setSheetPosition(pos);
    } else if (sliding_) {
        // With the default settings a fling of 30 moves the sheet 30, 24, 19.2 and so on, ending
        // after nine frames and about 130 units.
        setSheetPosition(position() + _curSpeed);
        _curSpeed *= decel;
        if (std::abs(_curSpeed) < slideThreshold) {
            sliding_ = false;
            if (snapToCells) snapMenu();
        } else if (position() < _min || position() > _max) {
            snapMenu();
        }
    } else if (mouseDown_ && std::abs(p - _dragDown) > dragThreshold) {
        // The drag is measured from here, not from the press, so the sheet does not jump by the
        // threshold distance. Sub-buttons are switched off so they do not react while the sheet is
        // dragged.
        dragging_ = true;
        _start = p;
        _dragStart = position();
        if (onScroll) onScroll();
        if (allowSubButtons) setSubButtonsEnabled(false);
    }
}

void ScrollingMenu::setSubButtonsEnabled(bool enabled) {
    for (const auto& clip : buttonClips) {
        if (auto* c = dynamic_cast<classic::DisplayObjectContainer*>(clip.get()))
            c->setMouseChildren(enabled);
    }
}

void ScrollingMenu::onRelease(core::Event& e) {
    handleRelease(e);
}

void ScrollingMenu::handleRelease(core::Event& e) {
    if (!mouseDown_ || !running_ || paused_) {
        // The release did not follow a press on this list, or the list is inactive; -1 reports
        // that no button was hit.
        if (clickCallback) clickCallback(-1);
        return;
    }
    mouseDown_ = false;
    const bool wasDragging = dragging_;
    if (wasDragging && allowSubButtons) setSubButtonsEnabled(true);
    // Speed is tested before the drag flag, so a quick flick released before a frame could start
    // the drag still glides.
    if (std::abs(_currentDelta) > dragThreshold) {
        dragging_ = snapping_ = false;
        sliding_ = true;
        _curSpeed = _currentDelta;
        return;
    }
    if (wasDragging) {
        if (snapToCells) snapMenu();
        dragging_ = false;
        return;
    }
    auto* target = dynamic_cast<classic::DisplayObject*>(e.target);
    if (!target || target->name().empty()) {
        App::Log("Null target name in ScrollingMenu.handleRelease()");
        return;
    }
    const std::string& name = target->name();
    if (name.find("button_") != std::string::npos && clickCallback) {
        int n = 0;
        // A button name with an unreadable number is reported as 0.
        if (!numberAfterPrefix(name, n)) n = 0;
        clickCallback(n);
    }
}

void ScrollingMenu::snapMenu(int cell) {
    dragging_ = sliding_ = false;
    snapping_ = true;
    const double pos = position();
    if (!snapToCells) {
        if (pos < _min) _snap = _min;
        if (pos > _max) _snap = _max;
        return;
    }
    // Values below 2 mean the nearest cell; setCurrent adds 2 so that index 0 is distinct from
    // them. With cells of 100 and origin 0, position -260 rounds to cell -3 and target -300, while
    // index 4 arrives as 6 and gives -400. The clamp then stops the last cells from scrolling past
    // the end.
    double c = cell < 2 ? std::round(_cellSize != 0 ? pos / _cellSize : 0) : -(cell - 2);
    c = Utils::Clamp(c, _minCell, 0);
    _snap = _origin + c * _cellSize;
}

void ScrollingMenu::setCurrent(int index) {
    if (!highlight_mc || index >= static_cast<int>(buttonClips.size())) return;
    // A negative index hides the highlight without scrolling; an index past the end or in a gap
    // changes nothing.
    if (index < 0) {
        highlight_mc->setVisible(false);
        return;
    }
    if (!buttonClips[static_cast<std::size_t>(index)]) return;
    highlight_mc->setVisible(true);
    highlight_mc->setPosition(buttonClips[static_cast<std::size_t>(index)]->x(),
                              buttonClips[static_cast<std::size_t>(index)]->y());
    snapMenu(index + 2);
}
