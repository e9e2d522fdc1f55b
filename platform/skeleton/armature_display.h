#pragma once
#include <memory>
#include <vector>

#include "platform/gpu/display_object.h"
#include "platform/gpu/texture.h"

namespace skeleton {

// The display object of an armature: it draws the parts of the armature's current pose,
// back to front, as textured quads through the display layer's batcher (parts of one atlas
// go into one draw call, also across armatures). Its bounds are those of the parts shown in
// the pose, in any space; a touch hits it where a shown part lies. Scale it, mirror it
// (negative scale) or move it like any display object.
class ArmatureDisplay : public gpu::DisplayObject {
  public:
    struct Part {
        std::shared_ptr<gpu::Texture> texture;
        gpu::Matrix matrix;  // the part's pixels to this object's space
        gpu::Rect rect;      // where the picture lies in the part's own space
        bool shown = true;
    };

    // Called by the armature after each pose change: takes `parts` and gives the previous
    // parts back in it, so the next pose reuses their room.
    void exchangeParts(std::vector<Part>& parts);
    const std::vector<Part>& parts() const { return parts_; }

    gpu::Rect getBounds(const gpu::DisplayObject* targetSpace) const override;
    gpu::DisplayObject* hitTest(gpu::Point local) override;
    void render(gpu::Painter& painter, const gpu::RenderState& state) override;
    void dispose() override;

  private:
    std::vector<Part> parts_;
};

using ArmatureDisplayPtr = std::shared_ptr<ArmatureDisplay>;

}  // namespace skeleton
