#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/image.h"
#include "platform/gpu/geometry.h"
#include "platform/gpu/opacity_runs.h"

namespace gpu {

// The pixels behind one or more textures. The renderer uploads them lazily and uploads
// them again whenever the GPU context is created anew, so the pixels stay here.
class TextureSource {
  public:
    explicit TextureSource(core::Image pixels);

    const core::Image& pixels() const { return pixels_; }
    // Replaces the pixels; every texture showing them shows the new ones from the next frame.
    void update(core::Image pixels);

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }

    // The pixels' opacity runs, for the software canvas. They are worked out when the same
    // pixels are drawn in a second frame (`frame` numbers the frames), so that pixels replaced
    // every frame never pay for them; null until then.
    const OpacityRuns* opacityRuns(std::uint64_t frame) const;

  private:
    core::Image pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable std::shared_ptr<const OpacityRuns> runs_;
    mutable std::uint64_t firstDrawnFrame_ = 0;
};

// A rectangle of a source's pixels, optionally placed inside a larger logical frame
// (atlas entries trimmed of their transparent border). Textures are shared: an image, an
// atlas and an asset set may all hold the same one, and it lives while anyone does.
class Texture {
  public:
    static std::shared_ptr<Texture> fromImage(core::Image pixels);
    static std::shared_ptr<Texture> fromSource(std::shared_ptr<TextureSource> source);
    // A part of `parent`: `region` in the parent's pixels; `frame` places the region in a
    // larger logical picture (frame.x, frame.y are usually <= 0, as in atlas files).
    static std::shared_ptr<Texture> sub(const std::shared_ptr<Texture>& parent, Rect region,
                                        std::optional<Rect> frame = std::nullopt);

    // Logical size: the frame's when there is one, else the region's.
    double width() const { return frame_ ? frame_->width : region_.width; }
    double height() const { return frame_ ? frame_->height : region_.height; }
    // Where the pixels lie in the source.
    const Rect& region() const { return region_; }
    const std::optional<Rect>& frame() const { return frame_; }
    // Where the region's pixels are drawn inside the logical picture.
    Rect drawnRect() const;
    const std::shared_ptr<TextureSource>& source() const { return source_; }

    // The logical picture as straight RGBA pixels (transparent where trimmed).
    core::Image copyPixels() const;

    std::string name;

  private:
    std::shared_ptr<TextureSource> source_;
    Rect region_;
    std::optional<Rect> frame_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace gpu
