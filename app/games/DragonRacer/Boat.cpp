#include "games/DragonRacer/Boat.h"

Boat::Boat(gpu::ImagePtr img) {
    setName("boat");
    addChild(img);
    const double W = img->width(), H = img->height();
    addHitbox(0.8 * W, H / 4, 40, 0.75 * H);  // the hull
    addHitbox(50, 450, W / 2, H - 450);       // the mast
    addHitbox(275, 35, 125, 25);              // the top of the sail
    addHitbox(100, H / 2, 40, 200);           // the sail's back edge
    setPivotX(halfWidth());
    setScale(SCALE);
}

void Boat::startTween() {
    tween::Tweener::instance().to(weak_from_this(), BOB_SECONDS, {{"y", y() - BOB_HEIGHT}},
                                  {.ease = "linear", .repeat = -1, .yoyo = true});
}
