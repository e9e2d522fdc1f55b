// The race step on the virtual clock: the drawing order, the starting places and boosts,
// the collision pass in its order, hits and sheep loss, laps and banking to the finish,
// overtakes rescheduling the rivals' drift, the speed ramps, the step's longest stride, and
// the tap after the roll-out.
#include "games/DragonRacer/Race.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Zentrova.h"
#include "platform/core/clock.h"
#include "tests/app/racer/race_fixture.h"

namespace {

using racertest::RaceFixture;

// A land tile holding `objects`, with the extra elements given.
std::string tileWith(const std::string& objects, const std::string& elements) {
    // The comma-separated names set the order of the tile's items, while `elements` carries their
    // positions. Two tests below pass the same elements and differ in the order of the names.
    return R"(<tile type="land" point="-1"><tileObjects>)" + objects + "</tileObjects>" + elements +
           "</tile>";
}
// A type-2 pillar whose body box (90 × 50 from y 195) and top box (150 × 25 from y 160)
// both meet the dragon's hit box (75 × 40 from 375, 170) once its tile stands at x 90.
const std::string kPillar = "<pillarType>2</pillarType><pillarPosition>150</pillarPosition>";
// A white sheep centred on the dragon (390, 175) once its tile stands at x 90.
const std::string kSheep = "<sheepPosition>175</sheepPosition>";

class RaceTest : public RaceFixture {
  protected:
    // Runs before the test body, so the edges are in place when build() lays out the HUD against
    // them.
    RaceTest() { Zentrova::setVisibleEdges(1366, 768); }
    // Tile 1 moved so that its middle lies under the dragon.
    levelTile& underPlayer(Race& race) {
        // Index 0 is the start tile, so index 1 is the first tile handed to build(). The reference
        // is good for as long as the race lives.
        levelTile& tile = *race.world->scrollingSprites[1];
        tile.setX(90);
        return tile;
    }
    bool anyHitSound() const {
        // Accepts whichever of the three plays, so a test does not depend on the choice.
        return sm_.isPlaying("hit_1") || sm_.isPlaying("hit_2") || sm_.isPlaying("hit_3");
    }
};

TEST_F(RaceTest, TheRivalsLieBetweenTheBankedIconAndThePlayer) {
    Race& race = build();
    // The places are counted from the icon, so children added beneath it do not upset the test.
    const int icon = race.getChildIndex(race.storedIcon.get());
    EXPECT_EQ(race.getChildIndex(race.cragpaw.get()), icon + 1);
    EXPECT_EQ(race.getChildIndex(race.snargSnorl.get()), icon + 2);
    EXPECT_EQ(race.getChildIndex(race.embermaw.get()), icon + 3);
    EXPECT_EQ(race.getChildIndex(race.storedX.get()), icon + 4);
    EXPECT_EQ(race.getChildIndex(race.player.get()), icon + 5);
    EXPECT_EQ(race.getChildIndex(race.storedSheepText.get()), icon + 6);
    // From here on the order alone matters; other children may lie between these.
    EXPECT_LT(race.getChildIndex(race.sheepText.get()), race.getChildIndex(race.lapsHolder.get()));
    EXPECT_LT(race.getChildIndex(race.lapsHolder.get()), race.getChildIndex(race.boostMeter.get()));
    EXPECT_LT(race.getChildIndex(race.boostMeter.get()), race.getChildIndex(race.finalLap.get()));
    // The rivals wait off the left edge, as far out as SnargSnorl is wide.
    EXPECT_DOUBLE_EQ(race.cragpaw->x(), -220);
    EXPECT_DOUBLE_EQ(race.snargSnorl->y(), 360);
    EXPECT_DOUBLE_EQ(race.player->x(), 390);
    EXPECT_DOUBLE_EQ(race.player->y(), 175);
    // HUD places against the right edge (1366 on a 16:9 screen).
    EXPECT_DOUBLE_EQ(race.storedIcon->x(), 1366 - 60 - 15);
    EXPECT_DOUBLE_EQ(race.sheepText->x(), 1366 - 60 - 15 + 55);
    // The panel is 350 wide with its text: half of it plus 50 in from the edge would cut the
    // text off, so it stands against the edge.
    EXPECT_DOUBLE_EQ(race.lapsHolder->x(), 1366 - 350);
    // Half the screen less half of the 500 wide meter: 433, centred. The y of -150 keeps it above
    // the top edge until it is wanted.
    EXPECT_DOUBLE_EQ(race.boostMeter->x(), 683 - 250);
    EXPECT_DOUBLE_EQ(race.boostMeter->y(), -150);
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 10.5);
}

TEST_F(RaceTest, HudObjectsOfTheSceneGoBehindTheMeter) {
    Race& race = build();
    auto button = std::make_shared<gpu::Quad>(10, 10);
    race.addHud(button);
    // Compared after the insertion, which itself pushes the meter up by one.
    EXPECT_EQ(race.getChildIndex(button.get()) + 1, race.getChildIndex(race.boostMeter.get()));
}

TEST_F(RaceTest, AnUntouchedMeterStartsThePlayerFourthWithoutBoost) {
    Race& race = build();
    race.setupStep();
    race.startMeter();
    // Two seconds, time for eight drains of 3. The charge still stands at 20, where an untouched
    // meter settles, well under the 140 of the first stage.
    steps(120);
    EXPECT_EQ(race.boostMeter->charge, 20);
    race.startGame();
    EXPECT_EQ(race.player->getRacePosition(), 4);
    // Which rival gets which place is left open. A place given twice would shrink the set and fail
    // the comparison.
    std::set<int> places;
    for (DragonMC* rival : {race.cragpaw.get(), race.snargSnorl.get(), race.embermaw.get()})
        places.insert(rival->getRacePosition());
    EXPECT_EQ(places, (std::set<int>{1, 2, 3}));
    const auto result = race.result();
    ASSERT_EQ(result.places.size(), 4u);
    // The list is ordered by place, so place 4 is index 3.
    EXPECT_EQ(result.places[3], "Sablewing");
    EXPECT_EQ(race.cragpaw->name(), "Cragpaw");
    EXPECT_EQ(race.embermaw->name(), "Embermaw");
    EXPECT_EQ(race.snargSnorl->name(), "SnargSnorl");
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 10.5);
    // With no start boost there is nothing above cruising speed to wear off.
    EXPECT_FALSE(race.decaySpeed);
    for (const char* s : {"boost_High", "boost_Medium", "boost_Low"})
        EXPECT_FALSE(sm_.isPlaying(s));
    EXPECT_TRUE(race.cragpaw->moving);
    EXPECT_TRUE(race.player->start);
}

TEST_F(RaceTest, TheMetersStageGivesThePlaceAndItsStartBoost) {
    struct Case {
        int taps;  // of 6 each; the meter is 480 at most, stages above 140, 260, 380
        int place;
        const char* sound;
        double speed;
    };
    // 70 taps charge 420, above 380; 45 charge 270, above 260; 25 charge 150, above 140. The
    // boosts add 13, 9 and 5 to the cruising 10.5.
    const Case cases[] = {
        {70, 1, "boost_High", 23.5}, {45, 2, "boost_Medium", 19.5}, {25, 3, "boost_Low", 15.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Race& race = build();
        race.setupStep();
        race.startMeter();
        // No frames run between the taps and the start, so the meter has no time to drain and the
        // charge is exactly six per tap.
        for (int i = 0; i < c.taps; ++i) race.touchEnded();
        race.startGame();
        EXPECT_EQ(race.player->getRacePosition(), c.place);
        EXPECT_TRUE(sm_.isPlaying(c.sound));
        EXPECT_DOUBLE_EQ(race.scrollSpeed(), c.speed);
        EXPECT_TRUE(race.decaySpeed);
        // build() is about to replace race_, so the old race is taken down here. Sounds and tweens
        // live outside the race and have to be cleared separately, or they would carry over into
        // the next case. `race` must not be used after the reset.
        race_->destroy();
        race_->removeFromParent(true);
        race_.reset();
        sm_.stopAll();
        tween::Tweener::instance().killAll();
    }
}

TEST_F(RaceTest, TakingASheepEndsThePassBeforeTheObstacleAfterIt) {
    Race& race = build({tileWith("sheep,pillar", kSheep + kPillar)});
    levelTile& tile = underPlayer(race);
    // Without both items on the tile the later checks would prove nothing, so the test stops here
    // if one is absent.
    ASSERT_EQ(tile.getTileItems().size(), 2u);
    race.checkCollision(tile);
    EXPECT_EQ(race.numSheepHeld, 1);
    EXPECT_EQ(race.sheepText->text(), "1");
    // The first white sheep taken shows the first sheep bone.
    EXPECT_TRUE(race.player->armature()->boneVisible("SHEEP01"));
    EXPECT_TRUE(race.player->attacking);
    EXPECT_EQ(tile.getTileItems().size(), 1u) << "the sheep is off the tile";
    EXPECT_FALSE(race.player->getInvincible()) << "the pillar was not tested";
    EXPECT_FALSE(race.playerHit);
    // The sheep has left the tile, so the pillar is now the first item this pass comes to.
    race.checkCollision(tile);
    EXPECT_TRUE(race.playerHit) << "the next pass meets the pillar";
    EXPECT_TRUE(race.increaseSpeed);
    EXPECT_TRUE(race.player->getInvincible());
    EXPECT_TRUE(anyHitSound());
    EXPECT_FALSE(race.player->getGliding()) << "the hit ends the glide the pillar top began";
}

TEST_F(RaceTest, AnInvincibleDragonPassesObstaclesButStillTakesSheep) {
    // The pillar comes first in the names here, so the sheep is reached only if a skipped obstacle
    // does not end the pass.
    Race& race = build({tileWith("pillar,sheep", kSheep + kPillar)});
    levelTile& tile = underPlayer(race);
    race.player->invincible = true;
    race.checkCollision(tile);
    EXPECT_FALSE(race.playerHit);
    EXPECT_FALSE(race.player->getGliding()) << "no pillar-top test either";
    EXPECT_EQ(race.numSheepHeld, 1);
}

TEST_F(RaceTest, APillarTopAloneMakesTheDragonGlide) {
    // 100 units lower the body box (y 295) misses the hit box while the top box (260 to
    // 285) does not... so raise the dragon to meet only the top box instead.
    Race& race = build({tileWith("pillar", kPillar)});
    levelTile& tile = underPlayer(race);
    race.player->setY(140);  // hit box 135 to 175: the top box (160 to 185), not the body (195)
    race.checkCollision(tile);
    EXPECT_TRUE(race.player->getGliding());
    EXPECT_FALSE(race.playerHit);
    // The hit box is now 95 to 135, above the top box that begins at 160. The glide is decided
    // anew in each pass, so it ends.
    race.player->setY(100);  // clear of both
    race.checkCollision(tile);
    EXPECT_FALSE(race.player->getGliding());
}

TEST_F(RaceTest, HitsCostASheepOrThreeWithTheBlackSheep) {
    struct Case {
        int held;
        bool black;
        int left;
        const char* popUp;  // null: none
        const char* hiddenBone;
        bool blackAfter;
    };
    // The black sheep counts for three. With 3 held and black there is no white one to lose, so it
    // goes and leaves 0. With 5 held, two are white: one of those goes, leaving 4, and the black
    // one stays. With none held nothing is lost, though the hit still counts.
    const Case cases[] = {
        {2, false, 1, "Sheep_Minus", "SHEEP02", false},
        {3, true, 0, "minus3", "SHEEP04", false},
        {5, true, 4, "Sheep_Minus", nullptr, true},
        {0, false, 0, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        Race& race = build({tileWith("pillar", kPillar)});
        levelTile& tile = underPlayer(race);
        // The count is set directly, so the bones and the black flag have to be brought into line
        // by hand below.
        race.numSheepHeld = c.held;
        // For 5 held with the black sheep this gives 2, so SHEEP01 and SHEEP02 are shown.
        const int white = c.black ? c.held - 3 : c.held;
        for (int i = 1; i <= white; ++i) race.player->showSheep(i);
        if (c.black) {
            // The flag and the bone are separate state; a catch would set both.
            race.player->setBlackSheep(true);
            race.player->showSheep(0, true);
        }
        race.checkCollision(tile);
        EXPECT_TRUE(race.playerHit);
        EXPECT_EQ(race.numSheepHeld, c.left);
        EXPECT_EQ(race.sheepText->text(), std::to_string(c.left));
        EXPECT_EQ(race.player->getBlackSheep(), c.blackAfter);
        if (c.hiddenBone) {
            EXPECT_FALSE(race.player->armature()->boneVisible(c.hiddenBone));
        }
        if (c.blackAfter) {
            EXPECT_TRUE(race.player->armature()->boneVisible("SHEEP04"));
        }
        EXPECT_EQ(race.fallingSheep->visible(), c.held > 0);
        // A third of a second, enough for the pop-up to have begun growing from scale 0.
        frames(20);
        for (const auto& popUp : {race.sheepMinus, race.minus3}) {
            // The null test comes first because a std::string cannot be made from a null pointer.
            // For such a case both pop-ups must stay at scale 0.
            const bool expected =
                c.popUp &&
                popUp == (std::string(c.popUp) == "minus3" ? race.minus3 : race.sheepMinus);
            EXPECT_EQ(popUp->scaleX() > 0, expected);
        }
        race_->destroy();
        race_->removeFromParent(true);
        race_.reset();
        tween::Tweener::instance().killAll();
    }
}

TEST_F(RaceTest, AHitShakesTheScreenForSixTenths) {
    Race& race = build({tileWith("pillar", kPillar)});
    race.checkCollision(underPlayer(race));
    // Six legs of 0.1 s: to -8, four swings between +8 and -8, back to 0.
    std::vector<double> xs;
    // The shake takes 36 frames at 60 a second; the four extra samples show that it has ended.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        xs.push_back(race.x());
    }
    int reversals = 0;
    // The first leg runs to the left, so that is the direction to begin with and it is not counted
    // as a turn.
    double direction = -1;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        // A product below zero means the movement changed sign. Standing still gives zero and is
        // not a turn, so the rest at the end adds nothing.
        if (d * direction < 0) {
            ++reversals;
            direction = d;
        }
    }
    // One turn at the start of each of the four swings and one for the way back to 0.
    EXPECT_EQ(reversals, 5);
    // Frames sample the movement, so the check leaves half a unit in case no sample falls exactly
    // on the extreme.
    EXPECT_LT(*std::min_element(xs.begin(), xs.end()), -7.5);
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 7.5);
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), -8);
    EXPECT_DOUBLE_EQ(xs[36], 0) << "still after 0.6 s";
}

TEST_F(RaceTest, TheBlackSheepIsCaughtFromTheCatapult) {
    Race& race = build();
    Catapult& catapult = *race.world->catapult;
    // The catch is tested with the catapult in its shooting state, which the catch then ends.
    catapult.setShooting(true);
    // Move the catapult so that the black sheep's middle lies on the dragon's hit box.
    const gpu::Rect sheep = race.world->blackSheep->getBounds(&race);
    // Moving the catapult by the gap between target and present middle carries the sheep along: a
    // middle at 700 would mean a move of -300. The target (400, 190) lies inside the hit box, 375
    // to 450 by 170 to 210.
    catapult.setX(catapult.x() + 400 - (sheep.x + sheep.width / 2));
    catapult.setY(catapult.y() + 190 - (sheep.y + sheep.height / 2));
    // A plain land tile, with no item of its own that could change the count.
    race.checkCollision(*race.world->scrollingSprites[2]);
    EXPECT_EQ(race.numSheepHeld, 3);
    EXPECT_TRUE(race.player->getBlackSheep());
    EXPECT_TRUE(race.player->armature()->boneVisible("SHEEP04"));
    EXPECT_FALSE(catapult.getShooting());
    EXPECT_TRUE(sm_.isPlaying("blackSheep"));
    frames(20);
    EXPECT_GT(race.plus3->scaleX(), 0);
}

TEST_F(RaceTest, FourCrossingsMakeThreeLapsWithBankingAfterEachButTheFirst) {
    Race& race = build();
    // The start tile doubles as the finish line; the flag is set again for each crossing.
    levelTile& line = *race.world->scrollingSprites[0];
    struct Crossing {
        const char* text;
        bool banks;
        const char* sound;
        bool finished;
    };
    // The first crossing is the start itself, so it opens lap 1 and banks nothing. The fourth ends
    // the race: the lap count goes on to 4 while the panel keeps "LAP 3/3".
    const Crossing crossings[] = {{"LAP 1/3", false, nullptr, false},
                                  {"LAP 2/3", true, "lapComplete", false},
                                  {"LAP 3/3", true, "finalLap", false},
                                  {"LAP 3/3", true, "lapComplete", true}};
    int lap = 0;
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(++lap);
        // "lapComplete" is expected twice; silencing everything first makes sure the sound heard
        // belongs to this crossing.
        sm_.stopAll();
        // Banking empties the dragon, so two sheep are put back before each crossing. The store
        // then runs 0, 0, 2, 4 before the crossings and ends at 6.
        race.numSheepHeld = 2;
        const int stored = race.numSheepStored;
        line.setFinishLine(true);
        race.checkCollision(line);
        // The crossing uses up the flag, so the same tile does not count again on the next pass.
        EXPECT_FALSE(line.getFinishLine());
        EXPECT_EQ(race.currentLap, lap);
        EXPECT_EQ(race.lapsHolder->text(), c.text);
        EXPECT_EQ(race.bankingSheep, c.banks);
        if (c.sound) {
            EXPECT_TRUE(sm_.isPlaying(c.sound));
        }
        // 50 frames are 0.83 s, just past the end of the descent.
        frames(50);  // the 0.8 s descent to the basket
        EXPECT_FALSE(race.bankingSheep);
        EXPECT_EQ(race.numSheepStored, c.banks ? stored + 2 : stored);
        EXPECT_EQ(race.numSheepHeld, c.banks ? 0 : 2);
        if (c.banks) {
            EXPECT_DOUBLE_EQ(race.player->y(), 425);
            EXPECT_EQ(race.storedSheepText->text(), std::to_string(stored + 2));
        }
        EXPECT_EQ(race.finished, c.finished);
        if (c.finished) {
            EXPECT_TRUE(race.great && race.great->visible());
            EXPECT_TRUE(sm_.isPlaying("greatjob"));
            EXPECT_FALSE(sm_.isPlaying("Fast_Music_Level_1"));
        }
        if (lap == 2) {
            EXPECT_TRUE(race.secondLap->visible());
        }
        if (lap == 3) {
            EXPECT_TRUE(race.finalLap->visible());
            EXPECT_TRUE(sm_.isPlaying("Fast_Music_Level_1"));
        }
        frames(250);
    }
    EXPECT_FALSE(race.steering);
    EXPECT_EQ(race.player->currentAnimation(), "finish");
}

TEST_F(RaceTest, OvertakesSwapPlacesAndRescheduleTheRivalsDrift) {
    Race& race = build();
    race.setupStep();
    race.detachStep();  // the test moves the rivals itself
    race.startGame();   // the player starts fourth
    ASSERT_EQ(race.player->getRacePosition(), 4);
    // The rivals' places are not fixed, so they are looked up by place instead of by name.
    auto rivalIn = [&](int place) {
        for (DragonMC* r : {race.cragpaw.get(), race.snargSnorl.get(), race.embermaw.get()})
            if (r->getRacePosition() == place) return r;
        // The cast gives both returns one type; a bare nullptr would make the lambda's return type
        // ambiguous.
        return static_cast<DragonMC*>(nullptr);
    };
    for (DragonMC* r : {race.cragpaw.get(), race.snargSnorl.get(), race.embermaw.get()}) {
        r->moving = false;
        // Keeps the ranking in the distances: first at 1200, second at 1100, third at 1000, all
        // ahead of the player at 390.
        r->setX(1000 + 100 * (3 - r->getRacePosition()));
    }
    DragonMC* third = rivalIn(3);
    DragonMC* second = rivalIn(2);
    frames(180);  // 3 s
    // Behind the player's 390. The places are compared inside moveEnemy(), and a call for Cragpaw
    // settles them even when another rival was the one moved.
    third->setX(300);
    race.moveEnemy(*race.cragpaw, 1.0 / 60);
    EXPECT_EQ(race.player->getRacePosition(), 3);
    EXPECT_EQ(third->getRacePosition(), 4);
    // Index is place minus one, so the player in third stands at 2.
    EXPECT_EQ(race.racePositions()[2], race.player.get());
    EXPECT_EQ(race.racePositions()[3], third);
    frames(62);  // the badge drops and comes back with the new place
    EXPECT_TRUE(race.lapsHolder->placePicture(3)->visible());
    frames(120);  // 6 s: the drift the start scheduled, for the starting place 4
    EXPECT_DOUBLE_EQ(second->moveSpeed, -0.1);
    // The second overtake falls at about 6 s, so its drift is due at about 11 s.
    second->setX(350);
    race.moveEnemy(*race.cragpaw, 1.0 / 60);
    EXPECT_EQ(race.player->getRacePosition(), 2);
    frames(180);  // 9 s: the call the first overtake scheduled for 8 s is gone
    EXPECT_DOUBLE_EQ(second->moveSpeed, -0.1);
    frames(125);  // 11.1 s: 5 s after the last overtake, for place 2
    // The new drift goes to the rivals together: the one just passed and Cragpaw show the same
    // value.
    EXPECT_DOUBLE_EQ(second->moveSpeed, 0.55);
    EXPECT_DOUBLE_EQ(race.cragpaw->moveSpeed, 0.55);
}

TEST_F(RaceTest, RivalsShiftAgainstTheScrollOnceTheirRunIsOver) {
    struct Case {
        double speed, shift;
    };
    // The first three follow 10 minus the speed: 10 - 16 = -6. Exactly at cruising speed the shift
    // is 0, not the -0.5 that rule would give, so a rival keeps its distance.
    const Case cases[] = {{16, -6}, {7, 3}, {10.4, -0.4}, {10.5, 0}};
    Race& race = build();
    for (const Case& c : cases) {
        // moveEnemy() changes the position, so each case starts again from 500. With moveSpeed at
        // 0 the drift adds nothing to the shift.
        race.cragpaw->moving = false;
        race.cragpaw->moveSpeed = 0;
        race.cragpaw->setX(500);
        race.setScrollSpeed(c.speed);
        race.moveEnemy(*race.cragpaw, 1.0 / 60);
        EXPECT_NEAR(race.cragpaw->x(), 500 + c.shift, 1e-9) << c.speed;
    }
}

TEST_F(RaceTest, RivalsTakeTheTilesHeightGradually) {
    Race& race = build({R"(<tile type="land" point="300.7"/>)"});
    levelTile& tile = *race.world->scrollingSprites[1];
    // Over the tile, and well away from the height it should take.
    race.cragpaw->setPosition(tile.x() + 200, 60);
    race.dodgeObstacles(*race.cragpaw, tile);
    frames(13);
    // The fraction of 300.7 is dropped. 13 frames give the rival a little over 0.2 s to get there.
    EXPECT_DOUBLE_EQ(race.cragpaw->y(), 300);
    levelTile& start = *race.world->scrollingSprites[0];  // point -1
    race.cragpaw->setPosition(start.x() + 200, 100);
    race.dodgeObstacles(*race.cragpaw, start);
    frames(13);
    // A point of -1 sets no height, so the rival stays where it was.
    EXPECT_DOUBLE_EQ(race.cragpaw->y(), 100);
}

class RaceSteps : public RaceTest {
  protected:
    // No taps are made, so the player starts without a boost and the tests below set speeds and
    // flags from a plain 10.5.
    Race& started() {
        Race& race = build();
        race.setupStep();
        race.startGame();
        return race;
    }
};

TEST_F(RaceSteps, ASpeedBoostDecaysBackToCruisingOnTheHundredAndTenthStep) {
    Race& race = started();
    race.setScrollSpeed(16);
    race.decaySpeed = true;
    // The decay takes 0.05 a step: 5.5 above cruising lasts 110 steps, and after 109 the speed is
    // still about 10.55.
    steps(109);
    EXPECT_GT(race.scrollSpeed(), 10.5);
    steps(1);
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 10.5);
    EXPECT_FALSE(race.decaySpeed);
}

TEST_F(RaceSteps, AHitAtCruisingRecoversInThirtyFiveSteps) {
    Race& race = started();
    race.setScrollSpeed(7);
    race.increaseSpeed = true;
    steps(1);
    EXPECT_NEAR(race.scrollSpeed(), 7.1, 1e-9);
    steps(1);
    EXPECT_NEAR(race.scrollSpeed(), 7.2, 1e-9);
    steps(33);  // 35 steps of 0.1 from 7: cruising again (to the last bit of the sum)
    EXPECT_NEAR(race.scrollSpeed(), 10.5, 1e-9);
    // One step beyond the 35 sets the speed to exactly 10.5 and clears the flag, which is why the
    // comparison turns exact here.
    steps(1);
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 10.5);
    EXPECT_FALSE(race.increaseSpeed);
}

TEST_F(RaceSteps, AHitDuringADecayDoesNotSlowTheWorld) {
    Race& race = started();
    race.decaySpeed = true;
    race.increaseSpeed = true;
    race.setScrollSpeed(7);
    // With both flags set the decay wins: a speed below cruising goes straight to 10.5 in one step
    // instead of climbing to 7.1.
    steps(1);
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 10.5);
}

TEST_F(RaceSteps, TheFirstStepCountsTheStartAsLapOne) {
    Race& race = started();
    steps(1);
    EXPECT_EQ(race.currentLap, 1);
    EXPECT_EQ(race.lapsHolder->text(), "LAP 1/3");
    EXPECT_FALSE(race.bankingSheep);
}

TEST_F(RaceSteps, AStallIsTakenAsOneTenthOfASecond) {
    Race& race = started();
    // Gives the race a last time to measure from, so the stall is the whole gap before the next
    // step.
    steps(1);
    const double x = race.world->scrollingSprites[2]->x();
    // Moves the clock without running the race, unlike steps().
    for (int i = 0; i < 300; ++i) core::VirtualClock::instance().advanceFrame();  // 5 s
    steps(1);
    // 0.1 s at 10.5 makes 52.5 units; the full 5 s would have made 2625.
    EXPECT_NEAR(race.world->scrollingSprites[2]->x(), x - 10.5 * 0.1 * 50, 1e-9);
}

TEST_F(RaceSteps, TheMeterDrainsByThreeEveryFifteenFramesBeforeTheStart) {
    Race& race = build();
    race.setupStep();
    race.startMeter();
    for (int i = 0; i < 20; ++i) race.touchEnded();  // 120
    steps(14);
    EXPECT_EQ(race.boostMeter->charge, 120);
    steps(1);
    EXPECT_EQ(race.boostMeter->charge, 117);
    // Two more drains of 3, from 117 to 111.
    steps(30);
    EXPECT_EQ(race.boostMeter->charge, 111);
}

TEST_F(RaceSteps, APausedRaceStandsStillAndGoesOnWithoutAJump) {
    Race& race = started();
    steps(2);
    race.Pause(true);
    const double x = race.world->scrollingSprites[2]->x();
    steps(120);
    EXPECT_DOUBLE_EQ(race.world->scrollingSprites[2]->x(), x);
    race.Pause(false);
    steps(1);
    // One frame is about 8.4 units and the tolerance 5.25. Had the pause been counted, even the
    // 0.1 s limit would give 52.5 and fail.
    EXPECT_NEAR(race.world->scrollingSprites[2]->x(), x - 10.5 * 50 * 0.016, 0.5 * 10.5);
}

TEST_F(RaceSteps, TheRollOutStopsTheWorldAndTheNextTapEndsTheRace) {
    Race& race = started();
    steps(2);
    race.numSheepStored = 7;
    race.finished = true;
    // Set so that the count of steps below starts from a known speed.
    race.world->scrollSpeed = 10.5;
    steps(69);  // 0.15 less per step from 10.5: 0, give or take the last bit, after 70
    EXPECT_FALSE(race.gameOver);
    // One step for the last 0.15 and one in case rounding leaves a trace above 0.
    steps(2);
    EXPECT_TRUE(race.gameOver);
    EXPECT_DOUBLE_EQ(race.scrollSpeed(), 0);
    int calls = 0;
    Race::Result got;
    race.onTapToContinue = [&](const Race::Result& r) {
        ++calls;
        got = r;
    };
    race.touchBegan(300);
    // The second tap must not report the race again, or the count would be 2.
    race.touchBegan(300);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sm_.isPlaying("tapToContinue"));
    EXPECT_EQ(got.numSheepStored, 7);
    EXPECT_EQ(got.playerPlace, race.player->getRacePosition());
    ASSERT_EQ(got.places.size(), 4u);
    EXPECT_EQ(got.places[static_cast<std::size_t>(got.playerPlace - 1)], "Sablewing");
}

TEST_F(RaceSteps, TouchesSteerTheDragon) {
    Race& race = started();
    race.touchBegan(300);
    EXPECT_TRUE(race.player->flying);
    // 49 from where the touch began is not yet a dive; 50, on the next move, is.
    race.touchMoved(349);
    EXPECT_FALSE(race.player->diving);
    race.touchMoved(350);
    EXPECT_TRUE(race.player->diving);
    race.touchEnded();
    EXPECT_FALSE(race.player->flying);
}

}  // namespace
