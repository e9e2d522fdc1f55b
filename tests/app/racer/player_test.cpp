// The player's dragon on the virtual clock: its physics step (fall, dive, held touch,
// ceiling, landing, the crash threshold, gliding), the knock-backs with their invincibility,
// the carried-sheep bones, the animations the touches and events choose, and what it lets go.
#include "games/DragonRacer/Player.h"

#include <gtest/gtest.h>

#include "tests/app/racer/race_fixture.h"

namespace {

using racertest::RacerFixture;

// One frame of the 60 a second clock. Update() takes it directly, so the physics can be stepped
// without moving any other clock.
constexpr double kStep = 1.0 / 60;
// The stand-in dragon stands 102.5 high (its body, impact clip and sheep box), so over the
// floor of a land tile (y 608) its floor line is int(608 - 51.25) = 556.
constexpr int kFloor = 608;
constexpr double kFloorLine = 556;

// Three clocks are at work: frames() runs timed moves and delays, clock_ runs the figure's
// animation, and Update() runs the physics. A test that only calls Update() never sees a
// knock-back end, and one that only calls frames() never sees the dragon fall.
class PlayerTest : public RacerFixture {
  protected:
    // The reference lasts only as long as player_ holds this dragon; another call replaces it.
    // With endingEvents false, the figure's data lacks the events that normally end an animation.
    Player& make(const std::string& name = "Sablewing", bool endingEvents = true) {
        assets_ = std::make_shared<assets::AssetSet>();
        racertest::addDragon(*assets_, name, endingEvents);
        racertest::addFrames(*assets_, "impact2_", 3, 60, 60);
        racertest::addSounds(*assets_, sm_);
        player_ = std::make_shared<Player>(assets_, name, sm_, clock_);
        player_->setPosition(390, 175);
        // This is the home x to which the dragon returns after a knock-back.
        player_->setStartX(390);
        player_->start = true;
        stage().addChild(player_);
        return *player_;
    }
    // Frames of the clock with the race's physics step and the animation clock in each.
    void fly(int n, int floor = kFloor) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            clock_.advanceTime(kStep);
            player_->Update(kStep, floor);
        }
    }
    ~PlayerTest() override {
        // The figure is registered with clock_, so Destroy() takes it off while that clock still
        // exists.
        if (player_) player_->Destroy();
    }

    // The player is declared last and therefore goes first, before the sound manager and the clock
    // it was given.
    sound::SoundManager sm_;
    skeleton::WorldClock clock_;
    std::shared_ptr<assets::AssetSet> assets_;
    std::shared_ptr<Player> player_;
};

TEST_F(PlayerTest, IsBuiltAtItsPlaceWithItsBoxesAndIdle) {
    Player& p = make();
    EXPECT_EQ(p.name(), "Sablewing");
    EXPECT_EQ(p.currentAnimation(), "idle");
    EXPECT_DOUBLE_EQ(p.getHitbox()->width(), 75);
    EXPECT_DOUBLE_EQ(p.getHitbox()->height(), 40);
    EXPECT_DOUBLE_EQ(p.getHitbox()->x(), -15);
    EXPECT_DOUBLE_EQ(p.getHitbox()->y(), -5);
    // 0.8 × 300 by 0.75 × 100 (armature and impact clip), centred on (0, 15).
    const auto sheepBox = racertest::boxIn(*p.getSheepHitbox(), &p);
    EXPECT_DOUBLE_EQ(sheepBox.w, 240);
    EXPECT_DOUBLE_EQ(sheepBox.h, 75);
    EXPECT_DOUBLE_EQ(sheepBox.x, -120);
    EXPECT_DOUBLE_EQ(sheepBox.y, 15 - 37.5);
    EXPECT_DOUBLE_EQ(p.height(), 102.5);
    EXPECT_FALSE(p.impactClip()->visible()) << "the burst shows only while it plays";
    for (const char* bone : {"SHEEP01", "SHEEP02", "SHEEP03", "SHEEP04"})
        EXPECT_FALSE(p.armature()->boneVisible(bone)) << bone;
}

TEST_F(PlayerTest, ThornglideIsDrawnSmallerWithTheSameHitBox) {
    Player& p = make("Thornglide");
    // The scale sits on the figure's display and not on the player, which is why the hit box keeps
    // its size.
    EXPECT_DOUBLE_EQ(p.armature()->display()->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(p.getHitbox()->width(), 75);
    EXPECT_DOUBLE_EQ(p.getHitbox()->height(), 40);
}

TEST_F(PlayerTest, FallsUnderGravityAndDivesFiveTimesAsFast) {
    Player& p = make();
    // The speed changes first and the new speed moves the dragon in the same step, so even the
    // first step covers 10 / 60 of a unit.
    p.Update(kStep, kFloor);
    EXPECT_DOUBLE_EQ(p.getVelocity(), 10);  // 600 × 1/60
    EXPECT_DOUBLE_EQ(p.y(), 175 + 10 * kStep);
    p.dive();
    EXPECT_TRUE(p.diving);
    EXPECT_DOUBLE_EQ(p.rotation(), 25);
    EXPECT_EQ(p.currentAnimation(), "glide");
    const double y0 = p.y();
    p.Update(kStep, kFloor);
    // Had the dive kept the earlier fall, this would be 10 + 50 = 60.
    EXPECT_DOUBLE_EQ(p.getVelocity(), 50);  // speed zeroed by the dive, then 3000 × 1/60
    EXPECT_DOUBLE_EQ(p.y(), y0 + 50 * kStep);
}

TEST_F(PlayerTest, ADiveEndsOnLandingNoseLevel) {
    Player& p = make();
    p.dive();
    // The limit of 120 steps lets a dive that never lands fail the test instead of hanging it.
    for (int i = 0; i < 120 && p.diving; ++i) p.Update(kStep, kFloor);
    EXPECT_FALSE(p.diving);
    EXPECT_DOUBLE_EQ(p.rotation(), 0);
    for (int i = 0; i < 60; ++i) p.Update(kStep, kFloor);
    EXPECT_DOUBLE_EQ(p.y(), kFloorLine);
    EXPECT_DOUBLE_EQ(p.getVelocity(), 0);
}

TEST_F(PlayerTest, AHeldTouchClimbsAtMostThreeHundredAndStopsAtTheCeiling) {
    Player& p = make();
    p.StartFly();
    EXPECT_EQ(p.currentAnimation(), "flying");
    // Each step adds −45. The seventh would reach −315 and is held at −300.
    const double expected[7] = {-45, -90, -135, -180, -225, -270, -300};
    for (double v : expected) {
        p.Update(kStep, kFloor);
        EXPECT_DOUBLE_EQ(p.getVelocity(), v);
    }
    // Two seconds at 300 a second is far more than the way up to y 50, so this proves the stop.
    // The speed is cleared there too, which is why the next free step gives exactly 10.
    for (int i = 0; i < 120; ++i) p.Update(kStep, kFloor);
    EXPECT_DOUBLE_EQ(p.y(), 50);
    EXPECT_DOUBLE_EQ(p.getVelocity(), 0);
    p.EndFly();
    p.Update(kStep, kFloor);
    EXPECT_DOUBLE_EQ(p.getVelocity(), 10) << "released, gravity turns the climb into a fall";
}

TEST_F(PlayerTest, LandsOnTheFloorLineExactly) {
    Player& p = make();
    p.setY(550);
    for (int i = 0; i < 30; ++i) p.Update(kStep, kFloor);
    EXPECT_DOUBLE_EQ(p.y(), kFloorLine);
    EXPECT_DOUBLE_EQ(p.getVelocity(), 0);
}

TEST_F(PlayerTest, GroundRisingMoreThanThirtyCrashesAndUpToThirtyLands) {
    // The line is cut down to a whole number before the compare: 577 − 51.25 = 525.75 becomes 525,
    // which is 31 above 556, and 578 gives 526, which is 30 above.
    struct Case {
        int floor;         // the new floor's y
        bool crashes;      // the floor line int(floor - 51.25) against y 556
        double yAfterOne;  // where the dragon is after that step
    };
    const Case cases[] = {
        {577, true, kFloorLine},  // line 525: 31 above
        {578, false, 526},        // line 526: 30 above, it lands on it
        {608, false, kFloorLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        Player& p = make();
        p.setY(kFloorLine);
        p.Update(kStep, c.floor);
        EXPECT_EQ(p.groundHit, c.crashes);
        EXPECT_EQ(p.invincible, c.crashes);
        // A crash leaves y unchanged in this step, since the move up to the new floor runs on the
        // frame clock, which does not advance here.
        EXPECT_DOUBLE_EQ(p.y(), c.yAfterOne);
        // The next make() replaces the dragon, so this one is let go by hand. The tweener is
        // shared, and the crash's unfinished move would otherwise carry over into the next case.
        p.Destroy();
        player_.reset();
        tween::Tweener::instance().killAll();
    }
}

TEST_F(PlayerTest, AGlidingDragonCannotSink) {
    Player& p = make();
    p.setY(300);
    p.setGliding(true);
    // With no touch held, only gravity acts, and the glide has to cancel it. The dive below tests
    // the same against five times the pull.
    p.EndFly();
    fly(10);
    EXPECT_DOUBLE_EQ(p.y(), 300);
    p.dive();
    fly(10);
    EXPECT_DOUBLE_EQ(p.y(), 300);
    p.StartFly();
    fly(3);
    EXPECT_LT(p.y(), 300) << "it still climbs";
}

TEST_F(PlayerTest, AHitKnocksBackAndLeavesItInvincibleForTwoAndAHalfSeconds) {
    Player& p = make();
    p.setY(300);
    p.setGliding(true);
    p.Hit();
    EXPECT_TRUE(p.hit);
    EXPECT_TRUE(p.invincible);
    EXPECT_FALSE(p.getGliding()) << "a hit ends a glide";
    EXPECT_EQ(p.currentAnimation(), "impact");
    EXPECT_TRUE(p.impactClip()->isPlaying());
    EXPECT_TRUE(p.impactClip()->visible());
    // Which of the three sounds plays is not fixed, so any one of them will do.
    EXPECT_TRUE(sm_.isPlaying("hit_1") || sm_.isPlaying("hit_2") || sm_.isPlaying("hit_3"));
    frames(30);  // 0.5 s
    EXPECT_FALSE(p.impactClip()->visible()) << "three frames at 12 a second are over";
    EXPECT_FALSE(p.hit);
    // The knock-back takes the dragon 40 left of its home at 390. It is over at 0.5 s, and the 2 s
    // of invincibility that follow make up the 2.5 s.
    EXPECT_DOUBLE_EQ(p.x(), 350);
    frames(30);  // 1.0 s: back home
    EXPECT_DOUBLE_EQ(p.x(), 390);
    EXPECT_TRUE(p.invincible);
    frames(87);  // 2.45 s
    EXPECT_TRUE(p.invincible);
    frames(6);  // 2.55 s
    EXPECT_FALSE(p.invincible);
    frames(40);
    EXPECT_DOUBLE_EQ(p.armature()->display()->alpha(), 1) << "the blink ends";
}

TEST_F(PlayerTest, ASecondHitIsIgnoredWhileKnockedBack) {
    Player& p = make();
    p.Hit();
    frames(10);
    const double x = p.x();
    p.Hit();
    frames(1);
    EXPECT_GT(p.x(), x - 40 + 1) << "no second knock-back from the new place";
}

TEST_F(PlayerTest, HeldTouchDoesNotLiftItDuringAKnockBack) {
    Player& p = make();
    p.setY(300);
    p.Hit();
    p.StartFly();
    p.Update(kStep, kFloor);
    // Gravity alone gives 600 / 60 = 10, where a held touch would have given −45.
    EXPECT_DOUBLE_EQ(p.getVelocity(), 10);
}

TEST_F(PlayerTest, ACrashDuringInvincibilityRestartsItsCount) {
    Player& p = make();
    p.setY(kFloorLine);
    p.Hit();
    // The knock-back ended at 0.5 s and invincibility was due to end at 2.5 s. A crash still
    // counts during that time, and it sets a new end 2 s after its own move.
    frames(60);            // 1.0 s
    p.Update(kStep, 577);  // the ground rises 31
    EXPECT_TRUE(p.groundHit);
    EXPECT_FALSE(p.hit);
    frames(30);  // 1.5 s: the crash's move is over
    EXPECT_FALSE(p.groundHit);
    // 525 is the line of the new floor at 577.
    EXPECT_DOUBLE_EQ(p.y(), 525);
    frames(60);  // 2.5 s: the first hit's end of invincibility was cancelled
    EXPECT_TRUE(p.invincible);
    frames(57);  // 3.45 s
    EXPECT_TRUE(p.invincible);
    frames(6);  // 3.55 s: 2 s after the move ended
    EXPECT_FALSE(p.invincible);
}

TEST_F(PlayerTest, ACrashDuringAnObstacleKnockBackStopsIt) {
    Player& p = make();
    p.setY(kFloorLine);
    p.Hit();
    // After 10 frames the knock-back is still under way, so here the crash has to end hit itself.
    frames(10);
    p.Update(kStep, 577);
    EXPECT_FALSE(p.hit);
    EXPECT_TRUE(p.groundHit);
    frames(30);
    EXPECT_FALSE(p.groundHit);
}

TEST_F(PlayerTest, PickUpLastsASecond) {
    Player& p = make();
    p.Attack();
    EXPECT_TRUE(p.attacking);
    EXPECT_EQ(p.currentAnimation(), "pickUp");
    p.StartFly();
    EXPECT_EQ(p.currentAnimation(), "pickUp") << "a touch does not cut the pick-up short";
    // The pick-up lasts 60 frames: 59 leave it running and 61 are past it. The touch begun
    // meanwhile is still held, so "flying" follows.
    frames(59);
    EXPECT_TRUE(p.attacking);
    frames(2);
    EXPECT_FALSE(p.attacking);
    EXPECT_EQ(p.currentAnimation(), "flying");
}

TEST_F(PlayerTest, TheBoostRollsUntilDoneRoll) {
    Player& p = make();
    p.playBoost();
    EXPECT_TRUE(p.isRolling);
    EXPECT_EQ(p.currentAnimation(), "speedUp");
    EXPECT_TRUE(sm_.isPlaying("speedBoost"));
    p.StartFly();
    EXPECT_EQ(p.currentAnimation(), "speedUp");
    // fly() is needed here, since "doneRoll" comes from the animation, which frames() alone does
    // not advance.
    fly(30);
    EXPECT_TRUE(p.isRolling);
    fly(8);  // past 0.6 s: "doneRoll"
    EXPECT_FALSE(p.isRolling);
    EXPECT_EQ(p.currentAnimation(), "flying");
}

TEST_F(PlayerTest, AnEndingEventTheDataNeverFiresDoesNotLockTheDragon) {
    Player& p = make("Sablewing", false);
    p.playBoost();
    // 0.75 s is past the animation's 0.6 s, so its completion ends the boost in place of the
    // event. No touch is held, hence "glide" and not "flying".
    fly(45);
    EXPECT_FALSE(p.isRolling) << "the boost ends with its animation";
    EXPECT_EQ(p.currentAnimation(), "glide");
    p.setY(300);
    p.Hit();
    fly(40);
    EXPECT_EQ(p.currentAnimation(), "glide") << "the impact ends with its animation";
    p.StartFly();
    EXPECT_EQ(p.currentAnimation(), "flying");
}

TEST_F(PlayerTest, TheCarriedSheepBones) {
    Player& p = make();
    p.showSheep(1);
    p.showSheep(2);
    // Numbers 1 to 3 show their own bones, while the fourth is reached only through the call with
    // 0 and true below.
    p.showSheep(4);
    EXPECT_TRUE(p.armature()->boneVisible("SHEEP01"));
    EXPECT_TRUE(p.armature()->boneVisible("SHEEP02"));
    EXPECT_FALSE(p.armature()->boneVisible("SHEEP03"));
    EXPECT_FALSE(p.armature()->boneVisible("SHEEP04")) << "showSheep(4) shows nothing";
    p.setBlackSheep(true);
    p.showSheep(0, true);
    EXPECT_TRUE(p.armature()->boneVisible("SHEEP04"));
    p.hideSheep(2);
    EXPECT_FALSE(p.armature()->boneVisible("SHEEP02"));
    EXPECT_TRUE(p.getBlackSheep());
    // 0 hides all four bones and also clears the black sheep flag, unlike a single number such as
    // the 2 above.
    p.hideSheep(0);
    for (const char* bone : {"SHEEP01", "SHEEP02", "SHEEP03", "SHEEP04"})
        EXPECT_FALSE(p.armature()->boneVisible(bone)) << bone;
    EXPECT_FALSE(p.getBlackSheep());
}

TEST_F(PlayerTest, DestroyLetsGoOfItsFigureButNotTheSetsPictures) {
    Player& p = make();
    auto atlas = assets_->getTextureAtlas("charTextureSablewing");
    // This copy keeps the figure alive, so that its state can still be read after the player has
    // let go of it.
    auto armature = p.armature();
    EXPECT_TRUE(clock_.contains(armature.get()));
    p.Destroy();
    p.Destroy();  // twice is harmless
    EXPECT_FALSE(clock_.contains(armature.get()));
    EXPECT_TRUE(armature->isDisposed());
    EXPECT_EQ(p.parent(), nullptr);
    // The atlas belongs to the asset set, which can build several dragons. If Destroy() disposed
    // of it, the second dragon below would have no pictures.
    ASSERT_TRUE(assets_->getTextureAtlas("charTextureSablewing"));
    EXPECT_TRUE(atlas->getTexture("dragon/body")) << "the set's atlas keeps its pictures";
    // A second dragon from the same set still builds and draws.
    auto again = std::make_shared<Player>(assets_, "Sablewing", sm_, clock_);
    EXPECT_DOUBLE_EQ(again->armature()->display()->width(), 200);
    again->Destroy();
}

}  // namespace
