#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/image.h"
#include "platform/core/input.h"
#include "platform/host/options.h"

namespace host {

// Something that steers the run from outside, one frame at a time (the script driver,
// the test harness). Called before each frame; returns false to end the run.
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    virtual bool beforeFrame() = 0;
    // The run has ended; a non-empty result overrides the exit code.
    virtual std::optional<int> finish() { return std::nullopt; }
};

// The process: SDL, the output (a window, or an off-screen surface headless), the fixed
// 60 Hz frame loop, and the translation of SDL's events into the runtime's input.
class Host {
  public:
    static Host* current();

    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts SDL and the output; false (logged) when that fails.
    bool start();
    // Runs frames until the runtime exits, the window closes or the driver ends the run.
    // Returns the exit code.
    int run(FrameDriver* driver = nullptr);
    // One frame: pending SDL events, then every phase of the frame loop.
    void step();

    // Input injected as if it came from the device, delivered in the next frame's input
    // phase. Coordinates are device pixels of the output.
    void queuePointer(const core::PointerEvent& event);
    void queueKey(std::uint32_t keyCode);
    void queueText(const std::string& utf8);
    void queueEditKey(const std::string& name);
    void queueActivation(bool active);

    // The frame last rendered, as straight RGBA pixels (opaque).
    core::Image captureFrame() const;

    const Options& options() const { return options_; }
    bool started() const { return started_; }

  private:
    using Queued =
        std::variant<core::PointerEvent, core::KeyEvent, core::TextEvent, std::string, bool>;

    void pollSdlEvents();
    void deliverInput();
    void clearOutput();
    void present();
    void updateOutputSize();
    void translateMouse(int phase, int x, int y);

    Options options_;
    bool started_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool mirroredTouch_ = false;
    std::deque<Queued> queue_;
    int inputWork_ = 0;
    int presentWork_ = 0;
    int clearWork_ = 0;
    struct Output;
    Output* output_ = nullptr;
};

}  // namespace host
