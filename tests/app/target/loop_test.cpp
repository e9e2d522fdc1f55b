// The pop-up loop on the forest and the ice cave: which figure a spawn step raises, the ramp,
// the shots and the scoring, all on the virtual clock with a seeded random source.
#include <algorithm>
#include <set>

#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/tween/tweener.h"
#include "tests/app/target/target_fixture.h"

namespace targettest {
namespace {

// Starts each test in the forest with "easy" picked and nothing pending, so a figure rises only
// when the test calls raiseOne() or raise(), or runs timerComplete() itself.
class TargetLoop : public TargetFixture {
  protected:
    void SetUp() override {
        enterGame();
        pick("easy");
        // Picking a difficulty leads into the start sequence. settle() removes its pending calls,
        // which would otherwise begin play as soon as a test runs enough frames.
        settle();
    }
    // The figures whose state is a rising one.
    std::vector<std::size_t> risen() {
        std::vector<std::size_t> up;
        for (std::size_t i = 0; i < game().armatureVector.size(); ++i) {
            // A figure has one of two animation families: one resting in "idle" rises by "in1",
            // one resting in "idle2" by "in2". Both have to be looked for here.
            const std::string& s = game().armatureVector[i]->state();
            if (s == "in1" || s == "in2") up.push_back(i);
        }
        return up;
    }
    // Every figure down again with room for many up, the sheep schedule kept.
    void sinkAllKeepingSheepSchedule() {
        // settle() ends in resetLoop(), which also starts the sheep schedule afresh, so the three
        // schedule fields are carried across it. A plain settle() between rises would mean that no
        // sheep ever comes due.
        const int counter = game().sheepCounter, target = game().sheepTargetNum;
        const bool go = game().sheepGo;
        settle();
        game().maxMonkeys = 100;
        game().sheepCounter = counter;
        game().sheepTargetNum = target;
        game().sheepGo = go;
    }
    // One spawn step on a settled stage; the index it raised, or -1.
    int raiseOne() {
        // The step reports nothing itself, so the raised figure is found by comparing the risen
        // indices before and after. The result is -1 when the limit is reached or no figure can
        // pass.
        const auto before = risen();
        game().timerComplete();
        // Each step books the next one on the Tweener. Left pending, it would raise further
        // figures during later waits and upset the tests that compare pendingCount().
        tween::Tweener::instance().killDelayedCalls({&game(), "timerComplete"});
        const auto after = risen();
        for (std::size_t i : after)
            if (std::find(before.begin(), before.end(), i) == before.end())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(TargetLoop, ForestHasItsThirtyEightFiguresAndTheDragonLast) {
    ASSERT_EQ(game().armatureVector.size(), 39u);
    ASSERT_EQ(game().spriteArray.size(), 39u);
    // Has 38 entries for 39 figures: the dragon at index 38 sits in no hole. Any index into
    // posArray must therefore stay below the last figure.
    const std::vector<int> holes = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5,  5,  5,
                                    6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10};
    EXPECT_EQ(game().posArray, holes);
    EXPECT_EQ(game().armatureVector.front()->kind(), "Korrub");
    EXPECT_EQ(game().armatureVector.back()->kind(), "SablewingSize100");
    EXPECT_EQ(game().armatureVector.back()->state(), "idle");
    // Hole 1 as the layout places it.
    const gpu::DisplayObjectPtr& sheep = game().spriteArray[3];
    EXPECT_EQ(sheep->name(), "SheepSize000");
    EXPECT_DOUBLE_EQ(sheep->x(), 292);
    EXPECT_DOUBLE_EQ(sheep->y(), 111);
    EXPECT_DOUBLE_EQ(game().spriteArray[2]->scaleX(), -0.8);
    // Holes 1 to 4 hold four figures each, indices 0 to 15, so 16 is the first figure of hole 5.
    // It rests in the second animation family.
    EXPECT_EQ(game().armatureVector[16]->state(), "idle2");  // hole 5
}

// A sheep comes due only after several rises under one schedule. settle() restarts the schedule
// before each single step, so none of the 400 trials may raise one.
TEST_F(TargetLoop, SpawnNeverRaisesTheFirstFigureTheDragonOrAnUndueSheep) {
    std::set<int> raised;
    for (int trial = 0; trial < 400; ++trial) {
        settle();
        const int i = raiseOne();
        // Covers two failures at once: -1, when nothing rose, and 0, the first figure, which the
        // spawn step has to pass over.
        ASSERT_GE(i, 1) << "trial " << trial;
        raised.insert(i);
        EXPECT_NE(game().armatureVector[static_cast<std::size_t>(i)]->kind(), "SheepSize000");
        EXPECT_EQ(game().currentMonkeys, 1);
        // The list holds hole numbers, not figure indices: raising figure 16 would leave {5} in
        // it.
        EXPECT_EQ(game().playingArray,
                  std::vector<int>{game().posArray[static_cast<std::size_t>(i)]});
    }
    EXPECT_EQ(raised.count(0), 0u);
    EXPECT_EQ(raised.count(38), 0u);
    EXPECT_GT(raised.size(), 20u);  // spread over the hunters of the stage
}

// Checks two rules of the choice. With a limit of 3 the kinds standing must all differ, while with
// 6 a kind may come twice; in both cases no two figures share a hole.
TEST_F(TargetLoop, BelowFourTheKindsUpDifferAndHolesNeverRepeat) {
    for (int trial = 0; trial < 100; ++trial) {
        settle();
        game().maxMonkeys = 3;
        for (int k = 0; k < 3; ++k) ASSERT_GE(raiseOne(), 1);
        std::set<std::string> kinds(game().hunterArray.begin(), game().hunterArray.end());
        // hunterArray holds the kind of each standing figure, so a set smaller than the number
        // raised means that a kind came twice.
        EXPECT_EQ(kinds.size(), 3u) << "trial " << trial;
        std::set<int> holes(game().playingArray.begin(), game().playingArray.end());
        EXPECT_EQ(holes.size(), 3u);
        EXPECT_EQ(raiseOne(), -1) << "the limit holds";
    }
    bool repeated = false;
    // A repeated kind is allowed but not certain in one trial, so up to 50 are tried and the first
    // repeat ends the loop. The distinct holes are checked in each trial that runs.
    for (int trial = 0; trial < 50 && !repeated; ++trial) {
        settle();
        game().maxMonkeys = 6;
        for (int k = 0; k < 6; ++k) ASSERT_GE(raiseOne(), 1);
        std::set<std::string> kinds(game().hunterArray.begin(), game().hunterArray.end());
        std::set<int> holes(game().playingArray.begin(), game().playingArray.end());
        EXPECT_EQ(holes.size(), 6u);
        repeated = kinds.size() < 6;
    }
    EXPECT_TRUE(repeated) << "from a limit of 4 kinds may repeat";
}

// Follows one sheep schedule through a whole round: six rises that only count, the seventh that
// makes a sheep due, the wait until one rises, and the count to the next. The figures are sunk
// between rises without touching the schedule.
TEST_F(TargetLoop, TheSheepIsDueAtTheSeventhFigureAndAgainFiveToEightLater) {
    sinkAllKeepingSheepSchedule();
    for (int k = 1; k <= 6; ++k) {
        ASSERT_GE(raiseOne(), 1);
        EXPECT_FALSE(game().sheepGo) << "after " << k;
        // The count starts at 1, so it reads 2 after the first rise and 7 after the sixth. The
        // seventh rise sets the flag and puts the count back to 0.
        EXPECT_EQ(game().sheepCounter, k + 1);
        sinkAllKeepingSheepSchedule();
    }
    ASSERT_GE(raiseOne(), 1);
    EXPECT_TRUE(game().sheepGo) << "due at the seventh";
    EXPECT_EQ(game().sheepCounter, 0);
    // This target governs the round after the sheep. With 6, target - 2 = 4 figures rise with no
    // sheep due and the fifth makes one due; with 9 it is seven and the eighth. That gives the
    // five to eight of the test's name.
    const int target = game().sheepTargetNum;
    EXPECT_GE(target, 6);
    EXPECT_LE(target, 9);
    // While due, the counter stands still until a sheep rises; the sheep counts as 1.
    bool sheepRose = false;
    // Being due only admits sheep to the random choice, so other figures may still rise first. The
    // guard keeps the test from looping for ever if no sheep comes.
    for (int guard = 0; guard < 300 && !sheepRose; ++guard) {
        sinkAllKeepingSheepSchedule();
        const int i = raiseOne();
        ASSERT_GE(i, 1);
        sheepRose = game().armatureVector[static_cast<std::size_t>(i)]->isSheep();
        if (!sheepRose) {
            EXPECT_EQ(game().sheepCounter, 0);
        }
    }
    ASSERT_TRUE(sheepRose);
    EXPECT_FALSE(game().sheepGo);
    EXPECT_EQ(game().sheepCounter, 1);
    for (int k = 0; k < target - 2; ++k) {
        sinkAllKeepingSheepSchedule();
        ASSERT_GE(raiseOne(), 1);
        EXPECT_FALSE(game().sheepGo);
    }
    sinkAllKeepingSheepSchedule();
    ASSERT_GE(raiseOne(), 1);
    EXPECT_TRUE(game().sheepGo) << target - 1 << " figures after the sheep";
}

// Calls the ramp step directly instead of waiting minutes of virtual time. The limit is 1 plus the
// number of steps, capped at 10, so the ninth step reaches 10 and the tenth changes nothing. The
// multiplier drops from 1 to 0 at the second step and stays there.
TEST_F(TargetLoop, TheRampRaisesTheLimitNineTimesAndShortensTheDelay) {
    struct Row {
        int steps, limit, multiplier;
    };
    // Ramp steps so far at 0, 30, 60, 90 and 270 s, and past the ninth.
    for (const Row& row :
         {Row{0, 1, 1}, Row{1, 2, 1}, Row{2, 3, 0}, Row{3, 4, 0}, Row{9, 10, 0}, Row{10, 10, 0}}) {
        settle();
        for (int i = 0; i < row.steps; ++i) game().IncreaseMonkeys();
        tween::Tweener::instance().killDelayedCalls({&game(), "IncreaseMonkeys"});
        EXPECT_EQ(game().maxMonkeys, row.limit) << row.steps << " steps";
        EXPECT_EQ(game().TimeMultiplier, row.multiplier) << row.steps << " steps";
    }
}

TEST_F(TargetLoop, TheFirstRampStepComesThirtySecondsAfterPlayStarts) {
    tween::Tweener::instance().killDelayedCalls({&game(), "StartGame"});
    // Called directly so that play starts at a known moment on the virtual clock, with no
    // countdown before it. A StartGame still pending would start play a second time, hence the
    // kill just before.
    game().StartGame();
    // No figure rises, so none sinks back unshot and ends the game by misses.
    tween::Tweener::instance().killDelayedCalls({&game(), "timerComplete"});
    // The two waits bracket the step: at 29.9 s the limit is still 1, and at 30.1 s it is 2. The
    // margin on either side leaves room for time advancing in whole frames.
    wait(29.9);
    EXPECT_EQ(game().maxMonkeys, 1);
    wait(0.2);
    EXPECT_EQ(game().maxMonkeys, 2);
    EXPECT_EQ(game().TimeMultiplier, 1);
}

TEST_F(TargetLoop, ATapLeftOrRightOfTheMiddleFiresThatWayFromThatSideOfTheDragon) {
    struct Case {
        const char* kind;
        int hole;
        const char* animation;
        double orbX;
    };
    // The same kind is used in both cases, so only the hole, and with it the side of the stage
    // that is tapped, can account for the different animation and starting point.
    for (const Case& c :
         {Case{"Hunter01", 6, "Fire Left", 653}, Case{"Hunter01", 8, "Fire right", 715}}) {
        settle();
        const std::size_t i = figureAt(c.kind, c.hole);
        raise(i);
        const gpu::Point at = middleOf(i);
        // Only the touch-down is sent, and no frame runs before the next checks. They therefore
        // see the orb where the shot starts, and show that firing does not wait for the finger to
        // lift.
        touchRoot(core::TouchPhase::Began, at.x, at.y);
        EXPECT_EQ(game().armatureVector.back()->state(), c.animation) << c.hole;
        EXPECT_DOUBLE_EQ(game().shotOrb()->x(), c.orbX);
        EXPECT_DOUBLE_EQ(game().shotOrb()->y(), 613);
        wait(0.2);
        EXPECT_DOUBLE_EQ(game().shotOrb()->x(), 1500) << "parked after the arrival";
        EXPECT_EQ(game().armatureVector[i]->state(), "hit1");
    }
    // One point for each of the two hits. The settle() between the cases resets the loop but
    // leaves the score alone, so the points add up.
    EXPECT_EQ(game().score, 2);
    EXPECT_EQ(game().scoreText()->text(), "2/30");
}

TEST_F(TargetLoop, TapsOnFiguresDownInTheirHolesFireNothing) {
    const std::size_t i = figureAt("Hunter01", 8);
    const gpu::Point at = middleOf(i);
    touchRoot(core::TouchPhase::Began, at.x, at.y);
    // The dragon is the last figure of the list. Its unchanged state and the orb still parked at
    // 1500 show together that no shot began.
    EXPECT_EQ(game().armatureVector.back()->state(), "idle");
    EXPECT_DOUBLE_EQ(game().shotOrb()->x(), 1500);
}

// Runs three endings on one miss count: a sheep that is hit costs a miss, a hunter that sinks
// unshot costs a miss, and a sheep that sinks unshot costs none.
TEST_F(TargetLoop, ASheepHitAndAnUnshotHunterEachCostAMissFilledFromTheLeft) {
    const std::size_t sheep = figureAt("SheepSize000", 7);
    raise(sheep);
    const gpu::Point at = middleOf(sheep);
    tapRoot(at.x, at.y);
    // raise() brought the count to 1. It falls back to 0 once the loop has taken the hit sheep off
    // its books, by when the miss has been counted too.
    ASSERT_TRUE(runUntil([&] { return game().currentMonkeys == 0; }, 10));
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().currentNumOfMiss, 1);
    EXPECT_TRUE(game().missMarks()[0]->visible());
    EXPECT_FALSE(game().missMarks()[1]->visible());

    const std::size_t hunter = figureAt("Korrub", 8);
    raise(hunter);
    ASSERT_TRUE(runUntil([&] { return game().armatureVector[hunter]->state() == "idle"; }, 10));
    EXPECT_EQ(game().currentNumOfMiss, 2);
    EXPECT_TRUE(game().missMarks()[1]->visible());
    // A figure that sinks must also free its hole and its kind. Entries left behind in either list
    // would keep blocking later spawn steps.
    EXPECT_EQ(game().currentMonkeys, 0);
    EXPECT_TRUE(game().playingArray.empty());
    EXPECT_TRUE(game().hunterArray.empty());

    // A sheep that sinks back unshot costs nothing.
    raise(sheep);
    ASSERT_TRUE(runUntil([&] { return game().armatureVector[sheep]->state() == "idle"; }, 10));
    EXPECT_EQ(game().currentNumOfMiss, 2);
}

// The shot must be fired before the misses are counted, because a tap made after the fifth miss
// fires nothing. Only in this order does a hit arrive in a game that is already lost.
TEST_F(TargetLoop, TheFifthMissEndsTheGameAndALateShotChangesNothing) {
    const std::size_t hunter = figureAt("Hunter02", 6);
    raise(hunter);
    // A late hit wrongly counted would make 30, and would show both in the score and in the
    // "GreatJob" picture.
    game().score = 29;  // one hit from the goal
    const gpu::Point at = middleOf(hunter);
    touchRoot(core::TouchPhase::Began, at.x, at.y);  // the shot is in the air
    missFiveTimes();
    EXPECT_EQ(game().currentNumOfMiss, 5);
    for (const auto& mark : game().missMarks()) EXPECT_TRUE(mark->visible());
    wait(0.3);
    EXPECT_EQ(game().score, 29) << "the late shot scores nothing";
    EXPECT_EQ(game().picture("GreatJob")->alpha(), 0) << "and opens no next stage";
    EXPECT_GT(game().picture("SorryTryAgain")->alpha(), 0);
    // Taps after the fifth miss fire nothing.
    raise(hunter);
    touchRoot(core::TouchPhase::Began, at.x, at.y);
    EXPECT_DOUBLE_EQ(game().shotOrb()->x(), 1500);
}

TEST_F(TargetLoop, ReachingTheGoalWinsTheStageAndLaterSinkingCostsNothing) {
    // One hit short of the forest's goal of 30. The second figure is raised as well so that it is
    // still standing when the stage is won; its sinking unshot would cost a miss during play.
    game().score = 29;
    const std::size_t a = figureAt("Hunter01", 7), b = figureAt("Korrub", 9);
    raise(a);
    raise(b);
    const gpu::Point at = middleOf(a);
    tapRoot(at.x, at.y);
    wait(0.2);
    EXPECT_EQ(game().score, 30);
    EXPECT_EQ(game().scoreText()->text(), "30/30");
    EXPECT_GT(game().picture("GreatJob")->alpha(), 0);
    ASSERT_TRUE(runUntil([&] { return game().armatureVector[b]->state() == "idle"; }, 10));
    EXPECT_EQ(game().currentNumOfMiss, 0);
    // Taps before "GreatJob" is fully shown do nothing; the first after it moves on.
    tapRoot(683, 384);
    ASSERT_TRUE(runUntil([&] { return game().picture("GreatJob")->alpha() == 1; }, 3));
    // The early tap at the stage's middle must not have started the change of stage, so the
    // loading cover still has to be clear here.
    EXPECT_EQ(game().loadingCover()->alpha(), 0);
    tapRoot(683, 384);
    EXPECT_EQ(game().picture("GreatJob")->alpha(), 0);
    ASSERT_TRUE(runUntil([&] { return game().stageShown() == 2; }, 30));
    // The 30 points move to the running total and the stage score starts again at 0 against the
    // next goal of 50.
    EXPECT_EQ(game().totalScore, 30);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().pointsNeeded, 50);
    EXPECT_EQ(game().scoreText()->text(), "0/50");
    EXPECT_EQ(game().highScoreStars, 2);
    EXPECT_EQ(game().armatureVector.size(), 32u);
}

// The limit is set to 10 but the stage has 8 holes, so the holes and not the limit stop the
// spawning: of ten steps, eight raise a figure and the last two return -1.
TEST_F(TargetLoop, OnTheIceCaveWithEveryHoleUpNothingRisesAndTheNextStepIsDue) {
    winStage();
    ASSERT_EQ(game().stageShown(), 2);
    settle();
    game().maxMonkeys = 10;
    game().TimeMultiplier = 0;
    int raised = 0;
    for (int k = 0; k < 10; ++k) raised += raiseOne() >= 0 ? 1 : 0;
    EXPECT_EQ(raised, 8) << "one figure per hole";
    EXPECT_EQ(game().currentMonkeys, 8);
    // raiseOne() has removed the step it booked, so no spawn step is pending here. The one extra
    // call counted below is the next step, booked although nothing rose; without it the spawning
    // would stop for good.
    const std::size_t pending = tween::Tweener::instance().pendingCount();
    game().timerComplete();  // returns: nothing can pass
    EXPECT_EQ(game().currentMonkeys, 8);
    EXPECT_EQ(tween::Tweener::instance().pendingCount(), pending + 1) << "the next step is due";
    // Hole 1 has no sheep and never shows its Korrub.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(game().posArray[i], 1);
    // Eight figures rose, one per hole, so hole 1 is taken by one of its other figures while the
    // first still rests.
    EXPECT_EQ(game().armatureVector[0]->state(), "idle2");
}

}  // namespace
}  // namespace targettest

namespace targettest {
namespace {

// Has the set-up of TargetLoop under its own suite name, for figures made with a null armature.
class TargetStandIns : public TargetLoop {};

TEST_F(TargetStandIns, AFigureThatCannotBeBuiltNeverRisesAndPlayGoesOn) {
    auto& figures = game().armatureVector;
    const std::size_t kept = figureAt("Hunter02", 7);
    for (std::size_t i = 1; i + 1 < figures.size(); ++i)
        if (i != kept) figures[i] = std::make_shared<Target>(figures[i]->kind(), nullptr);
    for (int trial = 0; trial < 20; ++trial) {
        settle();
        EXPECT_EQ(raiseOne(), static_cast<int>(kept));
    }
    // With the last candidate replaced too, a step finds nothing to raise. It must still book its
    // successor, as on a stage whose holes are full.
    figures[kept] = std::make_shared<Target>(figures[kept]->kind(), nullptr);
    settle();
    const std::size_t pending = tween::Tweener::instance().pendingCount();
    game().timerComplete();
    EXPECT_EQ(game().currentMonkeys, 0) << "nothing that shows nothing rises";
    EXPECT_EQ(tween::Tweener::instance().pendingCount(), pending + 1) << "the next step is due";
}

TEST_F(TargetStandIns, AnAnimationTheDataLacksCountsAsDoneAtOnceAndAStandInShowsNothing) {
    // Borrows the armature of one of the game's figures, so a real animation can be played and the
    // unknown name compared with it.
    Target figure("Hunter01", game().armatureVector[1]->armature());
    figure.play("in1");
    EXPECT_FALSE(figure.isComplete());
    figure.play("no such animation");
    EXPECT_EQ(figure.state(), "no such animation");
    EXPECT_TRUE(figure.isComplete());

    // A null armature still gives a usable figure: its sprite carries the kind as its name but has
    // no extent, and play() completes at once instead of failing.
    Target missing("Korrub", nullptr);
    EXPECT_FALSE(missing.built());
    EXPECT_EQ(missing.sprite()->name(), "Korrub");
    EXPECT_DOUBLE_EQ(missing.sprite()->getBounds(nullptr).width, 0);
    missing.play("in1");
    EXPECT_TRUE(missing.isComplete());
}

}  // namespace
}  // namespace targettest
