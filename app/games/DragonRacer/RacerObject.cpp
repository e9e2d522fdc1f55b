/*
 * Gives the race's obstacles their hit boxes, and gives the race's code shared helpers that load
 * pictures and clips and put animations on the frame clock. Missing artwork is logged and an
 * object is still returned, so callers can use the result without a null check.
 */
#include "games/DragonRacer/RacerObject.h"

#include "platform/core/log.h"
#include "platform/gpu/display_layer.h"

// Adds the box as a child but does not list it, so getHitbox will not return it; addHitbox does
// both.
gpu::QuadPtr RacerObject::makeHitbox(double w, double h, double x, double y) {
    auto box = std::make_shared<gpu::Quad>(w, h);
    box->setPosition(x, y);
    box->setAlpha(0);
    box->setTouchable(false);
    addChild(box);
    return box;
}

gpu::QuadPtr RacerObject::addHitbox(double w, double h, double x, double y) {
    auto box = makeHitbox(w, h, x, y);
    hitboxArray.push_back(box);
    return box;
}

double RacerObject::halfWidth() const {
    // Measured in the object's own frame, so its position and scale on the stage do not matter.
    return getBounds(this).width / 2;
}

gpu::ImagePtr racerImage(const gpu::TexturePtr& texture, std::string_view name) {
    if (!texture) core::Log::error("DragonRacer: picture " + std::string(name) + " is missing");
    return std::make_shared<gpu::Image>(texture);
}

gpu::ImagePtr racerImage(const assets::AssetSet& assets, std::string_view name) {
    return racerImage(assets.getTexture(name), name);
}

gpu::MovieClipPtr racerClip(const assets::AssetSet& assets, std::string_view prefix) {
    auto textures = assets.getTextures(prefix);
    if (textures.empty())
        core::Log::error("DragonRacer: no frames named " + std::string(prefix) + "...");
    return std::make_shared<gpu::MovieClip>(std::move(textures), 12);
}

void addToFrameClock(const std::shared_ptr<gpu::Animatable>& object) {
    // Without a current layer nothing is added, and the object will not be animated.
    if (auto* layer = gpu::DisplayLayer::current())
        if (!layer->juggler().contains(object.get())) layer->juggler().add(object);
}

void removeFromFrameClock(const gpu::Animatable* object) {
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().remove(object);
}
