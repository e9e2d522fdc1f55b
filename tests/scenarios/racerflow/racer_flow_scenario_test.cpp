#include <gtest/gtest.h>

#include <cstdio>

#include "games/DragonRacer/CharacterSelection.h"
#include "games/DragonRacer/DragonRacer.h"
#include "games/DragonRacer/LoadScreen.h"
#include "games/DragonRacer/ScoreTallyScreen.h"
#include "platform/gpu/button.h"
#include "platform/tween/tweener.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"

namespace racerflow {
namespace {

using menuwalk::activeScene;

std::shared_ptr<DragonRacer> racer() {
    return std::dynamic_pointer_cast<DragonRacer>(activeScene());
}

class RacerWalk : public menuwalk::Walk {
  protected:
    void toSelection() {
        boot();
        ASSERT_TRUE(waitForMenu());
        tapButton("game2Enter");
        ASSERT_TRUE(waitUntil([] { return racer() && racer()->selection(); }, 10));
        ASSERT_TRUE(waitUntil([this] { return coverDown(); }, 5));
    }
};

TEST_F(RacerWalk, Debug) {
    toSelection();
    tapOn(*racer()->selection()->firstDragon());
    ASSERT_TRUE(waitUntil([] { return racer()->race() != nullptr; }, 10));
    h->wait(0.5);
    tapOn(*racer()->root());
    for (int i = 0; i < 12; ++i) {
        h->wait(0.5);
        auto r = racer();
        std::printf("t=%d pending=%zu paused=%d race=%p cragx=%.1f meter=%.1f started=%d\n", i,
                    tween::Tweener::instance().pendingCount(), tween::Tweener::instance().paused(),
                    (void*)r->race().get(), r->race() ? r->race()->cragpaw->x() : 0.0,
                    r->race() ? r->race()->boostMeter->y() : 0.0,
                    r->race() ? r->race()->gameStarted : 0);
    }
}

}  // namespace
}  // namespace racerflow
