#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/signal.h"
#include "platform/host/options.h"

struct SDL_Renderer;
struct SDL_Window;

namespace host {

enum class IdleMode { Normal, KeepAwake };

// The runtime's process as the application sees it: folders, device facts, activation,
// exit, idle mode. One instance, configured by the host before the application starts.
class Runtime {
  public:
    static Runtime& instance();

    void configure(const Options& options);
    // Back to the state before the first configure(), every signal disconnected
    // (between two runs of the program in one process).
    void reset();

    const std::string& osString() const { return options_.device.os; }
    const std::string& manufacturer() const { return options_.device.manufacturer; }
    std::string version() const;
    // Full-screen size in device pixels: the device profile's, or the window's within the
    // allowed shapes on a profile that follows the window.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    // The screen shapes (width over height) kept on a device whose screen follows the
    // window; the host starts them at what the application asked for, and the application
    // may narrow them later. Applied at the next change of the window's size.
    double narrowestShape() const { return narrowestShape_; }
    double widestShape() const { return widestShape_; }
    void setScreenShapes(double narrowest, double widest) {
        narrowestShape_ = narrowest;
        widestShape_ = widest;
    }

    const std::filesystem::path& appDir() const { return options_.appDir; }
    const std::filesystem::path& storageDir() const { return options_.storageDir; }
    bool headless() const { return options_.headless; }
    const Options& options() const { return options_; }

    // Milliseconds since start on the virtual clock; runs on while deactivated.
    std::int64_t milliseconds() const;

    // Ends the run after the current frame. The first request tells `exiting` at once, so
    // that work in progress can still be kept; the window's close button takes the same path.
    void exit(int code = 0);
    core::Signal<> exiting;
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    void setIdleMode(IdleMode mode) { idleMode_ = mode; }
    IdleMode idleMode() const { return idleMode_; }
    bool active() const { return active_; }

    // A collection request of the original runtime; nothing to collect here.
    void requestGarbageCollection() { ++gcRequests_; }
    int garbageCollectionRequests() const { return gcRequests_; }

    // Activation changes; repeated notices of the same state are dropped.
    void setActive(bool active);
    core::Signal<> activated;
    core::Signal<> deactivated;

    // The output the display layers draw into; null before the host has started.
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    void setOutput(SDL_Window* window, SDL_Renderer* renderer) {
        window_ = window;
        renderer_ = renderer;
    }
    // The size in pixels of what the display layers draw into and fit the stage to: the
    // screen (the host fits that picture into the window). outputResized tells a change.
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    void setOutputSize(int width, int height);
    core::Signal<int, int> outputResized;

    // Push-notification service: registration is only logged.
    void registerForPushNotifications();

  private:
    Options options_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    double narrowestShape_ = 0;
    double widestShape_ = 0;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    bool active_ = true;
    IdleMode idleMode_ = IdleMode::Normal;
    int gcRequests_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace host
