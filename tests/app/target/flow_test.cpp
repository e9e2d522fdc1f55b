// The target game's flow: the difficulty screen, the start sequence, the three end screens
// with the board, the replay from the ship back to the forest, and home.
#include "Root.h"
#include "Zentrova.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/text_field.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tweener.h"
#include "tests/app/target/target_fixture.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"

namespace targettest {
namespace {

// Each test begins on the difficulty screen, with nothing picked yet.
class TargetFlow : public TargetFixture {
  protected:
    void SetUp() override { enterGame(); }
};

TEST_F(TargetFlow, EachDifficultySetsItsGoalsAndOnlyTheFirstPickCounts) {
    struct Case {
        const char* difficulty;
        int forest, ice;
    };
    for (const Case& c : {Case{"easy", 30, 50}, Case{"medium", 60, 100}, Case{"master", 90, 150}}) {
        // SetUp has already entered the game for the first case. The later ones need a fresh game,
        // because picking removes the difficulty screen.
        if (c.forest != 30) {
            leaveGame();
            enterGame();
        }
        EXPECT_TRUE(game().soundPlaying("Select_Dragon"));
        EXPECT_EQ(game().difficultyScreen().size(), 8u);
        pick(c.difficulty);
        EXPECT_EQ(game().difficulty, c.difficulty);
        EXPECT_EQ(game().pointsNeeded, c.forest);
        EXPECT_EQ(game().scoreText()->text(), "0/" + std::to_string(c.forest));
        EXPECT_FALSE(game().canTap);
        EXPECT_TRUE(game().difficultyScreen().empty()) << "the screen is gone";
        EXPECT_FALSE(game().soundPlaying("Select_Dragon"));
        // Winning the forest moves on to the ice cave, whose goal also depends on the difficulty:
        // easy goes from 30 to 50, master from 90 to 150.
        winStage();
        EXPECT_EQ(game().pointsNeeded, c.ice);
        EXPECT_EQ(game().scoreText()->text(), "0/" + std::to_string(c.ice));
    }
}

// Measured from the pick, the count-down text appears at 6 s, play starts at 10 s and the first
// figure rises at 11 s.
TEST_F(TargetFlow, TheStartSequenceCountsDownAndStartsPlayTenSecondsAfterThePick) {
    pick("easy");
    const double picked = now();
    EXPECT_FALSE(game().soundPlaying("Select_Dragon"));
    const auto& countDown = game().countDown();
    EXPECT_EQ(game().root()->getChildIndex(countDown.get()), game().root()->numChildren() - 1)
        << "raised to the top";
    // The text box may still be null while waiting, so it is tested before its alpha is read.
    ASSERT_TRUE(
        runUntil([&] { return countDown->textBox() && countDown->textBox()->alpha() > 0; }, 7));
    EXPECT_NEAR(now() - picked, 6, 0.05);
    // The first spawn step comes 1 s after play starts, with nothing up: it raises a figure.
    ASSERT_TRUE(runUntil([this] { return game().currentMonkeys == 1; }, 6));
    EXPECT_NEAR(now() - picked, 11, 0.05);
    EXPECT_EQ(game().maxMonkeys, 1);
}

TEST_F(TargetFlow, LosingOnTheForestShowsSorryAndABoardOfOneStar) {
    pick("easy");
    settle();
    // The score is set directly and stays below the goal of 30, so the stage cannot count as won
    // before the misses end it.
    game().score = 12;
    missFiveTimes();
    EXPECT_TRUE(game().soundPlaying("gameOver"));
    tapRoot(683, 384);  // before the picture is fully shown: nothing
    EXPECT_FALSE(game().board());
    openBoard();
    EXPECT_EQ(game().totalScore, 12);
    EXPECT_EQ(game().board()->stars(), 1);
    EXPECT_EQ(game().board()->shownTable(), "Hunter");
    EXPECT_EQ(game().picture("SorryTryAgain")->alpha(), 1) << "stays beneath the board";
}

// The total adds the medium forest's goal of 60 to the 7 points scored here, giving 67. Losing on
// the second stage gives two stars.
TEST_F(TargetFlow, LosingOnTheIceCaveCountsTheForestsGoalAndTwoStars) {
    pick("medium");
    winStage();
    ASSERT_EQ(game().stageShown(), 2);
    settle();
    game().score = 7;
    missFiveTimes();
    openBoard();
    EXPECT_EQ(game().totalScore, 67);
    EXPECT_EQ(game().board()->stars(), 2);
}

// The endless stage still has a number for its goal, 9999, but the score text ends at the slash
// and the infinity sign stands in for it.
TEST_F(TargetFlow, TheShipIsEndlessAndEndsWithAmazingPraiseAndThreeStarsAtAHundred) {
    pick("easy");
    winStage();
    winStage();
    ASSERT_EQ(game().stageShown(), 3);
    EXPECT_EQ(game().armatureVector.size(), 48u);
    EXPECT_EQ(game().posArray.size(), 47u);
    EXPECT_EQ(game().pointsNeeded, 9999);
    EXPECT_TRUE(game().infinitySign()->visible());
    EXPECT_EQ(game().scoreText()->text(), "0/");
    EXPECT_DOUBLE_EQ(game().scoreText()->x(), game().infinitySign()->x() - 189);
    settle();
    // Writing the field does not run the scoring code, so the score stops one short and a real tap
    // brings the hundredth point, which raises the stars to three.
    game().score = 99;
    const std::size_t hunter = figureAt("Hunter01", 11);
    raise(hunter);
    // The position is taken after the figure is raised, so that the tap lands where it is now.
    const gpu::Point at = middleOf(hunter);
    tapRoot(at.x, at.y);
    wait(0.2);
    EXPECT_EQ(game().score, 100);
    EXPECT_EQ(game().highScoreStars, 3);
    EXPECT_EQ(game().scoreText()->text(), "100/");
    missFiveTimes();
    EXPECT_TRUE(game().soundPlaying("greatJobSound"));
    wait(0.5);
    EXPECT_GT(game().praiseParticles()->numParticles(), 0) << "the praise streams";
    openBoard();
    EXPECT_EQ(game().totalScore, 30 + 50 + 100);
    EXPECT_EQ(game().board()->stars(), 3);
    // Unlike the "SorryTryAgain" picture, which stays visible beneath the board, this one is
    // hidden once the board is open.
    EXPECT_EQ(game().picture("AmazingJob")->alpha(), 0);
}

TEST_F(TargetFlow, ReplayFromTheShipGoesBackToTheForestAtTheSameDifficulty) {
    pick("master");
    winStage();
    winStage();
    ASSERT_EQ(game().stageShown(), 3);
    settle();
    game().score = 4;
    missFiveTimes();
    openBoard();
    // The second argument makes the event bubble, so a listener further up the display tree can
    // receive it. The checks up to the miss marks need no waiting: the score, stars, goal and
    // marks are reset at once, before the forest has loaded.
    game().board()->dispatchEventWith(HighScore::RESTART_GAME, true);
    EXPECT_FALSE(game().board());
    EXPECT_EQ(game().loadingCover()->alpha(), 1) << "the cover shows while the forest loads";
    EXPECT_EQ(game().totalScore, 0);
    EXPECT_EQ(game().highScoreStars, 1);
    EXPECT_EQ(game().pointsNeeded, 90);
    EXPECT_EQ(game().scoreText()->text(), "0/90");
    EXPECT_FALSE(game().infinitySign()->visible());
    for (const auto& mark : game().missMarks()) EXPECT_FALSE(mark->visible());
    ASSERT_TRUE(runUntil([this] { return game().stageShown() == 1; }, 30));
    EXPECT_EQ(game().loadingCover()->alpha(), 0);
    // The forest's own layout is back: 38 entries and 39 figures, against the ship's 47 and 48,
    // and the ship's container has been emptied.
    EXPECT_EQ(game().posArray.size(), 38u);
    EXPECT_EQ(game().posArray[37], 10);
    EXPECT_EQ(game().armatureVector.size(), 39u);
    EXPECT_EQ(game().stageContainer(3)->numChildren(), 0);
    EXPECT_TRUE(game().soundPlaying("321"));
    // The rebuilt forest plays "321" first, and the music follows 3 s after the stage is shown.
    const double laidOut = now();
    ASSERT_TRUE(runUntil([this] { return game().soundPlaying("BGmusicRock"); }, 5));
    EXPECT_NEAR(now() - laidOut, 3, 0.05);
    EXPECT_EQ(game().difficulty, "master");
}

// The forest is already the current stage, so the restart finishes inside the dispatch and the
// checks follow without letting time pass.
TEST_F(TargetFlow, ReplayFromTheForestRebuildsItAtOnceWithoutTheCover) {
    pick("easy");
    settle();
    missFiveTimes();
    openBoard();
    game().board()->dispatchEventWith(HighScore::RESTART_GAME, true);
    EXPECT_EQ(game().stageShown(), 1);
    EXPECT_EQ(game().loadingCover()->alpha(), 0);
    EXPECT_EQ(game().currentNumOfMiss, 0);
    EXPECT_EQ(game().picture("SorryTryAgain")->alpha(), 0);
}

TEST_F(TargetFlow, HomeLeavesNoTweenCallClockEntryOrArmatureBehind) {
    pick("easy");
    wait(12);  // play has started, figures rise
    ASSERT_GT(game().currentMonkeys, 0);
    // Holding the armatures here keeps them alive past the scene, so that they can still be asked
    // whether they were disposed.
    std::vector<skeleton::ArmaturePtr> armatures;
    for (const TargetPtr& figure : game().armatureVector) armatures.push_back(figure->armature());
    ASSERT_GT(game().worldClock().size(), 0u);
    struct AtDispose {
        // These starting values fail the checks below, so a listener that never runs cannot pass
        // for a clean tear-down.
        std::size_t tweens = 99, clockEntries = 99;
        bool frameClockEmpty = false;
    };
    auto seen = std::make_shared<AtDispose>();
    // The listener is stored on the scene itself. A shared pointer captured in it would keep the
    // scene alive and break the expiry check at the end.
    WhackAMonkey* scene = scene_.get();
    // Runs after the scene's own tear-down.
    scene_->addEventListener(
        Root::DISPOSE,
        [seen, scene](core::Event&) {
            seen->tweens = tween::Tweener::instance().pendingCount();
            seen->clockEntries = scene->worldClock().size();
            // Without a current layer the flag stays false and the test fails.
            auto* layer = gpu::DisplayLayer::current();
            seen->frameClockEmpty = layer && layer->juggler().empty();
        },
        {}, -100);
    std::weak_ptr<WhackAMonkey> weak = scene_;
    leaveGame();
    EXPECT_EQ(lobbyRequests_, 1);
    EXPECT_EQ(seen->tweens, 0u);
    EXPECT_EQ(seen->clockEntries, 0u);
    EXPECT_TRUE(seen->frameClockEmpty);
    for (const auto& a : armatures) EXPECT_TRUE(!a || a->isDisposed());
    // The test drops its own references first; what could still hold the scene after another
    // second is a leftover tween, call or listener elsewhere.
    scene_.reset();
    armatures.clear();
    wait(1);
    EXPECT_TRUE(weak.expired()) << "nothing holds the scene";
}

TEST_F(TargetFlow, HomeDuringTheStartSequenceStopsTheCountDownAndPlay) {
    pick("easy");
    // At 7 s the count-down is showing but play, due at 10 s, has not begun.
    wait(7);  // the count-down runs
    int countDone = 0;
    game().countDown()->addEventListener(CountDown::COUNT_DONE, [&](core::Event&) { ++countDone; });
    // This copy of the list keeps the figures alive, so their states can be read after the game is
    // left.
    auto figures = game().armatureVector;
    leaveGame();
    // This reaches 12 s after the pick, past both the start of play and the first spawn at 11 s,
    // so a call that survived leaving would have fired by now.
    wait(5);
    EXPECT_EQ(lobbyRequests_, 1);
    EXPECT_EQ(countDone, 0);
    for (const auto& f : figures) EXPECT_TRUE(f->state() == "idle" || f->state() == "idle2");
}

}  // namespace
}  // namespace targettest
