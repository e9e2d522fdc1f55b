/*
 * Draws two trees of display objects, one over the other, into one canvas of pixels and shows it
 * as an SDL texture. In a frame the redraw probe runs pictureChanged, which looks both trees over
 * for changes; composite then redraws the whole canvas or just the damaged rectangles, uploads
 * them and copies the texture to the renderer. damage_ holds what the canvas still lacks and
 * textureDamage_ what the texture lacks, so the two can be brought up to date at different times.
 * Input arrives through slots that start connects and stop takes away.
 */
#include "platform/classic/stage.h"

#include <SDL.h>
#include <cairo.h>

#include <cstdlib>
#include <functional>

#include "platform/classic/bitmap.h"
#include "platform/classic/hit_test.h"
#include "platform/classic/render.h"
#include "platform/classic/simple_button.h"
#include "platform/classic/text_field.h"
#include "platform/core/frame_loop.h"
#include "platform/core/redraw.h"
#include "platform/core/reset_registry.h"
#include "platform/host/runtime.h"
#include "platform/text/text.h"

namespace classic {
namespace {

// Visits a parent before its children, straight over the live child lists, so f must not add or
// remove objects.
void walk(const DisplayObject& o, const std::function<void(const DisplayObject&)>& f) {
    f(o);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (const auto& child : c->children()) walk(*child, f);
    }
}

// Dispatches along the target's ancestors, keeping each of them alive meanwhile.
void dispatchKept(DisplayObject& target, core::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> keep;
    for (DisplayObject* o = &target; o; o = o->parent()) {
        // An object that no shared_ptr owns yields null here and is passed over.
        auto self = o->weak_from_this().lock();
        if (self) keep.push_back(std::move(self));
    }
    target.dispatchEvent(event);
}

void sendMouse(DisplayObject& target, const std::string& type, Point global, int id) {
    MouseEvent e(type, global.x, global.y, id);
    Point local = target.globalToLocal(global);
    e.localX = local.x;
    e.localY = local.y;
    dispatchKept(target, e);
}

}  // namespace

void Stage::setFocus(const std::shared_ptr<TextField>& field) {
    auto old = focus_.lock();
    if (old == field) return;
    // Set before either event goes out, so a focusOut listener already finds the new focus in
    // place.
    focus_ = field;
    if (old) old->dispatchEventWith("focusOut", true);
    bool wantsKeyboard = field && field->editable();
    // Without SDL's video part running, focus still moves but the keyboard calls are left out.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (wantsKeyboard)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (field) field->dispatchEventWith("focusIn", true);
}

Layer& Layer::instance() {
    static Layer* layer = [] {
        auto* l = new Layer;
        // A restart in the same process starts with empty stages and nothing registered.
        core::ResetRegistry::add("classic layer", [l] { l->reset(); });
        return l;
    }();
    return *layer;
}

void Layer::reset() {
    stop();
    for (Stage* stage : {native_.get(), overlay_.get()}) {
        // Before the children go, so that the field losing focus gets its focusOut while it is
        // still on the stage.
        stage->setFocus(nullptr);
        stage->removeChildren();
    }
    pressed_.clear();
    // The texture belongs to the renderer of this run: destroyed with it when that is gone.
    if (texture_ && textureOwner_ == host::Runtime::instance().renderer())
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    textureW_ = textureH_ = 0;
    textureStale_ = true;
    canvas_.clear();
    // With no canvas size, the next composite that has something to draw finds a mismatch and
    // draws the whole picture.
    canvasW_ = canvasH_ = 0;
    signature_ = 0;
    quality_ = Quality::High;
    damage_ = FrameDamage();
    textureDamage_ = FrameDamage();
    checkPartial_ = false;
}

Layer::Layer() : native_(std::make_shared<Stage>(false)), overlay_(std::make_shared<Stage>(true)) {
    native_->setName("nativeStage");
    overlay_->setName("overlay");
}

Layer::~Layer() {
    stop();
    if (texture_) SDL_DestroyTexture(texture_);
}

void Layer::start() {
    if (started_) return;
    started_ = true;
    auto& loop = core::FrameLoop::instance();
    perFrameWork_ = loop.add(
        core::FramePhase::PerFrame, [this] { dispatchEnterFrame(); }, 100);
    frameWork_ = loop.add(
        core::FramePhase::Render,
        [this] {
            if (!core::Redraw::instance().drawing()) return;
            auto& rt = host::Runtime::instance();
            composite(rt.renderer(), rt.outputWidth(), rt.outputHeight());
        },
        100);
    redrawProbe_ = core::Redraw::instance().addProbe([this] { return pictureChanged(); });
    auto& input = core::Input::instance();
    overlaySlot_ =
        input.overlayPointer.connect([this](core::PointerEvent& e) { handlePointer(e); });
    textSlot_ = input.text.connect([this](const core::TextEvent& e) {
        for (Stage* s : {overlay_.get(), native_.get()}) {
            if (TextField* f = s->focus(); f && f->editable()) f->insertTyped(e.utf8);
        }
    });
    editSlot_ = input.editKey.connect([this](const std::string& key) {
        for (Stage* s : {overlay_.get(), native_.get()}) {
            TextField* f = s->focus();
            if (!f || !f->editable()) continue;
            if (key == core::kEditKeyBackspace) f->deleteBackward();
            if (key == core::kEditKeyEnter) {
                // Enter breaks the line in a multiline field and gives up the focus in any other.
                if (f->multiline)
                    f->insertTyped("\n");
                else
                    s->setFocus(nullptr);
            }
        }
    });
}

void Layer::stop() {
    // Makes a second call harmless, so reset and the destructor can call stop whether or not the
    // layer runs.
    if (!started_) return;
    started_ = false;
    auto& loop = core::FrameLoop::instance();
    loop.remove(perFrameWork_);
    loop.remove(frameWork_);
    core::Redraw::instance().removeProbe(redrawProbe_);
    auto& input = core::Input::instance();
    input.overlayPointer.disconnect(overlaySlot_);
    input.text.disconnect(textSlot_);
    input.editKey.disconnect(editSlot_);
}

void Layer::setQuality(Quality q) {
    quality_ = q;
    // Quality can alter any pixel, so partial redrawing is ruled out; invalidating the stages
    // makes the next check report a change.
    damage_.markAll();
    native_->invalidate();
    overlay_->invalidate();
}

void Layer::updateViewport(int width, int height) {
    core::Viewport v = core::Viewport::cover(width, height);
    Matrix m{v.scale(), 0, 0, v.scale(), v.x, v.y};
    const Matrix& old = overlay_->deviceMatrix_;
    // Comparing a, tx and ty is enough: b and c are zero and d equals a in the matrix built above.
    if (m.a != old.a || m.tx != old.tx || m.ty != old.ty) {
        overlay_->deviceMatrix_ = m;
        damage_.markAll();
        overlay_->invalidate();
    }
}

// Mixes each object's address and each bitmap's version, in drawing order, into one number, so
// that added, removed or reordered objects and changed pixels show as a different signature. Other
// changes come through the stages' dirty flags.
bool Layer::changedSinceLastFrame() {
    // Pixels of bitmaps change without telling the tree; their versions tell.
    std::uint64_t sig = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    for (Stage* s : {native_.get(), overlay_.get()}) {
        walk(*s, [&](const DisplayObject& o) {
            mix(reinterpret_cast<std::uintptr_t>(&o));
            if (auto* b = dynamic_cast<const Bitmap*>(&o); b && b->bitmapData())
                mix(b->bitmapData()->version());
        });
    }
    bool changed = native_->dirty() || overlay_->dirty() || sig != signature_;
    // Storing the signature uses the change up: a second call before drawing may answer false for
    // it. Callers therefore have to keep a true answer until the canvas is drawn, as
    // pictureChanged does in changePending_.
    signature_ = sig;
    damage_.survey({native_.get(), overlay_.get()},
                   {native_->deviceMatrix(), overlay_->deviceMatrix()});
    // A change that shows nowhere the survey can place it: the whole picture, to be safe.
    if (changed && !damage_.any()) damage_.markAll();
    return changed;
}

void Layer::drawRoots(std::uint32_t* pixels, int width, int height,
                      const std::vector<IntRect>* clip) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(s);
    if (clip) {
        for (const IntRect& r : *clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
    // The native stage goes first so that the overlay lies on top. Each device matrix already
    // stands for the stage's own transform, hence false.
    renderObject(cr, *native_, native_->deviceMatrix(), {}, quality_, false);
    renderObject(cr, *overlay_, overlay_->deviceMatrix(), {}, quality_, false);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void Layer::rasterise(int width, int height) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (canvas_.size() == size)
        std::fill(canvas_.begin(), canvas_.end(), 0u);
    else
        canvas_.assign(size, 0);
    if (width != canvasW_ || height != canvasH_ || damage_.all()) {
        damage_.resize(width, height);
        textureDamage_.resize(width, height);
    }
    canvasW_ = width;
    canvasH_ = height;
    drawRoots(canvas_.data(), width, height, nullptr);
    // A bitmap that was not asked for since the previous trim loses its cached surface here.
    trimSurfaceCache();
    native_->dirty_ = overlay_->dirty_ = false;
    damage_.clear();
    textureStale_ = true;
    ++rasterised_;
}

void Layer::rasterisePart(const std::vector<IntRect>& rects) {
    for (const IntRect& r : rects) {
        // Drawing blends over what is there, so all the rectangles are emptied before anything is
        // drawn. They must lie inside the canvas, as the row arithmetic does not cut them.
        for (int y = r.y; y < r.y + r.height; ++y)
            std::fill_n(canvas_.data() + static_cast<std::size_t>(y) * canvasW_ + r.x, r.width, 0u);
        partialPixels_ +=
            static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
    }
    drawRoots(canvas_.data(), canvasW_, canvasH_, &rects);
    // Checks partial drawing against a full one and counts a mismatch when the worst channel
    // difference exceeds the tolerance. 0xFF102030 against 0xFF102033 differs by 3, which counts
    // only under a tolerance below 3. The full drawing is then kept as the canvas.
    if (checkPartial_) {
        std::vector<std::uint32_t> whole(canvas_.size(), 0);
        drawRoots(whole.data(), canvasW_, canvasH_, nullptr);
        int worst = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] == canvas_[i]) continue;
            for (int shift = 0; shift < 32; shift += 8) {
                int a = int(whole[i] >> shift & 0xFF), b = int(canvas_[i] >> shift & 0xFF);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        if (worst > checkTolerance_) ++mismatches_;
        canvas_.swap(whole);
    }
    trimSurfaceCache();
    native_->dirty_ = overlay_->dirty_ = false;
    textureDamage_.add(rects);
    ++rasterised_;
    ++partial_;
}

core::Image Layer::renderImage(int width, int height) {
    updateViewport(width, height);
    // The answer is not needed, as everything is drawn anyway; the call brings the signature and
    // the damage survey in step with the tree.
    changedSinceLastFrame();
    rasterise(width, height);
    return text::imageFromArgb32(reinterpret_cast<const std::uint8_t*>(canvas_.data()), width,
                                 height, width * 4);
}

bool Layer::pictureChanged() {
    auto& rt = host::Runtime::instance();
    updateViewport(rt.outputWidth(), rt.outputHeight());
    // Set but not cleared here, so a change found by one probe is not lost if another runs before
    // composite.
    if (changedSinceLastFrame()) changePending_ = true;
    probed_ = true;
    if (changePending_) return true;
    // A new output size calls for drawing even when the tree is unchanged: a canvas 800 wide does
    // not fit an output of 1024.
    return !empty() && (rt.outputWidth() != canvasW_ || rt.outputHeight() != canvasH_);
}

void Layer::composite(SDL_Renderer* renderer, int width, int height) {
    if (width <= 0 || height <= 0) return;
    updateViewport(width, height);
    // The frame's redraw probe has just walked the tree: no second walk for the same frame.
    bool changed = changePending_ || (!probed_ && changedSinceLastFrame());
    changePending_ = false;
    probed_ = false;
    if (empty()) {
        // Nothing to draw; what made it dirty has gone with it.
        native_->dirty_ = overlay_->dirty_ = false;
        return;
    }
    // A new size or full damage redraws everything, other changes only their rectangles. With no
    // change the canvas stands and is merely copied to the renderer again.
    if (width != canvasW_ || height != canvasH_ || (changed && damage_.all())) {
        rasterise(width, height);
    } else if (changed) {
        rasterisePart(damage_.take());
    }
    // The canvas is up to date by now; what the texture lacks stays noted until there is a
    // renderer.
    if (!renderer) return;
    if (texture_ && (textureOwner_ != renderer || textureW_ != width || textureH_ != height)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        textureOwner_ = renderer;
        textureW_ = width;
        textureH_ = height;
        // A new texture has no usable content, so noted rectangles would not be enough.
        textureStale_ = true;
    }
    uploadTexture(width, height);
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
}

void Layer::uploadTexture(int width, int height) {
    std::vector<IntRect> rects;
    if (textureStale_)
        rects.push_back({0, 0, width, height});
    else
        rects = textureDamage_.rects();
    for (const IntRect& r : rects) {
        SDL_Rect area{r.x, r.y, r.width, r.height};
        void* pixels = nullptr;
        int pitch = 0;
        // Returning here leaves the stale flag and the damage in place, so the next call uploads
        // the same areas again.
        if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) return;
        // SDL blends straight alpha: undo cairo's premultiplication.
        for (int y = 0; y < r.height; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                         static_cast<std::size_t>(y) * pitch);
            const std::uint32_t* in =
                canvas_.data() + static_cast<std::size_t>(r.y + y) * width + r.x;
            for (int x = 0; x < r.width; ++x) {
                std::uint32_t p = in[x], a = p >> 24;
                // Full alpha needs no change, and zero alpha must not reach the division below.
                if (a == 255 || a == 0) {
                    out[x] = p;
                    continue;
                }
                // Divides by alpha, rounding to nearest: a channel of 64 at alpha 128 gives (16320
                // + 64) / 128 = 128. The limit of 255 keeps a channel from spilling into its
                // neighbour.
                auto un = [&](int sh) {
                    return std::min<std::uint32_t>(255, ((p >> sh & 0xFF) * 255 + a / 2) / a);
                };
                out[x] = (a << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
            }
        }
        SDL_UnlockTexture(texture_);
    }
    textureStale_ = false;
    textureDamage_.clear();
}

void Layer::dispatchEnterFrame() {
    // Listeners are gathered first because they may change the tree while it is walked. An object
    // removed by an earlier listener is kept alive and still gets its event this time; one added
    // meanwhile waits for the next frame.
    std::vector<std::shared_ptr<DisplayObject>> all;
    for (Stage* s : {native_.get(), overlay_.get()}) {
        walk(*s, [&](const DisplayObject& o) {
            if (o.hasEventListener("enterFrame")) {
                if (auto p = const_cast<DisplayObject&>(o).weak_from_this().lock())
                    all.push_back(std::move(p));
            }
        });
    }
    for (auto& o : all) o->dispatchEventWith("enterFrame");
}

void Layer::handlePointer(core::PointerEvent& event) {
    Point device{event.x, event.y};
    Point onOverlay = overlay_->deviceMatrix().inverted().apply(device);
    for (Stage* s : {native_.get(), overlay_.get()}) {
        Point g = s == overlay_.get() ? onOverlay : device;
        s->mouseX_ = g.x;
        s->mouseY_ = g.y;
        if (event.phase == core::TouchPhase::Began) s->down_ = true;
        if (event.phase == core::TouchPhase::Ended) s->down_ = false;
    }
    bool claimed = false;
    // The overlay lies above the native stage: it is asked first.
    DisplayObject* target = mouseTarget(*overlay_, onOverlay);
    Stage* on = overlay_.get();
    Point global = onOverlay;
    if (!target) {
        target = mouseTarget(*native_, device);
        on = native_.get();
        global = device;
    }
    // A listener of the first event may take the target off the stage and drop it: it is
    // kept alive until every event of this touch has been sent.
    const std::shared_ptr<DisplayObject> keepTarget =
        target ? target->weak_from_this().lock() : nullptr;
    auto pressed = pressed_.find(event.id);
    // A touch that began on an object stays claimed to its end, even when it has moved off every
    // target.
    if (target || pressed != pressed_.end()) claimed = true;
    Stage* other = on == overlay_.get() ? native_.get() : overlay_.get();
    Point otherGlobal = other == overlay_.get() ? onOverlay : device;
    Stage* receiver = target ? on : nullptr;
    // The target is served first, then each stage that is not the target's own. With no target
    // both stages are told, each in its own coordinates, so a listener on a stage hears of touches
    // that hit nothing.
    auto send = [&](const std::string& type) {
        if (target) sendMouse(*target, type, global, event.id);
        for (Stage* s : {native_.get(), overlay_.get()}) {
            if (s != receiver) sendMouse(*s, type, s == other ? otherGlobal : global, event.id);
        }
    };
    switch (event.phase) {
        case core::TouchPhase::Began: {
            // A press on the bare stage is not remembered, so it leads to no click.
            if (target && target != on) {
                pressed_[event.id] = target->weak_from_this();
                if (auto* b = dynamic_cast<SimpleButton*>(target)) b->setPressed(true);
            }
            auto field =
                target ? std::dynamic_pointer_cast<TextField>(target->shared_from_this()) : nullptr;
            // Focus moves before mouseDown is sent, so listeners already see the new state. A
            // press on anything but an editable field clears it on both stages.
            if (field && field->editable())
                on->setFocus(field);
            else {
                overlay_->setFocus(nullptr);
                native_->setFocus(nullptr);
            }
            send("mouseDown");
            send("touchBegin");
            break;
        }
        case core::TouchPhase::Moved:
        case core::TouchPhase::Stationary:
            send("mouseMove");
            send("touchMove");
            break;
        case core::TouchPhase::Ended: {
            send("mouseUp");
            send("touchEnd");
            if (pressed != pressed_.end()) {
                // Null when the pressed object was destroyed during the touch; the casts below
                // then give null too and no click is sent.
                auto down = pressed->second.lock();
                pressed_.erase(pressed);
                if (auto* b = dynamic_cast<SimpleButton*>(down.get())) b->setPressed(false);
                // A click needs the release to land on the pressed object or inside it. Pressing a
                // container and releasing over its child clicks the container; pressing the child
                // and releasing over the bare container clicks nothing.
                auto* container = dynamic_cast<DisplayObjectContainer*>(down.get());
                if (down && target &&
                    (down.get() == target || (container && container->contains(target)))) {
                    sendMouse(*down, "click", global, event.id);
                }
            }
            break;
        }
    }
    // Only ever sets the flag, so a claim made elsewhere is not withdrawn.
    if (claimed) event.claimed = true;
}

}  // namespace classic
