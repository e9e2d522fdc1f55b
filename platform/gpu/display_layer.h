#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/input.h"
#include "platform/core/signal.h"
#include "platform/core/viewport.h"
#include "platform/gpu/juggler.h"
#include "platform/gpu/software_canvas.h"
#include "platform/gpu/stage.h"
#include "platform/gpu/touch.h"

namespace gpu {

class Painter;

// The GPU display layer: the stage fitted to the output, the frame clock, touches, and the
// drawing of the tree through SDL's renderer (Runtime::renderer()).
//
// Per frame: touches in the Input phase, the frame clock in FrameClock, "enterFrame" to
// every object on the stage that listens in PerFrame, drawing in Render at rank 0 (the
// classic layer draws above at ranks >= 100). While stopped, none of that runs except the
// drawing, which shows the last frame drawn; hiding the surface draws nothing at all.
//
// The frame is drawn into a texture of the output's size and only drawn again when
// something changed. On the software renderer that texture's pixels are drawn on directly
// (a SoftwareCanvas); elsewhere it is a render target that SDL draws into. A frame that the host
// does not draw (core::Redraw: nothing on either layer changed) leaves it alone; a drawn frame
// copies it to the output.
//
// Destroy the layer before the host: it frees its textures through the host's renderer.
class DisplayLayer {
  public:
    using RootFactory = std::function<std::shared_ptr<DisplayObject>()>;

    static DisplayLayer* current();

    // Creates the stage; on the next frame constructs the root with `rootFactory`, adds it
    // to the stage and emits rootCreated. Without a viewport the stage covers the output.
    // The layer starts stopped: call start() to run it.
    explicit DisplayLayer(RootFactory rootFactory = {},
                          std::optional<core::Viewport> viewport = std::nullopt);
    ~DisplayLayer();
    DisplayLayer(const DisplayLayer&) = delete;
    DisplayLayer& operator=(const DisplayLayer&) = delete;

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    const std::shared_ptr<DisplayObject>& root() const { return root_; }
    Juggler& juggler() { return juggler_; }

    core::Signal<DisplayObject&> rootCreated;
    // The GPU context was created anew; every texture has been uploaded again from its pixels.
    core::Signal<> contextCreated;

    void start();
    void stop();
    bool isStarted() const { return started_; }

    void setSurfaceVisible(bool visible);
    bool surfaceVisible() const { return surfaceVisible_; }

    const core::Viewport& viewport() const { return viewport_; }
    void setViewport(const core::Viewport& viewport);

    // The object a stage point hits (null while stopped or outside the stage).
    DisplayObject* hitTest(double stageX, double stageY);

    // Whether the picture differs from the one last drawn (the layer's redraw probe).
    bool pictureChanged() const;

    // Draw calls of the last frame drawn (for the benchmark and tests).
    int lastDrawCalls() const { return lastDrawCalls_; }
    // Draws the tree into the current render target now, without caching (the benchmark).
    void drawTree(SDL_Renderer* renderer);
    // Draws the tree into a canvas now, without caching, as the software renderer's frame is
    // drawn (the benchmark). Needs a renderer to have been seen (a frame rendered).
    void drawTree(SoftwareCanvas& canvas);

  private:
    void createRoot();
    void advanceFrameClock();
    void sendEnterFrame();
    static void collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object,
                                           std::vector<std::shared_ptr<DisplayObject>>& out);
    void render();
    void createFrame(SDL_Renderer* renderer, int width, int height);
    void redrawFrame(SDL_Renderer* renderer);
    void onPointer(core::PointerEvent& event);
    void dispatchTouches();
    bool ensurePainter(SDL_Renderer* renderer);
    static int eventWatch(void* self, SDL_Event* event);

    std::shared_ptr<Stage> stage_;
    std::shared_ptr<DisplayObject> root_;
    RootFactory rootFactory_;
    Juggler juggler_;
    core::Viewport viewport_;
    bool started_ = false;
    bool surfaceVisible_ = true;
    bool resetPending_ = false;
    std::unique_ptr<Painter> painter_;
    SDL_Renderer* painterRenderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SoftwareCanvas canvas_;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool frameValid_ = false;
    std::uint64_t drawnChange_ = 0;
    int lastDrawCalls_ = 0;
    int sweepCountdown_ = 0;
    std::map<int, Touch> touches_;
    std::vector<std::shared_ptr<DisplayObject>> enterFrameListeners_;
    std::vector<int> work_;
    int pointerSlot_ = 0;
    int resizeSlot_ = 0;
    int redrawProbe_ = 0;
};

}  // namespace gpu
