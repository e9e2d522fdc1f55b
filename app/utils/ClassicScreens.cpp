/*
 * Lets classic screens pause or hide the GPU layer and build plain black areas. The layer is
 * looked up on each call, and without one the stop, start and visibility calls do nothing.
 */
#include "utils/ClassicScreens.h"

#include "platform/classic/stage.h"
#include "platform/gpu/display_layer.h"

namespace ClassicScreens {

void stopGpuRendering() {
    if (auto* layer = gpu::DisplayLayer::current()) layer->stop();
}
void startGpuRendering() {
    if (auto* layer = gpu::DisplayLayer::current()) layer->start();
}
void setGpuLayerVisible(bool visible) {
    if (auto* layer = gpu::DisplayLayer::current()) layer->setSurfaceVisible(visible);
}
bool gpuLayerVisible() {
    auto* layer = gpu::DisplayLayer::current();
    // No layer counts as visible here, though gpuRendering then answers false.
    return !layer || layer->surfaceVisible();
}
bool gpuRendering() {
    auto* layer = gpu::DisplayLayer::current();
    return layer && layer->isStarted();
}

classic::DisplayObjectContainer& overlay() {
    return classic::Layer::instance().overlay();
}

std::shared_ptr<classic::Sprite> blackRect(double x, double y, double width, double height,
                                           double alpha) {
    auto holder = classic::Sprite::create();
    auto pixel = classic::Bitmap::create(classic::BitmapData::create(1, 1, false, 0xFF000000));
    // The bitmap is one unit wide and high, so the scale equals the size: 60 makes it 60 units
    // wide.
    pixel->setScaleX(width);
    pixel->setScaleY(height);
    holder->addChild(pixel);
    holder->setPosition(x, y);
    holder->setAlpha(alpha);
    return holder;
}

}  // namespace ClassicScreens
