#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/core/viewport.h"
#include "platform/host/runtime.h"

namespace gpu_test {

// A software renderer on an XRGB surface, registered as the runtime's output, so the
// display layer draws into it exactly as under a headless host.
class SoftwareOutput {
  public:
    SoftwareOutput(int width, int height) {
        core::setStageSize({1366, 768});
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        host::Runtime::instance().setOutput(nullptr, renderer_);
        host::Runtime::instance().setOutputSize(width, height);
    }
    ~SoftwareOutput() {
        host::Runtime::instance().setOutput(nullptr, nullptr);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    // 0xRRGGBB at a pixel of the output.
    std::uint32_t pixel(int x, int y) const {
        auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }

    // Clears the output to black before the layers draw each frame, as the host does.
    void clearEachFrame() {
        core::FrameLoop::instance().add(
            core::FramePhase::Render,
            [this] {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
            },
            -1000);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

inline void resetFrameWorld() {
    core::FrameLoop::instance().clear();
    core::VirtualClock::instance().reset();
}

inline void runFrames(int n) {
    for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
}

// A pointer event as the host would deliver it in the Input phase.
inline void pointer(int id, core::TouchPhase phase, double x, double y) {
    core::PointerEvent e;
    e.id = id;
    e.phase = phase;
    e.x = x;
    e.y = y;
    core::Input::instance().pointer.emit(e);
}

}  // namespace gpu_test
