/*
 * Combines a hit test on the static picture with a latch and a light that goes on at once and
 * fades out slowly. Down tests, latches and lights; Up clears the latch and reports the hit but
 * leaves the light on, so the owner also calls Reset to fade it.
 */
#include "scenes/ColoringBook/ColoringInterface/InterfaceButton.h"

#include "common/WholeNumber.h"
#include "platform/classic/bitmap.h"
#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/ColoringInterface/ScreenHit.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {

// With the picture's middle on the origin, setPosition on the button places its centre.
void centre(classic::Sprite& picture) {
    picture.setPosition(-picture.width() / 2, -picture.height() / 2);
}

}  // namespace

// A missing static picture becomes an empty sprite, so the other methods can use STATIC_sp without
// a null check; ACTIVE_sp may stay null and is checked.
InterfaceButton::InterfaceButton(SpritePtr Static_sp, SpritePtr Active_sp)
    : STATIC_sp(Static_sp ? std::move(Static_sp) : classic::Sprite::create()),
      ACTIVE_sp(std::move(Active_sp)) {
    centre(*STATIC_sp);
    addChild(STATIC_sp);
    if (ACTIVE_sp) {
        centre(*ACTIVE_sp);
        ACTIVE_sp->setAlpha(0);
        addChild(ACTIVE_sp);
    }
}

std::shared_ptr<InterfaceButton> InterfaceButton::FromSheets(
    const External_PNG_Sheet_Manager& sheets, const std::string& staticName,
    const std::string& glowName) {
    return create(sheets.Get_Image(staticName),
                  glowName.empty() ? nullptr : sheets.Get_Image(glowName));
}

bool InterfaceButton::Inside(core::Point p) const {
    return ScreenHit::HitsBounds(*STATIC_sp, p);
}

bool InterfaceButton::Down(core::Point p) {
    // While latched, a further press is refused until Up, Reset or Clear_Latch.
    if (!Inside(p) || isDown) return false;
    Force_Activate();
    return true;
}

bool InterfaceButton::Up(core::Point p) {
    isDown = false;
    // The answer doesn't depend on an earlier Down, so a caller that needs press and release on
    // the same button must remember the press itself.
    return Inside(p);
}

void InterfaceButton::Reset() {
    isDown = false;
    if (!ACTIVE_sp || ACTIVE_sp->alpha() <= 0) return;
    auto& tweener = tween::Tweener::instance();
    tweener.killTweensOf(ACTIVE_sp.get());
    tweener.to(ACTIVE_sp, kFadeSeconds, {{"alpha", 0.0}});
}

void InterfaceButton::Force_Activate() {
    isDown = true;
    if (!ACTIVE_sp) return;
    // A fade still running would pull the light back to transparent.
    tween::Tweener::instance().killTweensOf(ACTIVE_sp.get());
    ACTIVE_sp->setAlpha(1);
}

bool InterfaceButton::Pixel_Colision(core::Point p) const {
    if (!ScreenHit::IsOnScreen(*STATIC_sp) || STATIC_sp->numChildren() == 0) return false;
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(STATIC_sp->getChildAt(0));
    if (!bitmap || !bitmap->bitmapData()) return false;
    // The bitmap's own coordinates serve as pixel coordinates, so the picture's centring and any
    // scaling above it are undone here.
    const core::Point local = bitmap->globalToLocal(p);
    const std::uint32_t pixel =
        bitmap->bitmapData()->getPixel32(wholeNumber(local.x), wholeNumber(local.y));
    // The top byte is alpha. 0x80FF0000 has alpha 0x80 and red left over, so it hits; 0xFF000000
    // is opaque but pure black, so it misses.
    if ((pixel >> 24) == 0) return false;
    return (pixel & 0xFFFFFF) != 0;
}

// Fades are stopped before the pixels go. STATIC_sp remains as an empty sprite, so Pixel_Colision
// simply answers false afterwards.
void InterfaceButton::Destroy() {
    auto& tweener = tween::Tweener::instance();
    for (const SpritePtr& picture : {STATIC_sp, ACTIVE_sp}) {
        if (!picture) continue;
        tweener.killTweensOf(picture.get());
        for (const auto& child : picture->children())
            if (auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(child))
                if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
        picture->removeChildren();
        picture->removeFromParent();
    }
}

void InterfaceButton::Set_Glow() {
    classic::GlowFilter glow;
    glow.color = 0xFFFFFF;
    glow.alpha = 1;
    glow.blurX = glow.blurY = 5;
    glow.strength = 10;
    glow.quality = 3;
    // The list is replaced, not extended, so repeated calls don't stack glows.
    STATIC_sp->setFilters({glow});
}

void InterfaceButton::Remove_Glow() {
    STATIC_sp->setFilters({});
}
