#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/image.h"
#include "platform/core/input.h"
#include "platform/core/viewport.h"
#include "platform/host/app_setup.h"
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
//
// The screen is what the application sees and draws on: the device profile's, or on a
// profile that follows the window, the window's within the shapes the application asked
// for. It is shown scaled to fit the window with its proportions, the rest of the window
// a quiet border, and pointer input from the window is mapped through the same fit.
// Headless the output is the screen itself, unless a window size was given, which is then
// simulated exactly as a real window would show it.
//
// In a window a frame is drawn and presented only when core::Redraw says so (something
// changed, the window was exposed or resized); headless every frame is drawn. Nothing is
// drawn while the window is minimised or hidden.
class Host {
  public:
    static Host* current();

    Host(Options options, AppSetup setup);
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
    // A pointer event in window pixels, mapped through the fit like the mouse; a touch that
    // begins on the border touches nothing.
    void queueWindowPointer(const core::PointerEvent& event);

    // The window's drawable size in pixels, and where the screen's picture sits in it.
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    const core::Fit& fit() const { return fit_; }
    // The window takes a new size (headless: as if the user had resized it).
    void setWindowSize(int width, int height);
    // Headless, draw only the frames a window would draw (tests of the redraw rule).
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // Frames drawn and shown so far.
    std::uint64_t framesPresented() const { return framesPresented_; }
    // The border colour around the picture, 0xRRGGBB.
    static constexpr std::uint32_t kBorderColor = 0x1C1F26;

    // The screen's frame last rendered, as straight RGBA pixels (opaque).
    core::Image captureFrame() const;
    // The whole window as last presented, border included (headless; in a window the
    // picture may be gone once presented).
    core::Image captureWindow() const;

    const Options& options() const { return options_; }
    bool started() const { return started_; }

  private:
    using Queued =
        std::variant<core::PointerEvent, core::KeyEvent, core::TextEvent, std::string, bool>;

    void pollSdlEvents();
    void deliverInput();
    void beginFrame();
    void present();
    void updateWindowSize();
    void refreshScreen(int windowWidth, int windowHeight);
    bool createHeadlessOutput(int width, int height);
    void translateMouse(int phase, int x, int y);
    bool insidePicture(int x, int y) const;

    Options options_;
    AppSetup setup_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    core::Fit fit_;
    bool hidden_ = false;
    bool drawOnlyChanges_ = false;
    bool redrawAlways_ = false;
    std::uint64_t framesPresented_ = 0;
    bool started_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool mirroredTouch_ = false;
    std::deque<Queued> queue_;
    int inputWork_ = 0;
    int presentWork_ = 0;
    int beginWork_ = 0;
    struct Output;
    Output* output_ = nullptr;
};

}  // namespace host
