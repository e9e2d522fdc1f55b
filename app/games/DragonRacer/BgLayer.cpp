/*
 * Offsets the picture inside the layer, so Move only has to shift the layer's x.
 */
#include "games/DragonRacer/BgLayer.h"

BgLayer::BgLayer(gpu::ImagePtr img, double height) {
    img->setPosition(0, height);
    addChild(img);
}

void BgLayer::Move(double speed, double resetPosition) {
    setX(x() - speed * parallax);
    if (x() < -width()) setX(resetPosition);
}
