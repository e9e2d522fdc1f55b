/*
 * Chooses the picture a button shows, takes its bounds and drawing from that picture, and accepts
 * hits through the hit area alone.
 */
#include "platform/classic/simple_button.h"

#include "platform/classic/hit_test.h"
#include "platform/classic/render.h"

namespace classic {

const DisplayObject* SimpleButton::shown() const {
    // Without a down picture, a pressed button keeps showing up.
    if (pressed_ && down) return down.get();
    return up.get();
}

Rect SimpleButton::contentBounds() const {
    const DisplayObject* s = shown();
    return s ? s->matrix().mapRect(s->localBounds()) : Rect{};
}

bool SimpleButton::hitContent(Point p) const {
    if (!enabled || !hitArea) return false;
    return hitDeepest(*hitArea, p, localToGlobal(p)) != nullptr;
}

void SimpleButton::renderContent(RenderContext& rc) const {
    if (const DisplayObject* s = shown()) renderChild(rc, *s);
}

}  // namespace classic
