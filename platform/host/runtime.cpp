/*
 * Keeps the process-wide state that the host sets and the application reads, and announces changes
 * through signals. configure() takes over the options and starts the output at the screen's size.
 * setOutputSize() and setActive() emit only on a real change and after storing it, so a slot that
 * reads the state back sees the new value.
 */
#include "platform/host/runtime.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/host/version.h"

namespace host {

Runtime& Runtime::instance() {
    static Runtime runtime;
    return runtime;
}

void Runtime::configure(const Options& options) {
    options_ = options;
    exitRequested_ = false;
    exitCode_ = 0;
    active_ = true;
    gcRequests_ = 0;
    // A profile width of 0 means that the screen follows the window: a 1366 by 768 window then
    // gives a 1366 by 768 screen.
    if (options.device.screenWidth > 0) {
        screenWidth_ = options.device.screenWidth;
        screenHeight_ = options.device.screenHeight;
    } else {
        screenWidth_ = options.windowWidth;
        screenHeight_ = options.windowHeight;
    }
    outputWidth_ = screenWidth_;
    outputHeight_ = screenHeight_;
}

void Runtime::reset() {
    activated.clear();
    deactivated.clear();
    outputResized.clear();
    exiting.clear();
    options_ = Options();
    screenWidth_ = outputWidth_ = 0;
    screenHeight_ = outputHeight_ = 0;
    narrowestShape_ = widestShape_ = 0;
    exitRequested_ = false;
    exitCode_ = 0;
    active_ = true;
    idleMode_ = IdleMode::Normal;
    gcRequests_ = 0;
    window_ = nullptr;
    renderer_ = nullptr;
}

std::string Runtime::version() const {
    return std::string(kVersion);
}

void Runtime::setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Runtime::setOutputSize(int width, int height) {
    if (width == outputWidth_ && height == outputHeight_) return;
    outputWidth_ = width;
    outputHeight_ = height;
    outputResized.emit(width, height);
}

std::int64_t Runtime::milliseconds() const {
    return core::VirtualClock::instance().milliseconds();
}

// A later call still replaces the exit code. The flag is set before the emit, so a slot that calls
// exit() again does not emit a second time.
void Runtime::exit(int code) {
    const bool first = !exitRequested_;
    exitRequested_ = true;
    exitCode_ = code;
    if (first) exiting.emit();
}

void Runtime::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        activated.emit();
    } else {
        deactivated.emit();
    }
}

void Runtime::registerForPushNotifications() {
    core::Log::debug("push: no notification service on this platform; registration skipped");
}

}  // namespace host
