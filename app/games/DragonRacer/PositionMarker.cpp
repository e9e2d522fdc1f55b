/*
 * Shows a round marker at the side of the screen where a dragon has gone out of view. update()
 * compares the dragon with the stage on every call: out of view the marker appears and grows, back
 * in view hide() shrinks it. While visible it also wanders up and down through drift(), each leg
 * starting the next. `tweening` tells that a leg or the shrinking is running, and hidden() clears
 * it.
 */
#include "games/DragonRacer/PositionMarker.h"

#include "Zentrova.h"
#include "games/DragonRacer/RacerObject.h"
#include "platform/core/weak_bind.h"
#include "platform/tween/tweener.h"

namespace {

constexpr const char* kFaces[3] = {"Cragpaw", "Embermaw", "SnargSnorl"};

gpu::ImagePtr centred(const assets::AssetSet& set, const std::string& name) {
    auto picture = racerImage(set, name);
    picture->setPivot(picture->width() / 2, picture->height() / 2);
    picture->setTouchable(false);
    return picture;
}

}  // namespace

PositionMarker::PositionMarker(const assets::AssetSet& parentAssets,
                               const std::string& racePosition) {
    bgLeft = addChild(centred(parentAssets, racePosition + "_Place_Circle"));
    bgLeft->setVisible(false);
    bgRight = addChild(centred(parentAssets, racePosition + "_Place_Circle"));
    // The same picture, mirrored, serves the other side.
    bgRight->setScaleX(-1);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        faces_[i] = addChild(centred(parentAssets, std::string(kFaces[i]) + "_Face"));
        faces_[i]->setName(kFaces[i]);
        faces_[i]->setVisible(false);
    }
    placeText = addChild(centred(parentAssets, racePosition + "_Text"));
    placeText->setY(-bgLeft->height() / 2);
    // The leading digit is the place: "2nd" gives 2 and a start at y 300.
    thisPosition = racePosition.empty() ? 0 : racePosition.front() - '0';
    setY(150.0 * thisPosition);
    setScale(0);
    setVisible(false);
    setTouchable(false);
}

PositionMarker::~PositionMarker() {
    tween::Tweener::instance().killTweensOf(static_cast<const core::PropertyTarget*>(this));
}

void PositionMarker::update(double playerX, const gpu::DisplayObject& drag) {
    const double half = drag.width() / 2;
    const bool onScreen = -half < drag.x() && drag.x() < Zentrova::STAGE_WIDTH + half;
    auto& tweener = tween::Tweener::instance();
    // A scale of exactly 1 means the growing has ended; it also keeps hide() from restarting once
    // the shrinking is under way.
    if (visible() && scaleX() == 1 && onScreen) {
        hide(drag.y());
    } else if (!visible() && !onScreen) {
        setVisible(true);
        gpu::Image* shownFace = currentFace >= 0 ? face(currentFace).get() : nullptr;
        if (drag.x() > playerX) {
            bgRight->setVisible(true);
            bgLeft->setVisible(false);
            setX(Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET - bgRight->width() / 2);
            if (shownFace) shownFace->setX(-FACE_OFFSET);
        } else if (drag.x() < playerX) {
            bgLeft->setVisible(true);
            bgRight->setVisible(false);
            setX(Zentrova::SCREEN_START_X + Zentrova::STAGE_OFFSET + bgLeft->width() / 2);
            if (shownFace) shownFace->setX(FACE_OFFSET);
        }
        tweener.to(weak_from_this(), GROW_SECONDS, {{"scaleX", 1.0}, {"scaleY", 1.0}},
                   {.ease = "linear"});
    }
    if (visible() && !tweening) {
        tweening = true;
        drift(thisPosition);
    }
    // The face shown already matches the dragon, so the search is skipped.
    if (currentFace >= 0 && face(currentFace)->visible() &&
        face(currentFace)->name() == drag.name())
        return;
    currentFace = -1;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        // Faces are matched by name, so a dragon named otherwise shows none and leaves currentFace
        // at -1.
        const bool match = faces_[i]->name() == drag.name();
        faces_[i]->setVisible(match);
        if (match) currentFace = static_cast<int>(i);
    }
}

void PositionMarker::drift(int step) {
    struct Leg {
        double seconds;
        double y;
        const char* ease;
    };
    const double circle = bgLeft->height();
    const Leg legs[5] = {
        {8, circle, "quadOut"},  {7.5, Zentrova::STAGE_HEIGHT - circle, "quadOut"},
        {9, 450, "sineInOut"},   {8.4, 225, "backInOut"},
        {7.8, 600, "backInOut"},
    };
    // Steps count from 1: step 2 takes index 1 and passes on 3, and after index 4 step 6 wraps to
    // index 0.
    const int index = (step - 1 + 5) % 5;
    const Leg& leg = legs[index];
    tween::Tweener::instance().to(
        weak_from_this(), leg.seconds, {{"y", leg.y}},
        {.ease = leg.ease,
         .onComplete = core::weakBind(core::weakFrom(this), &PositionMarker::drift, index + 2)});
}

void PositionMarker::hide(double dragonY) {
    auto& tweener = tween::Tweener::instance();
    // Ends the running leg, whose y tween would otherwise compete with the move to the dragon's
    // height. `tweening` stays set until hidden(), or update() would start a new leg during the
    // shrinking.
    tweener.killTweensOf(static_cast<const core::PropertyTarget*>(this));
    tweener.to(weak_from_this(), HIDE_SECONDS, {{"scaleX", 0.0}, {"scaleY", 0.0}, {"y", dragonY}},
               {.ease = "linear",
                .onComplete = core::weakBind(core::weakFrom(this), &PositionMarker::hidden)});
}

void PositionMarker::hidden() {
    setVisible(false);
    tweening = false;
}
