// A whole race of level 1 on the generated pack with a scripted child: touches that hold to
// climb, let go to sink and now and then swipe down to dive, from the start meter's taps to
// the tap after the roll-out. It finishes three laps (four crossings of the line), and takes
// screenshots of the start, a hit, a banking and the finish (scenario-shots/racer in the
// build folder).
#include <gtest/gtest.h>

#include <cstdio>

#include "games/DragonRacer/Race.h"
#include "platform/core/random.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "tests/scenarios/racer/racer_scene.h"

namespace {

class WholeRace : public racerscene::RacerScene {
  protected:
    WholeRace() { core::Random::instance().seed(11); }
    ~WholeRace() override {
        if (race_) {
            race_->destroy();
            race_->removeFromParent(true);
        }
    }

    // The level's folders as the race scene queues them, and the global fonts.
    bool load() {
        if (!RacerScene::load({"textures/1x/DragonRacer/LevelAssets_1", "RacerLevels/Level_1.xml",
                               "textures/1x/DragonRacer/Characters/Sablewing",
                               "textures/1x/DragonRacer/EnemyDragons",
                               "textures/1x/DragonRacer/Globals", "textures/1x/DragonRacer/HUD",
                               "particles/sheepPoof.pex", "particles/sheepPoof.png",
                               "audio/games/DragonRacer/Game", "fonts"}))
            return false;
        for (const std::string& name : assets_->getSoundNames())
            sm_.add(name, assets_->getSound(name));
        return true;
    }

    sound::SoundManager sm_;
    std::shared_ptr<Race> race_;
};

TEST_F(WholeRace, Level1WithAScriptedChildFinishesThreeLaps) {
    if (h_.appDir().empty()) GTEST_SKIP() << "no generated pack";
    ASSERT_TRUE(load());
    race_ = Race::make(assets_, 1, "Sablewing", sm_);
    ASSERT_TRUE(race_);
    root().addChild(race_);
    bool tapped = false;
    Race::Result result;
    race_->onTapToContinue = [&](const Race::Result& r) {
        tapped = true;
        result = r;
    };

    // The intro: the step runs, the rivals fly in; then the meter, tapped by the child.
    race_->setupStep();
    for (const auto& rival : {race_->cragpaw, race_->snargSnorl, race_->embermaw})
        tween::Tweener::instance().to(rival, 2, {{"x", 390.0}});
    h_.wait(3);
    race_->startMeter();
    for (int i = 0; i < 60; ++i) {
        h_.tap(683, 500);
        h_.frames(2);
    }
    shot("race1_meter.png");
    race_->startGame();
    EXPECT_LE(race_->player->getRacePosition(), 2) << "sixty taps fill the meter well";
    h_.frames(30);
    shot("race1_start.png");

    // The child: hold 0.6 s, let go 0.5 s; every fourth time a swipe down instead.
    bool hitShot = false, bankShot = false, finishShot = false;
    int hits = 0, frame = 0, cycle = 0;
    bool wasHit = false;
    const int maxFrames = 60 * 60 * 6;
    while (!race_->gameOver && frame < maxFrames) {
        const int phase = frame % 66;
        if (!race_->finished) {
            if (phase == 0) {
                ++cycle;
                h_.press(683, 300);
            } else if (phase == 20 && cycle % 4 == 0) {
                h_.move(683, 380);
            } else if (phase == 36) {
                h_.release(683, 380);
            }
        }
        h_.frames(1);
        ++frame;
        const bool isHit = race_->player->hit || race_->player->groundHit;
        if (isHit && !wasHit) ++hits;
        wasHit = isHit;
        if (race_->player->hit && !hitShot && race_->player->x() < 370) {
            hitShot = true;
            shot("race1_hit.png");
        }
        if (race_->bankingSheep && !bankShot && race_->player->y() > 400) {
            bankShot = true;
            shot("race1_banking.png");
        }
        if (race_->finished && !finishShot && race_->great->scaleX() >= 1) {
            finishShot = true;
            shot("race1_finish.png");
        }
    }
    EXPECT_TRUE(race_->finished);
    EXPECT_TRUE(race_->gameOver) << "the world rolled to a stop";
    EXPECT_EQ(race_->currentLap, 4) << "the start and three laps";
    EXPECT_EQ(race_->lapsHolder->text(), "LAP 3/3");
    EXPECT_TRUE(bankShot);
    EXPECT_TRUE(finishShot);
    EXPECT_GT(hits, 0) << "a child who only bobs up and down meets something";
    EXPECT_GE(race_->numSheepStored, 0);
    h_.frames(30);
    h_.tap(683, 384);
    h_.frames(2);
    EXPECT_TRUE(tapped);
    ASSERT_EQ(result.places.size(), 4u);
    EXPECT_EQ(result.places[static_cast<std::size_t>(result.playerPlace - 1)], "Sablewing");
    EXPECT_EQ(result.numSheepStored, race_->numSheepStored);
    std::printf("race of level 1: %.1f s, %d hits, %d sheep banked, place %d\n", frame / 60.0, hits,
                result.numSheepStored, result.playerPlace);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
