/*
 * Opens the SDL output, paces the frames, and carries input in and pictures out. Each pass of
 * run() calls step(), which first turns SDL events into entries of queue_ and then runs the frame
 * loop; the callbacks registered by start() deliver that queue, clear the drawing target and show
 * the finished picture. Size changes go through refreshScreen(), which recomputes fit_, the one
 * mapping shared by pointer input and drawing. start() has to succeed before frames are run, and
 * the destructor undoes whatever part of it was reached.
 */
#include "platform/host/host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/redraw.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

// Set by start() once SDL is up, not by the constructor, so it is null until then; the destructor
// clears it only if it still points to the host being destroyed.
Host* gCurrent = nullptr;

// SDL numbers letter keys by their lower-case ASCII code, while this returns the capital: SDLK_c
// is 99, so 99 - 97 + 65 gives 67. Digits keep their ASCII codes.
std::uint32_t runtimeKeyCode(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return core::kBackKeyCode;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>(key);
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return 13;
    if (key == SDLK_BACKSPACE) return 8;
    if (key == SDLK_SPACE) return 32;
    return static_cast<std::uint32_t>(key) & 0xffffu;
}

}  // namespace

// Keeps the SDL handles out of the header. Either window or surface is set, never both: headless,
// the renderer draws into surface instead of a window.
struct Host::Output {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless: the window's pixels
    // The screen's picture, fitted into the window when it does not fill it pixel for
    // pixel; null when the layers draw straight into the window.
    SDL_Texture* screen = nullptr;
    // Headless outputs replaced by a simulated resize, kept until the end: a layer may
    // still hold one of their textures until it notices the new renderer.
    std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> retired;
};

Host* Host::current() {
    return gCurrent;
}

Host::Host(Options options, AppSetup setup)
    : options_(std::move(options)), setup_(std::move(setup)) {}

// Copes with a start() that failed midway, so each handle is tested first. The callbacks capture
// this and therefore leave the frame loop before anything is freed.
Host::~Host() {
    auto& loop = core::FrameLoop::instance();
    loop.remove(inputWork_);
    loop.remove(presentWork_);
    loop.remove(beginWork_);
    core::Redraw::instance().setHostDecides(false);
    if (output_ != nullptr) {
        // The runtime is told to drop the renderer before it is destroyed. The texture belongs to
        // the renderer, and a software renderer draws into its surface, so each goes before the
        // thing it depends on.
        Runtime::instance().setOutput(nullptr, nullptr);
        if (output_->screen) SDL_DestroyTexture(output_->screen);
        if (output_->renderer) SDL_DestroyRenderer(output_->renderer);
        if (output_->surface) SDL_FreeSurface(output_->surface);
        for (auto [renderer, surface] : output_->retired) {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        if (output_->window) SDL_DestroyWindow(output_->window);
        delete output_;
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (gCurrent == this) gCurrent = nullptr;
}

// The screen shapes go to the runtime first because updateWindowSize(), called further down, leads
// to refreshScreen(), which reads them back to choose the screen.
bool Host::start() {
    core::Log::setQuiet(options_.quiet);
    core::Random::instance().seed(options_.seed);
    Runtime::instance().configure(options_);
    Runtime::instance().setScreenShapes(setup_.narrowestShape, setup_.widestShape);
    core::setStageSize({setup_.stageWidth, setup_.stageHeight});

    // SDL chooses its video driver during initialisation, so the variables must be set before
    // SDL_InitSubSystem; the last argument of 1 replaces a value already in the environment.
    if (options_.headless) {
        // Headless: no display, no sound card; the software renderer is exact run to run.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
               std::getenv("WAYLAND_DISPLAY") == nullptr) {
        core::Log::error(
            "no display found (DISPLAY is not set); use --headless to run without one");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        core::Log::error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // Set before the output is made, so that a failure below still has the destructor shut the SDL
    // subsystems down.
    started_ = true;
    gCurrent = this;

    output_ = new Output;
    const DeviceProfile& device = options_.device;
    const bool fixedScreen = device.screenWidth > 0;
    if (options_.headless) {
        // A window size given by the user wins over the profile's. Without one, the surface has
        // exactly the profile's size and the picture needs no scaling.
        int w = options_.windowWidth, h = options_.windowHeight;
        if (fixedScreen && !options_.windowGiven) {
            w = device.screenWidth;
            h = device.screenHeight;
        }
        if (!createHeadlessOutput(w, h)) {
            core::Log::error(std::string("could not create the output: ") + SDL_GetError());
            return false;
        }
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = options_.windowWidth;
        int h = options_.windowHeight;
        SDL_Rect bounds{0, 0, 0, 0};
        // If the display bounds cannot be read, the full-screen flags are not added and an
        // ordinary window opens instead.
        if (options_.fullscreen && SDL_GetDisplayBounds(0, &bounds) == 0) {
            // Made at the screen's own size and place, so that it takes the whole screen
            // also where no window manager honours the full-screen request.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
            x = bounds.x;
            y = bounds.y;
            w = bounds.w;
            h = bounds.h;
        } else {
            if (fixedScreen && !options_.windowGiven) {
                // A profile's screen in a window of the default size, with its proportions.
                double f = std::min({1.0, static_cast<double>(w) / device.screenWidth,
                                     static_cast<double>(h) / device.screenHeight});
                // For a 2048x1536 screen and a 1366x768 window, f is min(1, 0.667, 0.5) = 0.5,
                // which gives 1024x768. The 1.0 keeps a small screen from being enlarged.
                w = static_cast<int>(device.screenWidth * f);
                h = static_cast<int>(device.screenHeight * f);
            }
            SDL_Rect usable{0, 0, 0, 0};
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
                (w > usable.w || h > usable.h)) {
                // Shrinks both sides by one factor to keep the proportions: 1600x1200 in a usable
                // area of 1280x600 takes min(0.8, 0.5) and becomes 800x600. The lower limit of 1
                // guards against a side rounding down to zero.
                double f =
                    std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
                w = std::max(1, static_cast<int>(w * f));
                h = std::max(1, static_cast<int>(h * f));
            }
        }
        output_->window = SDL_CreateWindow("Vardel2", x, y, w, h, flags);
        if (output_->window) {
            output_->renderer = SDL_CreateRenderer(output_->window, -1, SDL_RENDERER_ACCELERATED);
            if (!output_->renderer) {
                output_->renderer = SDL_CreateRenderer(output_->window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        // Covers both failures: without a window no renderer was tried, and with one both the
        // accelerated and the software renderer were refused.
        if (!output_->renderer) {
            core::Log::error(std::string("could not create the output: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(output_->renderer, SDL_BLENDMODE_BLEND);
        Runtime::instance().setOutput(output_->window, output_->renderer);
    }
    // Gives fit_, the picture texture and the runtime's screen size their first values; the frame
    // callbacks registered below depend on them.
    updateWindowSize();

    // VARDEL2_REDRAW_ALWAYS=1 draws every frame in a window too: the idle benchmark's
    // reference, the program as it was before unchanged frames were skipped.
    if (const char* always = std::getenv("VARDEL2_REDRAW_ALWAYS"); always && *always == '1')
        redrawAlways_ = true;
    core::Redraw::instance().setHostDecides(true);
    core::Redraw::instance().request();
    // The clear has to come before any layer draws and the copy to the window after the last one,
    // hence the extreme order values. The returned ids are kept because the destructor needs them
    // to remove the callbacks.
    auto& loop = core::FrameLoop::instance();
    inputWork_ = loop.add(
        core::FramePhase::Input, [this] { deliverInput(); }, -1000);
    beginWork_ = loop.add(
        core::FramePhase::Render, [this] { beginFrame(); }, -1000);
    presentWork_ = loop.add(
        core::FramePhase::Present, [this] { present(); }, 1000);
    // SDL may begin with text input switched on; stopping it keeps SDL_TEXTINPUT events away until
    // something asks for them.
    SDL_StopTextInput();
    return true;
}

// Builds the new surface and renderer completely before touching the old pair, so a failure leaves
// the current output in use. The caller must follow with updateWindowSize(), because fit_ and the
// picture texture still reflect the old output.
bool Host::createHeadlessOutput(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    if (output_->renderer) {
        // A texture works only with the renderer that made it, so this one cannot move to the new
        // renderer; refreshScreen() makes another if the fit needs it.
        if (output_->screen) SDL_DestroyTexture(output_->screen);
        output_->screen = nullptr;
        output_->retired.emplace_back(output_->renderer, output_->surface);
    }
    output_->surface = surface;
    output_->renderer = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    Runtime::instance().setOutput(nullptr, renderer);
    return true;
}

// Asks the renderer rather than the window, because on a high-density display they differ: a
// 1366x768 window may have 2732x1536 pixels. A zero size is ignored and the last good fit stays.
void Host::updateWindowSize() {
    int w = 0, h = 0;
    if (output_->window) {
        SDL_GetRendererOutputSize(output_->renderer, &w, &h);
    } else if (output_->surface) {
        w = output_->surface->w;
        h = output_->surface->h;
    }
    if (w > 0 && h > 0) refreshScreen(w, h);
}

// Picks the screen size, fits it into the window and brings the picture texture in line. A
// 2048x1536 screen in a 1366x768 window is scaled by 0.5 to 1024x768, leaving 342 pixels of width
// for the border.
void Host::refreshScreen(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    const DeviceProfile& device = options_.device;
    Runtime& runtime = Runtime::instance();
    ScreenSize screen =
        device.screenWidth > 0
            ? ScreenSize{device.screenWidth, device.screenHeight}
            : screenForWindow(width, height, runtime.narrowestShape(), runtime.widestShape());
    fit_ = core::Fit::contain(screen.width, screen.height, width, height);
    const bool fitted = !fit_.identity(width, height);
    if (output_->screen) {
        int tw = 0, th = 0;
        SDL_QueryTexture(output_->screen, nullptr, nullptr, &tw, &th);
        // The texture depends on the screen's size, not the window's, so with a fixed profile it
        // survives a resize as long as scaling or a border is still needed.
        if (!fitted || tw != screen.width || th != screen.height) {
            SDL_DestroyTexture(output_->screen);
            output_->screen = nullptr;
        }
    }
    if (fitted && !output_->screen) {
        output_->screen = SDL_CreateTexture(output_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, screen.width, screen.height);
        if (output_->screen) {
            // Copying without blending keeps any transparency that drawing left in the picture
            // from letting the border colour show through.
            SDL_SetTextureBlendMode(output_->screen, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(output_->screen, SDL_ScaleModeLinear);
        } else {
            core::Log::error(std::string("could not create the screen's picture: ") +
                             SDL_GetError());
        }
    }
    // Both calls pass the screen's size, not the window's, so code that reads outputWidth() and
    // outputHeight(), such as captureFrame() and the mirrored touch, works in picture pixels.
    runtime.setScreenSize(screen.width, screen.height);
    runtime.setOutputSize(screen.width, screen.height);
    core::Redraw::instance().request();
}

// Does nothing for a size that is not positive or before start() has made the output.
void Host::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0 || !output_) return;
    if (output_->window) {
        SDL_SetWindowSize(output_->window, width, height);
        updateWindowSize();
        return;
    }
    // An unchanged size keeps the renderer, which spares the layers from rebuilding their
    // textures.
    if (width == windowWidth_ && height == windowHeight_) return;
    if (!createHeadlessOutput(width, height)) {
        core::Log::error(std::string("could not resize the output: ") + SDL_GetError());
        return;
    }
    updateWindowSize();
}

// Polling comes first so that an event read here is delivered in the input phase of this same
// frame, not one frame later.
void Host::step() {
    pollSdlEvents();
    core::FrameLoop::instance().runFrame();
}

// Returns 1 at once if SDL never started. Otherwise the loop ends on a quit event, a runtime exit
// or the driver's refusal, and the driver is asked for its result in each of these cases.
int Host::run(FrameDriver* driver) {
    if (!started_) return 1;
    Runtime& runtime = Runtime::instance();
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(core::VirtualClock::kFrameSeconds));
    auto next = clock::now();
    while (!quit_ && !runtime.exitRequested()) {
        if (driver != nullptr && !driver->beforeFrame()) break;
        step();
        // Headless there is no waiting: frames follow each other as fast as they can be computed.
        if (options_.headless) continue;
        // In a window, virtual time follows the wall clock one whole frame at a time.
        next += frame;
        // next is when the coming frame is due. With 10.67 ms left the delay is 10 ms, but the
        // lost fraction does not add up, because next advances by the exact frame length. Up to
        // five frames late, there is no sleep and the loop catches up.
        auto now = clock::now();
        if (next > now) {
            SDL_Delay(static_cast<Uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        } else if (now - next > frame * 5) {
            next = now;  // far behind (a debugger, a stall): do not race to catch up
        }
    }
    int code = runtime.exitCode();
    if (driver != nullptr) {
        if (auto override = driver->finish()) code = *override;
    }
    return code;
}

// Expects picture coordinates and does no mapping. All kinds of input share one queue, so their
// order of arrival is kept on delivery.
void Host::queuePointer(const core::PointerEvent& event) {
    queue_.emplace_back(event);
}
void Host::queueKey(std::uint32_t keyCode) {
    queue_.emplace_back(core::KeyEvent{keyCode, true, false});
}
void Host::queueText(const std::string& utf8) {
    queue_.emplace_back(core::TextEvent{utf8});
}
// Stored as a bare string, while typed text is wrapped in a TextEvent; that difference in type is
// how deliverInput() tells the two apart.
void Host::queueEditKey(const std::string& name) {
    queue_.emplace_back(name);
}
void Host::queueActivation(bool active) {
    queue_.emplace_back(active);
}

// Only the start of a touch is tested against the picture. Moves and ends on the border still
// pass, so a drag that leaves the picture can finish.
void Host::queueWindowPointer(const core::PointerEvent& event) {
    if (event.phase == core::TouchPhase::Began && !fit_.contains(event.x, event.y)) return;
    core::PointerEvent e = event;
    e.x = fit_.toPictureX(event.x);
    e.y = fit_.toPictureY(event.y);
    queuePointer(e);
}

// Queues the mouse as touch 0 and, for a mirrored drag, a second event as touch 1. The phase is a
// core::TouchPhase passed as an int.
void Host::translateMouse(int phase, int x, int y) {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    double sx = 1, sy = 1;
    if (output_->window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(output_->window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            // With a window of 1366x768 units and 2732x1536 pixels the factor is 2, so a click at
            // (100, 50) becomes (200, 100).
            sx = static_cast<double>(windowWidth_) / ww;
            sy = static_cast<double>(windowHeight_) / wh;
        }
    }
    core::PointerEvent w;
    w.id = 0;
    w.phase = static_cast<core::TouchPhase>(phase);
    w.x = x * sx;
    w.y = y * sy;
    queueWindowPointer(w);
    // The same mapping as in queueWindowPointer(), repeated because the mirrored touch is computed
    // from picture coordinates.
    core::PointerEvent e = w;
    e.x = fit_.toPictureX(w.x);
    e.y = fit_.toPictureY(w.y);
    // Holding Ctrl or Alt while dragging adds a second touch mirrored about the centre,
    // the usual desktop stand-in for pinch and turn gestures.
    bool modifier = (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0;
    // The modifier is read only when the drag begins, so releasing Ctrl halfway cannot leave touch
    // 1 without its end.
    if (e.phase == core::TouchPhase::Began) mirroredTouch_ = modifier;
    if (mirroredTouch_) {
        Runtime& rt = Runtime::instance();
        core::PointerEvent m = e;
        m.id = 1;
        // On a 1024x768 picture, a touch at (300, 200) is mirrored to (724, 568).
        m.x = rt.outputWidth() - e.x;
        m.y = rt.outputHeight() - e.y;
        queuePointer(m);
    }
    if (e.phase == core::TouchPhase::Ended) mirroredTouch_ = false;
}

// Empties SDL's queue. Input and focus changes are only queued here for deliverInput(), while
// quitting, hiding and resizing take effect at once.
void Host::pollSdlEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                // Passes the runtime's present exit code back to it, so closing the window does
                // not replace a code set earlier.
                Runtime::instance().exit(Runtime::instance().exitCode());
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        queueActivation(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        // Nothing was drawn while the window was hidden, so a redraw is requested
                        // even if the application has changed nothing since.
                        hidden_ = false;
                        core::Redraw::instance().request();
                        queueActivation(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        queueActivation(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        hidden_ = true;
                        queueActivation(false);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        hidden_ = false;
                        core::Redraw::instance().request();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        core::Redraw::instance().request();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateWindowSize();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press on the border is dropped before mouseDown_ is set, so the motion and
                // release that follow are ignored too.
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID &&
                    insidePicture(ev.button.x, ev.button.y)) {
                    mouseDown_ = true;
                    // A release outside the window still ends the touch.
                    SDL_CaptureMouse(SDL_TRUE);
                    translateMouse(static_cast<int>(core::TouchPhase::Began), ev.button.x,
                                   ev.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID) {
                    translateMouse(static_cast<int>(core::TouchPhase::Moved), ev.motion.x,
                                   ev.motion.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Tests mouseDown_ but not the position: a touch that began in the picture must
                // end wherever the button is released.
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    SDL_CaptureMouse(SDL_FALSE);
                    translateMouse(static_cast<int>(core::TouchPhase::Ended), ev.button.x,
                                   ev.button.y);
                }
                break;
            case SDL_KEYDOWN:
                // Enter and Backspace are queued twice, first as a named editing key and then as
                // key code 13 or 8. SDL repeats this event while a key is held, and the repeats
                // are queued as well.
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER)
                    queueEditKey(std::string(core::kEditKeyEnter));
                if (ev.key.keysym.sym == SDLK_BACKSPACE)
                    queueEditKey(std::string(core::kEditKeyBackspace));
                queueKey(runtimeKeyCode(ev.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                queueText(ev.text.text);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The screen's picture went with the old context: made again, drawn again.
                if (output_->screen) SDL_DestroyTexture(output_->screen);
                // With a null texture, refreshScreen(), reached through updateWindowSize(), makes
                // a new one if the fit needs it.
                output_->screen = nullptr;
                updateWindowSize();
                break;
            default:
                break;
        }
    }
}

void Host::deliverInput() {
    if (queue_.empty()) return;  // most frames: nothing to deliver, nothing to allocate
    core::Input& input = core::Input::instance();
    // Only what was queued before this frame; deliveries may queue more for the next one.
    std::deque<Queued> pending;
    // Looping over queue_ itself would break as soon as a handler queued something, since
    // appending to a deque invalidates its iterators.
    pending.swap(queue_);
    for (Queued& q : pending) {
        if (auto* p = std::get_if<core::PointerEvent>(&q)) {
            // Overlay listeners hear each pointer event before the ordinary ones, and both signals
            // are emitted for it.
            input.overlayPointer.emit(*p);
            input.pointer.emit(*p);
        } else if (auto* k = std::get_if<core::KeyEvent>(&q)) {
            input.key.emit(*k);
        } else if (auto* t = std::get_if<core::TextEvent>(&q)) {
            input.text.emit(*t);
        } else if (auto* name = std::get_if<std::string>(&q)) {
            input.editKey.emit(*name);
        } else if (auto* active = std::get_if<bool>(&q)) {
            Runtime::instance().setActive(*active);
        }
    }
}

// Must scale exactly as translateMouse() does; otherwise a press accepted here could be refused in
// queueWindowPointer(). Without a window the factors stay 1.
bool Host::insidePicture(int x, int y) const {
    double sx = 1, sy = 1;
    int ww = 0, wh = 0;
    if (output_->window) SDL_GetWindowSize(output_->window, &ww, &wh);
    if (ww > 0 && wh > 0) {
        sx = static_cast<double>(windowWidth_) / ww;
        sy = static_cast<double>(windowHeight_) / wh;
    }
    return fit_.contains(x * sx, y * sy);
}

// Decides once per frame whether to draw; present() later relies on the same decision. A skipped
// frame clears nothing, so the previous picture remains.
void Host::beginFrame() {
    // A hidden window draws nothing; headless always draws.
    const bool always = redrawAlways_ || (options_.headless && !drawOnlyChanges_);
    if (!core::Redraw::instance().decide(always, hidden_)) return;
    // A null screen selects the window or the headless surface itself, which is right when the
    // picture fills it pixel for pixel.
    SDL_SetRenderTarget(output_->renderer, output_->screen);
    SDL_SetRenderDrawColor(output_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(output_->renderer);
}

// With a picture texture, switches the target back to the output, fills it with the border colour
// and copies the picture into the fitted rectangle. Otherwise the layers have already drawn in
// place.
void Host::present() {
    if (!core::Redraw::instance().drawing()) return;
    SDL_Renderer* renderer = output_->renderer;
    if (output_->screen) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, (kBorderColor >> 16) & 0xFF, (kBorderColor >> 8) & 0xFF,
                               kBorderColor & 0xFF, 255);
        SDL_RenderClear(renderer);
        SDL_Rect picture{fit_.x, fit_.y, fit_.width, fit_.height};
        SDL_RenderCopy(renderer, output_->screen, nullptr, &picture);
    }
    // Headless there is no window to show, but the frame still counts.
    if (output_->window) SDL_RenderPresent(renderer);
    ++framesPresented_;
}

// Returns an image of the screen's size, left unfilled if there is no output yet. The current
// render target is put back afterwards, so a capture between beginFrame() and present() does not
// divert later drawing.
core::Image Host::captureFrame() const {
    Runtime& rt = Runtime::instance();
    core::Image image(rt.outputWidth(), rt.outputHeight());
    if (!output_ || image.empty()) return image;
    SDL_Texture* previous = SDL_GetRenderTarget(output_->renderer);
    SDL_SetRenderTarget(output_->renderer, output_->screen);
    SDL_RenderReadPixels(output_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                         image.width * 4);
    SDL_SetRenderTarget(output_->renderer, previous);
    // Alpha is every fourth byte, starting at index 3; drawing may have left other values there,
    // and the result is promised to be opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Reads the output itself instead of the picture texture, hence the null target and the window's
// size.
core::Image Host::captureWindow() const {
    core::Image image(windowWidth_, windowHeight_);
    if (!output_ || image.empty()) return image;
    SDL_Texture* previous = SDL_GetRenderTarget(output_->renderer);
    SDL_SetRenderTarget(output_->renderer, nullptr);
    SDL_RenderReadPixels(output_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                         image.width * 4);
    SDL_SetRenderTarget(output_->renderer, previous);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace host
