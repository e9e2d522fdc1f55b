#include "games/DragonRacer/House.h"

House::House(gpu::ImagePtr img) {
    setName("house");
    const double W = img->width(), H = img->height();
    img->setPivotX(W / 2);
    addChild(img);
    // Two thirds of the width, a little left of the centre, the lower four fifths.
    const double w = W / 1.5;
    addHitbox(w, 0.8 * H, -15 - w / 2, 0.2 * H);
}
