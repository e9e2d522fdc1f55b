#pragma once
#include <map>
#include <memory>

#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/classic/frame_damage.h"
#include "platform/core/image.h"
#include "platform/core/input.h"
#include "platform/core/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace classic {

class TextField;

// A root of the classic display list. Its own units are its global units: device pixels
// for the native stage, stage units for the overlay (which the layer maps onto the output
// with core::Viewport::cover).
class Stage : public DisplayObjectContainer {
  public:
    explicit Stage(bool overlay) : overlay_(overlay) { onStage_ = true; }

    bool overlay() const { return overlay_; }
    // The pointer in this stage's units, for polling.
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool isDown() const { return down_; }

    // Stage units to device pixels.
    Matrix deviceMatrix() const { return deviceMatrix_; }

    void invalidate() { dirty_ = true; }
    bool dirty() const { return dirty_; }

    // The text field that takes typed text, or null.
    TextField* focus() const { return focus_.lock().get(); }
    void setFocus(const std::shared_ptr<TextField>& field);

  private:
    friend class Layer;
    bool overlay_;
    double mouseX_ = 0, mouseY_ = 0;
    bool down_ = false;
    bool dirty_ = true;
    Matrix deviceMatrix_;
    std::weak_ptr<TextField> focus_;
};

// The classic layer above the GPU layer: two roots, drawn over the output in every frame
// the host draws (rasterised again only when something changed; a frame in which neither
// layer changed is not drawn at all, see core::Redraw), fed the pointer before the GPU layer.
class Layer {
  public:
    static Layer& instance();

    Stage& nativeStage() { return *native_; }
    Stage& overlay() { return *overlay_; }
    std::shared_ptr<Stage> nativeStagePtr() { return native_; }
    std::shared_ptr<Stage> overlayPtr() { return overlay_; }

    // Registers the frame work (enterFrame, drawing) and the input handlers. Idempotent.
    void start();
    void stop();
    // Back to the state of a new process: stopped, both stages empty (the process reset).
    void reset();

    // The anti-aliasing level of everything the layer draws.
    Quality quality() const { return quality_; }
    void setQuality(Quality q);

    // Draws both roots over a transparent picture of the output size (tests, screenshots).
    core::Image renderImage(int width, int height);
    // Composites onto the host's renderer (the Render phase work).
    void composite(SDL_Renderer* renderer, int width, int height);
    // Delivers a pointer event in device pixels; claims it when it hits a classic object.
    void handlePointer(core::PointerEvent& event);
    void dispatchEnterFrame();
    bool empty() const { return native_->numChildren() == 0 && overlay_->numChildren() == 0; }
    // Frames actually rasterised (not skipped as unchanged).
    int rasterisedFrames() const { return rasterised_; }
    // Frames of those rasterised only where they changed, and the pixels so drawn.
    int partialFrames() const { return partial_; }
    std::uint64_t partialPixels() const { return partialPixels_; }
    // A check for tests: every frame drawn only where it changed is drawn again whole and
    // compared; mismatches counts the frames in which a channel of a pixel differed by more
    // than the tolerance. (Anti-aliased edges of shapes drawn at fractional places may be
    // covered slightly differently through the clip of a part than in a whole frame.)
    void setCheckPartialFrames(bool check, int tolerance = 0) {
        checkPartial_ = check;
        checkTolerance_ = tolerance;
    }
    int partialFrameMismatches() const { return mismatches_; }

    ~Layer();

  private:
    Layer();
    void updateViewport(int width, int height);
    // Whether the picture differs from the one last composited (the layer's redraw probe).
    bool pictureChanged();
    bool changedSinceLastFrame();
    void rasterise(int width, int height);
    void rasterisePart(const std::vector<IntRect>& rects);
    void drawRoots(std::uint32_t* pixels, int width, int height, const std::vector<IntRect>* clip);
    void uploadTexture(int width, int height);
    void pointerOn(Stage& stage, core::PointerEvent& event, Point global, bool& claimed);

    std::shared_ptr<Stage> native_;
    std::shared_ptr<Stage> overlay_;
    Quality quality_ = Quality::High;
    int frameWork_ = 0, perFrameWork_ = 0, overlaySlot_ = 0, textSlot_ = 0, editSlot_ = 0;
    bool started_ = false;
    int redrawProbe_ = 0;
    bool changePending_ = false;
    bool probed_ = false;
    std::vector<std::uint32_t> canvas_;
    int canvasW_ = 0, canvasH_ = 0;
    std::uint64_t signature_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureOwner_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool textureStale_ = true;
    int rasterised_ = 0;
    int partial_ = 0;
    std::uint64_t partialPixels_ = 0;
    bool checkPartial_ = false;
    int checkTolerance_ = 0;
    int mismatches_ = 0;
    // What changed on the output since the picture was last drawn, and since the texture
    // last received it.
    FrameDamage damage_;
    FrameDamage textureDamage_;
    // Touches that started on a classic object, with the object under the press.
    std::map<int, std::weak_ptr<DisplayObject>> pressed_;
};

}  // namespace classic
