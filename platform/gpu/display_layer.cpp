/*
 * Runs the display tree inside the host's frame loop and draws it by way of a cached texture. The
 * constructor hooks the layer into the loop's phases, pointer input, output resizing and the
 * redraw probe, and the destructor unhooks it. Pointer events become entries in touches_, which
 * are sent to the objects that were pressed. Drawing compares the global change count with the one
 * stored at the last redraw, renews the frame texture if they differ, then copies it out. The
 * painter and the frame texture belong to one renderer, so ensurePainter has to come before their
 * use.
 */
#include "platform/gpu/display_layer.h"

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/redraw.h"
#include "platform/gpu/change_tracker.h"
#include "platform/gpu/painter.h"
#include "platform/host/runtime.h"

namespace gpu {
namespace {
// The layer constructed last; destroying an older one leaves this alone.
DisplayLayer* gCurrent = nullptr;
}

DisplayLayer* DisplayLayer::current() {
    return gCurrent;
}

DisplayLayer::DisplayLayer(RootFactory rootFactory, std::optional<core::Viewport> viewport)
    : stage_(std::make_shared<Stage>()), rootFactory_(std::move(rootFactory)) {
    gCurrent = this;
    host::Runtime& rt = host::Runtime::instance();
    viewport_ = viewport ? *viewport : core::Viewport::cover(rt.outputWidth(), rt.outputHeight());
    auto& loop = core::FrameLoop::instance();
    // The low rank puts this ahead of the clock's step in the same phase, so a new root is there
    // when the juggler advances.
    work_.push_back(loop.add(
        core::FramePhase::FrameClock, [this] { createRoot(); }, -100));
    work_.push_back(loop.add(
        core::FramePhase::FrameClock, [this] { advanceFrameClock(); }, 0));
    work_.push_back(loop.add(
        core::FramePhase::PerFrame, [this] { sendEnterFrame(); }, 0));
    work_.push_back(loop.add(
        core::FramePhase::Render, [this] { render(); }, 0));
    pointerSlot_ =
        core::Input::instance().pointer.connect([this](core::PointerEvent& e) { onPointer(e); });
    resizeSlot_ = rt.outputResized.connect(
        [this](int w, int h) { setViewport(core::Viewport::cover(w, h)); });
    redrawProbe_ = core::Redraw::instance().addProbe([this] { return pictureChanged(); });
    // SDL may call a watch from the thread that adds the event, so eventWatch only sets a flag and
    // leaves the work to render().
    SDL_AddEventWatch(&DisplayLayer::eventWatch, this);
}

DisplayLayer::~DisplayLayer() {
    // The watch, probe, loop work and slots all hold a bare pointer to this layer, so they go
    // before the members they use.
    SDL_DelEventWatch(&DisplayLayer::eventWatch, this);
    core::Redraw::instance().removeProbe(redrawProbe_);
    auto& loop = core::FrameLoop::instance();
    for (int id : work_) loop.remove(id);
    core::Input::instance().pointer.disconnect(pointerSlot_);
    host::Runtime::instance().outputResized.disconnect(resizeSlot_);
    juggler_.purge();
    touches_.clear();
    root_.reset();
    stage_->dispose();
    stage_.reset();
    // SDL destroys a renderer's textures along with it, so the frame is freed only while its own
    // renderer is still the current one.
    if (frame_ && painterRenderer_ == host::Runtime::instance().renderer())
        SDL_DestroyTexture(frame_);
    if (painter_ && painterRenderer_ != host::Runtime::instance().renderer())
        painter_->dropTextures(false);
    painter_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

int DisplayLayer::eventWatch(void* self, SDL_Event* event) {
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET) {
        static_cast<DisplayLayer*>(self)->resetPending_ = true;
    }
    // SDL ignores what an event watch returns.
    return 0;
}

void DisplayLayer::createRoot() {
    if (!rootFactory_) return;
    // Taken out and cleared before the call, so the factory runs once, even when it yields no
    // root.
    auto factory = std::move(rootFactory_);
    rootFactory_ = nullptr;
    root_ = factory();
    if (!root_) {
        core::Log::error("the display layer's root could not be created");
        return;
    }
    stage_->addChild(root_);
    rootCreated.emit(*root_);
}

void DisplayLayer::start() {
    // Nothing in the tree need have changed while stopped, so this makes the next frame count as
    // new.
    if (!started_) markChanged();
    started_ = true;
}

void DisplayLayer::stop() {
    started_ = false;
    // A touch in progress is abandoned: its end will never be seen while stopped.
    touches_.clear();
}

void DisplayLayer::setSurfaceVisible(bool visible) {
    // pictureChanged() does not look at visibility, so the host has to be asked for a frame here.
    if (visible != surfaceVisible_) core::Redraw::instance().request();
    surfaceVisible_ = visible;
}

bool DisplayLayer::pictureChanged() const {
    // A lost or absent frame texture needs a rendered frame even while the layer is stopped.
    if (resetPending_ || !frame_) return true;
    host::Runtime& rt = host::Runtime::instance();
    if (rt.outputWidth() != frameWidth_ || rt.outputHeight() != frameHeight_) return true;
    // Must stay the same condition as `redraw` in render(), or the host would skip frames that
    // need drawing or wake for ones that do not.
    return started_ && (!frameValid_ || drawnChange_ != changeCount());
}

void DisplayLayer::setViewport(const core::Viewport& viewport) {
    viewport_ = viewport;
    // A new viewport does not raise the change count, so the cached frame is marked stale by hand.
    frameValid_ = false;
}

DisplayObject* DisplayLayer::hitTest(double stageX, double stageY) {
    if (!started_ || !stage_) return nullptr;
    Point local = stage_->transformationMatrix().inverted().apply(stageX, stageY);
    return stage_->hitTest(local);
}

void DisplayLayer::advanceFrameClock() {
    // The step is fixed per frame and does not depend on the real time passed.
    if (started_) juggler_.advanceTime(core::VirtualClock::kFrameSeconds);
}

void DisplayLayer::sendEnterFrame() {
    if (!started_) return;
    // The list's storage is kept from frame to frame.
    std::vector<std::shared_ptr<DisplayObject>> listeners = std::move(enterFrameListeners_);
    listeners.clear();
    // The listeners are gathered before the first dispatch: handlers may then change the tree
    // freely, and the shared pointers keep removed objects alive until the loop ends.
    collectEnterFrameListeners(stage_, listeners);
    for (auto& o : listeners) {
        // An object taken off the stage by an earlier listener this frame gets nothing.
        if (o->stage() == nullptr && o != stage_) continue;
        EnterFrameEvent e(core::VirtualClock::kFrameSeconds);
        o->dispatchEvent(e);
    }
    listeners.clear();
    enterFrameListeners_ = std::move(listeners);
}

void DisplayLayer::collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object,
                                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    // A parent is listed before its children, and so gets the event first.
    if (object->hasEventListener(events::kEnterFrame)) out.push_back(object);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object.get())) {
        for (const auto& child : c->children()) collectEnterFrameListeners(child, out);
    }
}

void DisplayLayer::onPointer(core::PointerEvent& event) {
    if (event.claimed || !started_) return;
    Point p{viewport_.toStageX(event.x), viewport_.toStageY(event.y)};
    double now = core::VirtualClock::instance().seconds();
    // Only the finger of this event gets a new phase. With fingers 1 and 2 down and 1 moving,
    // handlers see 1 as Moved and 2 as Stationary.
    for (auto& [id, t] : touches_) t.phase = TouchPhase::Stationary;
    auto it = touches_.find(event.id);
    if (event.phase == TouchPhase::Began) {
        DisplayObject* hit = hitTest(p.x, p.y);
        // A press that hits nothing is not tracked, so the moves and the end that follow it are
        // dropped below.
        if (hit == nullptr) {
            touches_.erase(event.id);
            return;
        }
        Touch t;
        t.id = event.id;
        t.phase = TouchPhase::Began;
        t.globalX = t.previousGlobalX = p.x;
        t.globalY = t.previousGlobalY = p.y;
        t.timestamp = now;
        // The target stays the object first pressed, wherever the finger goes later; Button relies
        // on this to notice a finger leaving and coming back. The weak pointer does not keep a
        // removed object alive.
        t.target = hit->weak_from_this();
        touches_[event.id] = t;
    } else {
        if (it == touches_.end()) return;
        Touch& t = it->second;
        t.previousGlobalX = t.globalX;
        t.previousGlobalY = t.globalY;
        t.globalX = p.x;
        t.globalY = p.y;
        t.timestamp = now;
        t.phase = event.phase;
    }
    dispatchTouches();
    // Ended touches leave only after the dispatch, so that handlers still see them.
    std::erase_if(touches_, [](const auto& kv) { return kv.second.phase == TouchPhase::Ended; });
}

void DisplayLayer::dispatchTouches() {
    // Handlers work on a copy, since one that calls stop() empties touches_ in the middle of the
    // dispatch.
    std::vector<Touch> all;
    for (auto& [id, t] : touches_) all.push_back(t);
    std::vector<std::shared_ptr<DisplayObject>> targets;
    for (const Touch& t : all) {
        auto target = t.target.lock();
        if (!target || target->isDisposed()) continue;
        // Two fingers on one object give it a single event that carries both touches.
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    for (auto& target : targets) {
        TouchEvent e(all);
        target->dispatchEvent(e);
    }
}

bool DisplayLayer::ensurePainter(SDL_Renderer* renderer) {
    if (renderer == nullptr) return false;
    if (renderer != painterRenderer_) {
        // A different output: whatever was uploaded belonged to the old one.
        if (painter_) painter_->dropTextures(false);
        painter_ = std::make_unique<Painter>(renderer);
        painterRenderer_ = renderer;
        frame_ = nullptr;
        frameValid_ = false;
    }
    return true;
}

void DisplayLayer::drawTree(SDL_Renderer* renderer) {
    if (!ensurePainter(renderer) || !stage_) return;
    painter_->resetDrawCalls();
    RenderState base;
    double s = viewport_.scale();
    // Maps stage units to output pixels: with scale 2 and an offset of 10, stage x 30 lands at 70.
    base.matrix = Matrix{s, 0, 0, s, viewport_.x, viewport_.y};
    if (stage_->visible()) stage_->render(*painter_, childState(base, *stage_));
    // Must come before the count is read and before the caller switches the target back or unlocks
    // the pixels.
    painter_->flush();
    lastDrawCalls_ = painter_->drawCalls();
}

void DisplayLayer::drawTree(SoftwareCanvas& canvas) {
    if (!painter_) return;
    painter_->drawInto(&canvas);
    // Passing the painter's own renderer keeps ensurePainter from replacing the painter just
    // pointed at the canvas.
    drawTree(painterRenderer_);
    painter_->drawInto(nullptr);
}

void DisplayLayer::createFrame(SDL_Renderer* renderer, int width, int height) {
    if (frame_) SDL_DestroyTexture(frame_);
    const bool software = painter_->software();
    // Streaming textures can be locked for direct pixel writes; SDL's renderer can draw only into
    // target textures.
    frame_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                               software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET,
                               width, height);
    frameWidth_ = width;
    frameHeight_ = height;
    frameValid_ = false;
    if (!frame_) {
        core::Log::error(std::string("could not create the frame texture: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    // A fresh frame starts black, also when nothing may be drawn into it yet.
    if (software) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) == 0) {
            // SDL gives the pitch in bytes and a pixel takes four, so a pitch of 400 is a row of
            // 100 pixels. Rows may be longer than the width.
            canvas_.attach(static_cast<std::uint32_t*>(pixels), pitch / 4, width, height);
            canvas_.clear(0xFF000000u);
            canvas_.detach();
            SDL_UnlockTexture(frame_);
        }
        return;
    }
    // The target is put back afterwards, as later drawing in this frame expects the one it had.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, frame_);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
}

void DisplayLayer::redrawFrame(SDL_Renderer* renderer) {
    if (painter_->software()) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) return;
        canvas_.attach(static_cast<std::uint32_t*>(pixels), pitch / 4, frameWidth_, frameHeight_);
        canvas_.clearBeneathDrawing(0xFF000000u);
        painter_->drawInto(&canvas_);
        drawTree(renderer);
        painter_->drawInto(nullptr);
        // The pixel pointer is valid only until the unlock, so the canvas gives it up first.
        canvas_.detach();
        SDL_UnlockTexture(frame_);
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, frame_);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    drawTree(renderer);
    SDL_SetRenderTarget(renderer, previous);
}

void DisplayLayer::render() {
    if (!core::Redraw::instance().drawing()) return;
    SDL_Renderer* renderer = host::Runtime::instance().renderer();
    if (!ensurePainter(renderer)) return;
    if (resetPending_) {
        resetPending_ = false;
        painter_->dropTextures(true);
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        frameValid_ = false;
        contextCreated.emit();
    }
    // The countdown starts at zero, so the first rendered frame sweeps, then the 61st, the 121st
    // and so on. Frames the host skips do not count.
    if (--sweepCountdown_ <= 0) {
        painter_->sweep();
        sweepCountdown_ = 60;
    }
    int w = host::Runtime::instance().outputWidth(), h = host::Runtime::instance().outputHeight();
    if (!frame_ || w != frameWidth_ || h != frameHeight_) createFrame(renderer, w, h);
    if (!frame_) return;
    // While stopped the old frame is shown again, or black if the texture has just been made.
    bool redraw = started_ && (!frameValid_ || drawnChange_ != changeCount());
    if (redraw) {
        redrawFrame(renderer);
        // Read after drawing, so changes reported during the drawing itself do not force another
        // redraw.
        drawnChange_ = changeCount();
        frameValid_ = true;
    }
    // A hidden surface skips just the copy; its texture is kept up to date.
    if (surfaceVisible_) SDL_RenderCopy(renderer, frame_, nullptr, nullptr);
}

}  // namespace gpu
