#include "platform/host/host.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

Host* gCurrent = nullptr;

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

struct Host::Output {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
};

Host* Host::current() {
    return gCurrent;
}

Host::Host(Options options) : options_(std::move(options)) {}

Host::~Host() {
    auto& loop = core::FrameLoop::instance();
    loop.remove(inputWork_);
    loop.remove(presentWork_);
    loop.remove(clearWork_);
    if (output_ != nullptr) {
        Runtime::instance().setOutput(nullptr, nullptr);
        if (output_->renderer) SDL_DestroyRenderer(output_->renderer);
        if (output_->surface) SDL_FreeSurface(output_->surface);
        if (output_->window) SDL_DestroyWindow(output_->window);
        delete output_;
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (gCurrent == this) gCurrent = nullptr;
}

bool Host::start() {
    core::Log::setQuiet(options_.quiet);
    core::Random::instance().seed(options_.seed);
    Runtime::instance().configure(options_);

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
    started_ = true;
    gCurrent = this;

    output_ = new Output;
    Runtime& runtime = Runtime::instance();
    if (options_.headless) {
        output_->surface = SDL_CreateRGBSurfaceWithFormat(
            0, runtime.screenWidth(), runtime.screenHeight(), 32, SDL_PIXELFORMAT_XRGB8888);
        if (output_->surface) output_->renderer = SDL_CreateSoftwareRenderer(output_->surface);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int w = options_.windowWidth;
        int h = options_.windowHeight;
        if (options_.device.screenWidth > 0 && !options_.fullscreen) {
            // Show a device profile at a size that fits the desktop, with its proportions.
            double f = std::min(1.0, 1366.0 / options_.device.screenWidth);
            w = static_cast<int>(options_.device.screenWidth * f);
            h = static_cast<int>(options_.device.screenHeight * f);
        }
        output_->window = SDL_CreateWindow("Vardel2", SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (output_->window) {
            output_->renderer = SDL_CreateRenderer(output_->window, -1, SDL_RENDERER_ACCELERATED);
            if (!output_->renderer) {
                output_->renderer = SDL_CreateRenderer(output_->window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
    }
    if (!output_->renderer) {
        core::Log::error(std::string("could not create the output: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(output_->renderer, SDL_BLENDMODE_BLEND);
    runtime.setOutput(output_->window, output_->renderer);
    updateOutputSize();
    if (output_->window && options_.device.screenWidth == 0) {
        runtime.setScreenSize(runtime.outputWidth(), runtime.outputHeight());
    }

    auto& loop = core::FrameLoop::instance();
    inputWork_ = loop.add(
        core::FramePhase::Input, [this] { deliverInput(); }, -1000);
    clearWork_ = loop.add(
        core::FramePhase::Render, [this] { clearOutput(); }, -1000);
    presentWork_ = loop.add(
        core::FramePhase::Present, [this] { present(); }, 1000);
    SDL_StopTextInput();
    return true;
}

void Host::updateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(output_->renderer, &w, &h) == 0 && w > 0 && h > 0) {
        Runtime::instance().setOutputSize(w, h);
    }
}

void Host::step() {
    pollSdlEvents();
    core::FrameLoop::instance().runFrame();
}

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
        if (options_.headless) continue;
        // In a window, virtual time follows the wall clock one whole frame at a time.
        next += frame;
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

void Host::queuePointer(const core::PointerEvent& event) {
    queue_.emplace_back(event);
}
void Host::queueKey(std::uint32_t keyCode) {
    queue_.emplace_back(core::KeyEvent{keyCode, true, false});
}
void Host::queueText(const std::string& utf8) {
    queue_.emplace_back(core::TextEvent{utf8});
}
void Host::queueEditKey(const std::string& name) {
    queue_.emplace_back(name);
}
void Host::queueActivation(bool active) {
    queue_.emplace_back(active);
}

void Host::translateMouse(int phase, int x, int y) {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    double sx = 1, sy = 1;
    if (output_->window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(output_->window, &ww, &wh);
        Runtime& rt = Runtime::instance();
        if (ww > 0 && wh > 0) {
            sx = static_cast<double>(rt.outputWidth()) / ww;
            sy = static_cast<double>(rt.outputHeight()) / wh;
        }
    }
    core::PointerEvent e;
    e.id = 0;
    e.phase = static_cast<core::TouchPhase>(phase);
    e.x = x * sx;
    e.y = y * sy;
    queuePointer(e);
    // Holding Ctrl or Alt while dragging adds a second touch mirrored about the centre,
    // the usual desktop stand-in for pinch and turn gestures.
    bool modifier = (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0;
    if (e.phase == core::TouchPhase::Began) mirroredTouch_ = modifier;
    if (mirroredTouch_) {
        Runtime& rt = Runtime::instance();
        core::PointerEvent m = e;
        m.id = 1;
        m.x = rt.outputWidth() - e.x;
        m.y = rt.outputHeight() - e.y;
        queuePointer(m);
    }
    if (e.phase == core::TouchPhase::Ended) mirroredTouch_ = false;
}

void Host::pollSdlEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        queueActivation(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        queueActivation(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateOutputSize();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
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
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    translateMouse(static_cast<int>(core::TouchPhase::Ended), ev.button.x,
                                   ev.button.y);
                }
                break;
            case SDL_KEYDOWN:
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
                updateOutputSize();
                break;
            default:
                break;
        }
    }
}

void Host::deliverInput() {
    core::Input& input = core::Input::instance();
    // Only what was queued before this frame; deliveries may queue more for the next one.
    std::deque<Queued> pending;
    pending.swap(queue_);
    for (Queued& q : pending) {
        if (auto* p = std::get_if<core::PointerEvent>(&q)) {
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

void Host::clearOutput() {
    SDL_SetRenderDrawColor(output_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(output_->renderer);
}

void Host::present() {
    if (output_->window) SDL_RenderPresent(output_->renderer);
}

core::Image Host::captureFrame() const {
    Runtime& rt = Runtime::instance();
    core::Image image(rt.outputWidth(), rt.outputHeight());
    if (!output_ || image.empty()) return image;
    SDL_RenderReadPixels(output_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                         image.width * 4);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace host
