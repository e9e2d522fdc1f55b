/*
 * Puts the picture's centre on the sprite's origin, so spin and scale act about its middle.
 */
#include "utils/ParticleSystem/TexturedParticle.h"

TexturedParticle::TexturedParticle(std::shared_ptr<gpu::Image> img, gpu::Point newVelocity,
                                   double life)
    : velocity(newVelocity), lifeSpan(life) {
    img->setPivot(img->width() / 2, img->height() / 2);
    addChild(std::move(img));
}
