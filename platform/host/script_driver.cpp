/*
 * Plays queued script commands through the host, one step a frame. beforeFrame() calls advance(),
 * which either has act() queue the input of one frame or runs commands of length 0 on the spot
 * through runInstant(). length() decides which way a command goes, so a new verb has to be handled
 * in step by all three. A quit and a failed command both stop the playing, but only the failure
 * goes through fail().
 */
#include "platform/host/script_driver.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/viewport.h"
#include "platform/host/png_file.h"
#include "platform/host/runtime.h"

namespace host {

ScriptDriver::ScriptDriver(Host& host, std::string sourceName)
    : host_(host), sourceName_(std::move(sourceName)) {}

void ScriptDriver::append(ScriptCommand command) {
    queue_.push_back(std::move(command));
}

void ScriptDriver::append(const std::vector<ScriptCommand>& commands) {
    queue_.insert(queue_.end(), commands.begin(), commands.end());
}

// The number of frames a command takes; 0 sends it to runInstant(). A wait of 0 frames goes that
// way as well.
std::int64_t ScriptDriver::length(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Wait:
        case ScriptVerb::Frames:
            return command.frames;
        case ScriptVerb::Tap:
            return 2;
        case ScriptVerb::Drag:
            // One frame for the press, at least one for moves and one for the release: a drag of
            // 90 frames takes 92.
            return std::max<std::int64_t>(1, command.frames) + 2;
        case ScriptVerb::Press:
        case ScriptVerb::Move:
        case ScriptVerb::Release:
        case ScriptVerb::Key:
        case ScriptVerb::Text:
        case ScriptVerb::Deactivate:
        case ScriptVerb::Activate:
            return 1;
        case ScriptVerb::Shot:
        case ScriptVerb::ExpectLog:
        case ScriptVerb::Quit:
            return 0;
    }
    return 0;
}

ScriptDriver::Step ScriptDriver::advance() {
    for (;;) {
        // Tested before the queue, so commands behind a quit or a failure are not run.
        if (stopped_) return Step::Stop;
        if (current_) {
            if (step_ < length(*current_)) {
                act(*current_, step_++);
                return Step::Frame;
            }
            // A finished command is dropped on the call after its last step, and the loop goes
            // straight on to the next one, so no empty frame comes between them.
            current_.reset();
        }
        if (queue_.empty()) return Step::Idle;
        ScriptCommand next = std::move(queue_.front());
        queue_.pop_front();
        // Instant commands use up no frame: several in a row run within one call.
        if (length(next) == 0 && !runInstant(next)) stopped_ = true;
        if (length(next) > 0) {
            current_ = std::move(next);
            step_ = 0;
        }
    }
}

bool ScriptDriver::beforeFrame() {
    return advance() == Step::Frame;
}

std::optional<int> ScriptDriver::finish() {
    if (failed()) return 1;
    return std::nullopt;
}

void ScriptDriver::touch(core::TouchPhase phase, double stageX, double stageY, int id) {
    Runtime& rt = Runtime::instance();
    // Scripts speak in stage units and the host takes device positions. The viewport is worked out
    // anew for each event, so a changed output size counts from the next event on, even within a
    // drag.
    core::Viewport view = core::Viewport::cover(rt.outputWidth(), rt.outputHeight());
    core::PointerEvent e;
    e.id = id;
    e.phase = phase;
    e.x = view.toDeviceX(stageX);
    e.y = view.toDeviceY(stageY);
    host_.queuePointer(e);
}

void ScriptDriver::act(const ScriptCommand& c, std::int64_t step) {
    switch (c.verb) {
        case ScriptVerb::Wait:
        case ScriptVerb::Frames:
            break;
        case ScriptVerb::Tap:
            touch(step == 0 ? core::TouchPhase::Began : core::TouchPhase::Ended, c.x, c.y, 0);
            break;
        case ScriptVerb::Press:
            touch(core::TouchPhase::Began, c.x, c.y, c.touchId);
            break;
        case ScriptVerb::Move:
            touch(core::TouchPhase::Moved, c.x, c.y, c.touchId);
            break;
        case ScriptVerb::Release:
            touch(core::TouchPhase::Ended, c.x, c.y, c.touchId);
            break;
        case ScriptVerb::Drag: {
            std::int64_t moves = std::max<std::int64_t>(1, c.frames);
            if (step == 0) {
                touch(core::TouchPhase::Began, c.x, c.y, c.touchId);
            } else if (step <= moves) {
                // Moves are steps 1 to moves, so t ends at exactly 1 and the release repeats the
                // last position. With 4 moves from x 0 to x2 100 they fall at 25, 50, 75 and 100.
                double t = static_cast<double>(step) / static_cast<double>(moves);
                touch(core::TouchPhase::Moved, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t,
                      c.touchId);
            } else {
                touch(core::TouchPhase::Ended, c.x2, c.y2, c.touchId);
            }
            break;
        }
        case ScriptVerb::Key:
            // As from a keyboard: Enter and Backspace also reach text fields as editing keys.
            if (c.keyCode == 13) host_.queueEditKey(std::string(core::kEditKeyEnter));
            if (c.keyCode == 8) host_.queueEditKey(std::string(core::kEditKeyBackspace));
            host_.queueKey(c.keyCode);
            break;
        case ScriptVerb::Text:
            host_.queueText(c.text);
            break;
        case ScriptVerb::Deactivate:
            host_.queueActivation(false);
            break;
        case ScriptVerb::Activate:
            host_.queueActivation(true);
            break;
        case ScriptVerb::Shot:
        case ScriptVerb::ExpectLog:
        case ScriptVerb::Quit:
            break;
    }
}

// False stops the run, either after fail() or for a plain quit.
bool ScriptDriver::runInstant(const ScriptCommand& c) {
    switch (c.verb) {
        case ScriptVerb::Shot: {
            std::string error;
            if (!writeFramePng(host_.captureFrame(), c.text, &error)) {
                fail(c, "shot: " + error);
                return false;
            }
            return true;
        }
        case ScriptVerb::ExpectLog:
            if (!log_.contains(c.text)) {
                const auto& clock = core::VirtualClock::instance();
                char when[64];
                std::snprintf(when, sizeof when, "%.3f s, frame %lld", clock.seconds(),
                              static_cast<long long>(clock.frames()));
                fail(c, "expect-log: no log line contains \"" + c.text + "\" by " + when);
                return false;
            }
            return true;
        case ScriptVerb::Quit:
            return false;
        // Reached by a wait of 0 frames, which must not end the run.
        default:
            return true;
    }
}

// Uses the same FILE:LINE form as the parser's errors; the line is 0 for a command made in code.
void ScriptDriver::fail(const ScriptCommand& c, const std::string& reason) {
    failure_ = sourceName_ + ":" + std::to_string(c.line) + ": " + reason;
    std::fprintf(stderr, "%s\n", failure_.c_str());
}

}  // namespace host
