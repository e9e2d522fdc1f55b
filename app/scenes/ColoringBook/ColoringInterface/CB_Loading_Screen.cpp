/*
 * Lays a built-in picture over an opaque black bitmap that covers the whole 1366 by 768 stage,
 * scaled.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Loading_Screen.h"

#include "Zentrova.h"
#include "builtin/builtin.h"

namespace {
constexpr int SF = Zentrova::SCALE_FACTOR;
}

CB_Loading_Screen::CB_Loading_Screen() {
    Black = classic::Bitmap::create(
        classic::BitmapData::create(1366 * SF, 768 * SF, false, 0xFF000000));
    addChild(Black);
    // One loading picture serves every scale factor here.
    Loading = classic::PictureHolder::create();
    Loading->deliverPng(builtin::coloringLoadingPicture());
    if (Loading->content()) Loading->content()->setSmoothing(true);
    // 683 and 384 are half the stage. The picture must be delivered first, because its width and
    // height are needed to centre it.
    Loading->setPosition(683.0 * SF - Loading->width() / 2, 384.0 * SF - Loading->height() / 2);
    addChild(Loading);
}

void CB_Loading_Screen::Destroy() {
    if (Black->bitmapData()) Black->bitmapData()->dispose();
    Loading->unload();
    removeChildren();
}
