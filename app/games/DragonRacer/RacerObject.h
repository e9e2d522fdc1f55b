#pragma once
// What every obstacle and pick-up of the race shares: a sprite whose display name is its
// kind, and an ordered list of hit boxes. A hit box is an untextured rectangle of alpha 0
// added as a child: never drawn, but it moves, scales and turns with the object and counts
// in its bounds. The race tests a box by its bounds in the scene's frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"

class RacerObject : public gpu::Sprite {
  public:
    const std::vector<gpu::QuadPtr>& getHitbox() const { return hitboxArray; }

  protected:
    // Adds a hit box of w × h with its top-left corner at (x, y) of the object's frame.
    gpu::QuadPtr addHitbox(double w, double h, double x, double y);
    gpu::QuadPtr makeHitbox(double w, double h, double x, double y);
    // Half of everything added so far, for the pivots.
    double halfWidth() const;

    std::vector<gpu::QuadPtr> hitboxArray;
};

// The named picture of a set as an image; a missing one is logged and draws nothing.
gpu::ImagePtr racerImage(const assets::AssetSet& assets, std::string_view name);
gpu::ImagePtr racerImage(const gpu::TexturePtr& texture, std::string_view name);
// A clip of every texture whose name starts with `prefix`; none is logged.
gpu::MovieClipPtr racerClip(const assets::AssetSet& assets, std::string_view prefix);
// Puts an animated object on the frame clock of the GPU layer, once.
void addToFrameClock(const std::shared_ptr<gpu::Animatable>& object);
void removeFromFrameClock(const gpu::Animatable* object);
