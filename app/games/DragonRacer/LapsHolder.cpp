/*
 * Shows the lap count on a board and the player's place on a smaller sign that slides out above
 * it. To change the place, hidePosition() draws the sign back in and its completion calls
 * showPosition() with the new number.
 */
#include "games/DragonRacer/LapsHolder.h"

#include "games/DragonRacer/RacerObject.h"
#include "platform/core/weak_bind.h"
#include "platform/tween/tweener.h"

namespace {
constexpr double kTextWidth = 350, kTextHeight = 100;
constexpr const char* kPlaces[4] = {"1st_Text", "2nd_Text", "3rd_Text", "4th_Text"};
}  // namespace

LapsHolder::LapsHolder(const assets::AssetSet& parentAssets) {
    positionSprite = std::make_shared<gpu::Sprite>();
    auto holder = positionSprite->addChild(racerImage(parentAssets, "Lap_Place_Holder"));
    for (std::size_t i = 0; i < positionsArray.size(); ++i) {
        auto place = racerImage(parentAssets, kPlaces[i]);
        place->setPosition(holder->width() / 2 - 18, 14);
        positionsArray[i] = positionSprite->addChild(place);
    }
    positionSprite->setTouchable(false);
    // Added before bg, so the board covers the sign while it is drawn in.
    addChild(positionSprite);

    bg = addChild(racerImage(parentAssets, "Holder_Laps"));
    bg->setTouchable(false);
    positionSprite->setPosition((bg->width() - positionSprite->width()) / 2, 5);

    lapsText = std::make_shared<gpu::TextField>(kTextWidth, kTextHeight, "LAP 1/3", "Vardel2FONT",
                                                100, 0xFFCE49);
    lapsText->setHAlign(gpu::HAlign::Center);
    lapsText->setPosition((bg->width() - kTextWidth) / 2, -15);
    lapsText->setTouchable(false);
    addChild(lapsText);
}

// Places count from 1, so place 1 shows index 0; a number outside 1 to 4 shows none. A sign 100
// high slides to y -96, leaving 4 tucked behind the board.
void LapsHolder::showPosition(int num) {
    for (std::size_t i = 0; i < positionsArray.size(); ++i)
        positionsArray[i]->setVisible(static_cast<int>(i) + 1 == num);
    tween::Tweener::instance().to(positionSprite, SLIDE_SECONDS,
                                  {{"y", -positionSprite->height() + 4}}, {.ease = "linear"});
}

void LapsHolder::hidePosition(int num) {
    auto& tweener = tween::Tweener::instance();
    // Cuts off a slide still running, so its completion cannot bring up an older place.
    tweener.killTweensOf(positionSprite.get());
    tweener.to(
        positionSprite, SLIDE_SECONDS, {{"y", 0.0}},
        {.onComplete = core::weakBind(core::weakFrom(this), &LapsHolder::showPosition, num)});
}
