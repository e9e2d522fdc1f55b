#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gpu/quad_vertex.h"
#include "platform/gpu/render_state.h"
#include "platform/gpu/texture.h"

namespace gpu {

class SoftwareCanvas;

// Draws quads through SDL's renderer, batched: one SDL_RenderGeometry call per run of
// quads that share a texture and a blend mode. Uploads texture sources on first use and
// keeps them until the source is gone or the GPU context is created anew.
//
// On the software renderer the display layer hands the painter a canvas on the frame's own
// pixels (drawInto): quads are then drawn there on the CPU and SDL draws nothing.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const { return software_; }

    // Draws into `canvas` from now on, instead of through SDL; null goes back to SDL.
    void drawInto(SoftwareCanvas* canvas);

    // Four corners in the order top-left, top-right, bottom-left, bottom-right.
    // A null source draws a solid quad in the vertex colours.
    void drawQuad(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                  BlendMode blend);
    void flush();

    // Forgets every uploaded texture (after the context was lost: they are gone).
    void dropTextures(bool destroy);
    // Frees the uploads of sources nobody holds any more.
    void sweep();

    // SDL draw calls since the reset; on a canvas, the runs of quads that would each have
    // been one.
    int drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }

  private:
    // The software renderer fills triangles about ten times slower than it copies a
    // rectangle, so a large, upright, evenly coloured picture is copied there instead.
    bool copyUpright(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                     BlendMode blend);
    void drawQuadUnsplit(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                         BlendMode blend);

    struct Upload {
        std::weak_ptr<TextureSource> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    SDL_Texture* textureFor(const std::shared_ptr<TextureSource>& source);

    SDL_Renderer* renderer_;
    bool software_ = false;
    SoftwareCanvas* canvas_ = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const TextureSource* batchSource_ = nullptr;
    SDL_Texture* batchTexture_ = nullptr;
    float batchInvW_ = 1, batchInvH_ = 1;
    BlendMode batchBlend_ = BlendMode::Normal;
    int drawCalls_ = 0;
};

SDL_BlendMode toSdlBlend(BlendMode mode);

}  // namespace gpu
