// The rival dragons: the start-line run for every (player place, own place), the per-frame
// growth and braking of moveX, the drift by the player's place, and the two clips.
#include <gtest/gtest.h>

#include "games/DragonRacer/DragonMC.h"
#include "tests/app/racer/race_fixture.h"

namespace {

using racertest::RacerFixture;

class Rivals : public RacerFixture {
  protected:
    // Each call builds a fresh rival with its own picture set and puts it on the stage, so its
    // clips can advance when a test runs frames.
    std::shared_ptr<DragonMC> make() {
        auto set = racertest::racePictures(racertest::raceLevel({}));
        auto rival =
            std::make_shared<DragonMC>(*set, "BrumtleCragpaw_00", "BrumtleCragpaw_Flying_00");
        stage().addChild(rival);
        return rival;
    }
};

TEST_F(Rivals, AreCentredOnTheirClipsAndStartIdle) {
    auto rival = make();
    EXPECT_DOUBLE_EQ(rival->pivotX(), 100);
    EXPECT_DOUBLE_EQ(rival->pivotY(), 60);
    // The idle clip stays hidden until playIdle is called, so a new rival has to be told to show
    // itself.
    EXPECT_FALSE(rival->idleClip()->visible());
    rival->playIdle();
    EXPECT_TRUE(rival->idleClip()->visible());
    EXPECT_TRUE(rival->idleClip()->isPlaying());
    EXPECT_FALSE(rival->flyingClip()->visible());
}

TEST_F(Rivals, PlayFlyingShowsOnlyTheFlyingClipFromItsFirstFrame) {
    auto rival = make();
    rival->playIdle();
    rival->playFlying();
    EXPECT_FALSE(rival->idleClip()->visible());
    EXPECT_TRUE(rival->flyingClip()->visible());
    EXPECT_EQ(rival->flyingClip()->currentFrame(), 0);
    frames(10);
    EXPECT_GT(rival->flyingClip()->currentFrame(), 0);
    rival->playFlying();
    EXPECT_EQ(rival->flyingClip()->currentFrame(), 0) << "a second call restarts it";
}

TEST_F(Rivals, TheStartLineRunByPlaces) {
    struct Case {
        int player, own;
        double target, initial;
    };
    const Case cases[] = {
        {1, 2, -4, 0},   {1, 3, -9, -2},    {1, 4, -14, -2}, {2, 1, 30, 1},
        {2, 3, -8, -1},  {2, 4, -15, -2.5}, {3, 1, 40, 1},   {3, 2, 25, 0.5},
        {3, 4, -10, -3}, {4, 1, 50, 2},     {4, 2, 30, 1},   {4, 3, 10, 0.5},
    };
    auto rival = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " " + std::to_string(c.own));
        // 99 is no expected value in the table, so a speed that setSpeed failed to write would
        // show up, even where the expected start is 0.
        rival->startLineSpeed = rival->currentSpeed = 99;
        // The own place goes in first because setSpeed works out the run from both places, and it
        // is given only the player's.
        rival->setRacePosition(c.own);
        rival->setSpeed(c.player);
        EXPECT_DOUBLE_EQ(rival->startLineSpeed, c.target);
        EXPECT_DOUBLE_EQ(rival->currentSpeed, c.initial);
        EXPECT_TRUE(rival->moving);
        EXPECT_TRUE(rival->flyingClip()->visible());
    }
    // With equal places there is no run to choose, so both speeds keep what they had; 7 stands in
    // for a run already under way.
    rival->startLineSpeed = rival->currentSpeed = 7;
    rival->setRacePosition(2);
    rival->setSpeed(2);
    EXPECT_DOUBLE_EQ(rival->startLineSpeed, 7) << "a shared place leaves the run as it was";
}

// Frames of moveX until the target is reached (the frame in which it is reached counts).
int framesToTarget(DragonMC& rival) {
    // moveX sets startLineSpeed to 0 once the target is reached, which ends the loop. The cap
    // turns a run that never arrives into a failed count instead of a hang. The argument scales
    // the distance moved, not the change of speed, so it does not affect the count.
    int n = 0;
    while (rival.startLineSpeed != 0 && n < 10000) {
        rival.moveX(100.0 / 60);
        ++n;
    }
    return n;
}

TEST_F(Rivals, MoveXGrowsAndBrakesPerFrame) {
    struct Case {
        int player, own, frames;
    };
    // Braking by 0.02 a frame from 0 to -4: 200 frames; from -2 to -9: 351 (the repeated
    // subtraction ends just above -9 after 350); growing by 0.8 % from 2 to 50: 404.
    const Case cases[] = {{1, 2, 200}, {1, 3, 351}, {4, 1, 404}};
    // For the growing run, 2 × 1.008^403 is about 49.6 and 2 × 1.008^404 about 50.01, so frame 404
    // is the first to reach 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        auto rival = make();
        rival->setRacePosition(c.own);
        rival->setSpeed(c.player);
        EXPECT_EQ(framesToTarget(*rival), c.frames);
    }
}

// Places 1 and 2 give a run from 0 towards -4, so the first step brings the speed to -0.02. Once
// the target is met, one more frame zeroes the speed without moving the rival, and only the frame
// after that clears moving.
TEST_F(Rivals, TheRunStopsTwoFramesAfterReachingItsTarget) {
    auto rival = make();
    rival->setRacePosition(2);
    rival->setSpeed(1);
    rival->setX(0);
    rival->moveX(1);
    EXPECT_DOUBLE_EQ(rival->currentSpeed, -0.02);
    EXPECT_DOUBLE_EQ(rival->x(), -0.02) << "the step follows the frame's length";
    framesToTarget(*rival);
    const double x = rival->x();
    rival->moveX(1);
    EXPECT_TRUE(rival->moving);
    EXPECT_DOUBLE_EQ(rival->currentSpeed, 0);
    EXPECT_DOUBLE_EQ(rival->x(), x);
    rival->moveX(1);
    EXPECT_FALSE(rival->moving);
}

TEST_F(Rivals, DriftByThePlayersPlace) {
    struct Case {
        int place;
        double speed;
    };
    // Place 0 is outside 1 to 4 and gets the same backward drift as place 4.
    const Case cases[] = {{1, 1}, {2, 0.55}, {3, 0.25}, {4, -0.1}, {0, -0.1}};
    auto rival = make();
    for (const Case& c : cases) {
        rival->setMovementSpeed(c.place);
        EXPECT_DOUBLE_EQ(rival->moveSpeed, c.speed) << c.place;
    }
    rival->setMovementSpeed(1);
    rival->setX(0);
    // From x 0 with a drift of 1, the call with true adds 2 and the plain call adds 1, which ends
    // at 3.
    rival->Update(true);
    EXPECT_DOUBLE_EQ(rival->x(), 2) << "far ahead, twice the drift";
    rival->Update();
    EXPECT_DOUBLE_EQ(rival->x(), 3);
}

TEST_F(Rivals, TheDriftStartsFiveSecondsAfterTheRun) {
    auto rival = make();
    rival->setRacePosition(1);
    rival->setSpeed(3);
    // At 60 frames a second, 299 frames are just under 5 s and 301 just over, so the check
    // brackets the delayed call without resting on the exact frame. The 0.25 is the drift for the
    // player's place 3 given to setSpeed.
    frames(299);
    EXPECT_DOUBLE_EQ(rival->moveSpeed, 0);
    frames(2);
    EXPECT_DOUBLE_EQ(rival->moveSpeed, 0.25);
}

}  // namespace
