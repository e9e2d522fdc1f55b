// The score tally: rows and place points, the rivals' sheep with a fixed random source, ties
// in the fixed order, both levels' timelines on the virtual clock, "Next" and the release.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "games/DragonRacer/DragonRacer.h"
#include "games/DragonRacer/ScoreTallyScreen.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/tween/tweener.h"
#include "tests/app/racerflow/flow_fixture.h"

namespace {

using Scores = std::array<int, 4>;

// Hands out the given numbers in turn, then 0.5.
ScoreTallyScreen::RandomSource sequence(std::vector<double> values) {
    auto queue = std::make_shared<std::deque<double>>(values.begin(), values.end());
    return [queue] {
        if (queue->empty()) return 0.5;
        const double v = queue->front();
        queue->pop_front();
        return v;
    };
}

class TallyTest : public flowtest::FlowFixture {
  protected:
    TallyTest() {
        addPictures(*set, {"Score_BG", "Sheep_Bonus", "Track1_pts", "Next", "Next_Push",
                           "2nd_Place_Circle", "Sablewing_Face", "Thornglide_Face", "Cragpaw_Face",
                           "SnargSnorl_Face", "Embermaw_Face"});
        for (const char* name : {"scoreLoop", "tallyScores", "HighscoreNextButton"}) {
            sm.add(name, flowtest::silentSound(3));
        }
    }
    ~TallyTest() override {
        if (tally && !tally->isDisposed()) tally->removeFromParent(true);
        tween::Tweener::instance().killAll();
    }

    std::shared_ptr<ScoreTallyScreen> open(std::vector<std::string> byPlace, Scores carried,
                                           int sheep, int level,
                                           ScoreTallyScreen::RandomSource random = {},
                                           std::string player = "Sablewing") {
        int playerPos = 1;
        for (std::size_t i = 0; i < byPlace.size(); ++i) {
            if (byPlace[i] == player) playerPos = static_cast<int>(i) + 1;
        }
        ScoreTallyScreen::Args args;
        args.parentAssets = set.get();
        args.sm = &sm;
        args.playerPositions = std::move(byPlace);
        args.scores = carried;
        args.sheepNum = sheep;
        args.playerPos = playerPos;
        args.playerName = player;
        args.currLevel = level;
        args.scoreGoBack = [this] { ++nextCalls; };
        args.random = random ? random : sequence({});
        start = now();
        tally = stage().addChild(ScoreTallyScreen::make(std::move(args)));
        return tally;
    }
    void finishTally(double seconds) { runTo(start, seconds + 0.05); }
    std::array<double, 4> rowYs() const {
        std::array<double, 4> ys{};
        for (std::size_t i = 0; i < 4; ++i) ys[i] = tally->rows()[i]->y();
        return ys;
    }

    std::shared_ptr<ScoreTallyScreen> tally;
    double start = 0;
    int nextCalls = 0;
};

// Place points and each row's start: in the fixed order player, Cragpaw, SnargSnorl,
// Embermaw, each row at the y of its finishing place.
TEST_F(TallyTest, RowsStartWithThePlacePointsAtTheirFinishingPlaces) {
    open({"Cragpaw", "Embermaw", "Sablewing", "SnargSnorl"}, {}, 4, 1);
    const auto& rows = tally->rows();
    EXPECT_EQ(rows[0]->getScore(), 10);
    EXPECT_EQ(rows[1]->getScore(), 45);
    EXPECT_EQ(rows[2]->getScore(), 5);
    EXPECT_EQ(rows[3]->getScore(), 25);
    EXPECT_EQ(rowYs(), (std::array<double, 4>{368, 206, 446, 288}));
    EXPECT_EQ(rows[0]->nameText()->text(), "SABLEWING");
    EXPECT_EQ(rows[1]->nameText()->text(), "CRAGPAW");
    EXPECT_EQ(rows[2]->nameText()->text(), "SNARG & SNORL");
    EXPECT_EQ(rows[3]->nameText()->text(), "EMBERMAW");
    EXPECT_EQ(rows[0]->nameText()->x(), 530);
    EXPECT_EQ(rows[1]->nameText()->x(), 535);
    EXPECT_EQ(rows[0]->scoreText()->text(), "10");
    // The player's highlight, mirrored, spans x 358 to 358 + 100; y 2 for third place.
    ASSERT_NE(rows[0]->highlight(), nullptr);
    const gpu::Rect h = rows[0]->highlight()->getBounds(rows[0].get());
    EXPECT_DOUBLE_EQ(h.x, 358);
    EXPECT_DOUBLE_EQ(h.width, 100);
    EXPECT_DOUBLE_EQ(h.y, 2);
    EXPECT_EQ(rows[1]->highlight(), nullptr);
}

struct BonusCase {
    const char* what;
    std::vector<std::string> byPlace;
    int level;
    std::vector<double> draws;
    Scores bonuses;  // player, Cragpaw, SnargSnorl, Embermaw
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.what;
}

class TallyBonus : public TallyTest, public testing::WithParamInterface<BonusCase> {};

// A rival's sheep: three draws of base + ceil(r × 3), the base cut from the table by the
// level; drawn for Cragpaw, then SnargSnorl, then Embermaw.
TEST_P(TallyBonus, RivalsBringTheirSheepByPlaceAndLevel) {
    const BonusCase& c = GetParam();
    open(c.byPlace, {}, 7, c.level, sequence(c.draws));
    EXPECT_EQ(tally->bonuses(), c.bonuses) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Draws, TallyBonus,
                         testing::Values(
                             // Level 1 bases 7, 10, 15, 18 by place.
                             BonusCase{"level 1, lowest draws",
                                       {"Cragpaw", "SnargSnorl", "Embermaw", "Sablewing"},
                                       1,
                                       {0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01},
                                       {7, 24, 33, 48}},
                             BonusCase{"level 1, highest draws",
                                       {"Sablewing", "Cragpaw", "SnargSnorl", "Embermaw"},
                                       1,
                                       {0.99, 0.99, 0.99, 0.99, 0.99, 0.99, 0.99, 0.99, 0.99},
                                       {7, 39, 54, 63}},
                             BonusCase{"draw order: Cragpaw, SnargSnorl, Embermaw",
                                       {"Embermaw", "SnargSnorl", "Cragpaw", "Sablewing"},
                                       1,
                                       {0.1, 0.1, 0.1, 0.9, 0.9, 0.9, 0.5, 0.5, 0.5},
                                       {7, 48, 39, 27}},
                             // Level 2 bases 5/2, 8/2, 12/2, 14/2 cut: 2, 4, 6, 7.
                             BonusCase{"level 2, first and fourth",
                                       {"Cragpaw", "Sablewing", "SnargSnorl", "Embermaw"},
                                       2,
                                       {0.01, 0.01, 0.01, 0.5, 0.5, 0.5, 0.99, 0.99, 0.99},
                                       {7, 9, 24, 30}}),
                         [](const testing::TestParamInfo<BonusCase>& param) {
                             return "case" + std::to_string(param.index);
                         });

// A player who banked nothing and won level 1 ends with 45, and the rivals' sheep (draws of
// 0.5: 61, 61, 65) carry all three past: rank 4.
TEST_F(TallyTest, AWinnerWithNoSheepEndsWith45) {
    open({"Sablewing", "Cragpaw", "SnargSnorl", "Embermaw"}, {}, 0, 1);
    finishTally(6.5);
    EXPECT_EQ(tally->getScores(), (Scores{45, 61, 61, 65}));
    EXPECT_EQ(tally->getPlayerPos(), 4);
    EXPECT_EQ(rowYs(), (std::array<double, 4>{446, 288, 368, 206}));
}

struct TieCase {
    const char* what;
    std::vector<std::string> byPlace;
    int sheep;
    std::vector<double> draws;
    Scores totals;
    std::array<double, 4> ys;  // final y of each row, fixed order
    int playerRank;
};

void PrintTo(const TieCase& c, std::ostream* os) {
    *os << c.what;
}

class TallyTies : public TallyTest, public testing::WithParamInterface<TieCase> {};

// Equal totals rank the player first, then Cragpaw, SnargSnorl, Embermaw.
TEST_P(TallyTies, EqualTotalsKeepTheFixedOrder) {
    const TieCase& c = GetParam();
    open(c.byPlace, {}, c.sheep, 1, sequence(c.draws));
    finishTally(6.5);
    EXPECT_EQ(tally->getScores(), c.totals) << c.what;
    EXPECT_EQ(rowYs(), c.ys) << c.what;
    EXPECT_EQ(tally->getPlayerPos(), c.playerRank) << c.what;
    ASSERT_TRUE(tally->ended());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tally->rows()[i]->scoreText()->text(), std::to_string(c.totals[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ties, TallyTies,
    testing::Values(
        // Cragpaw 45 + 21 + 6 = 72; SnargSnorl 10 + 45 + 9 = 64; Embermaw 5 + 54 + 5 = 64;
        // the player 25 + 39 = 64: a three-way tie behind Cragpaw.
        TieCase{"player, SnargSnorl and Embermaw tie",
                {"Cragpaw", "Sablewing", "SnargSnorl", "Embermaw"},
                39,
                {0.5, 0.5, 0.5, 0.9, 0.9, 0.9, 0.2, 0.5, 0.5},
                {64, 72, 64, 64},
                {288, 206, 368, 446},
                2},
        // Player 5 + 68 = 73; Cragpaw 45 + 21 + 7 = 73 (2 + 2 + 3); SnargSnorl 25 + 30 + 6
        // = 61; Embermaw 10 + 45 + 6 = 61: player above Cragpaw, SnargSnorl above Embermaw.
        TieCase{"two pairs",
                {"Cragpaw", "SnargSnorl", "Embermaw", "Sablewing"},
                68,
                {0.5, 0.5, 0.9, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
                {73, 73, 61, 61},
                {206, 288, 368, 446},
                1}),
    [](const testing::TestParamInfo<TieCase>& param) {
        return "case" + std::to_string(param.index);
    });

// Level 1: the bonus column comes in at 2 s, the count runs 4.0-4.5, the rows settle by
// 5.5 and "Next" shows at 6.5; the carry-over icon never shows.
TEST_F(TallyTest, LevelOneTimeline) {
    open({"SnargSnorl", "Sablewing", "Cragpaw", "Embermaw"}, {}, 12, 1);
    const auto& player = tally->rows()[0];
    EXPECT_TRUE(sm.isPlaying("scoreLoop"));
    runTo(start, 1.95);
    EXPECT_EQ(tally->bonusIcon()->alpha(), 0);
    EXPECT_EQ(player->bonusText()->alpha(), 0);
    EXPECT_EQ(player->bonusText()->text(), "+12");
    runTo(start, 2.35);
    EXPECT_GT(tally->bonusIcon()->alpha(), 0);
    EXPECT_FALSE(sm.isPlaying("tallyScores"));
    runTo(start, 2.45);
    EXPECT_TRUE(sm.isPlaying("tallyScores"));
    runTo(start, 2.7);
    EXPECT_EQ(tally->bonusIcon()->alpha(), 1);
    EXPECT_EQ(tally->bonusIcon()->x(), 855);
    EXPECT_EQ(player->bonusText()->x(), 855);
    EXPECT_EQ(player->bonusText()->alpha(), 1);
    runTo(start, 3.95);
    EXPECT_EQ(player->scoreText()->text(), "25");
    // Halfway through the count: the text runs ahead, the row's score waits for the end.
    runTo(start, 4.25);
    const int shown = std::stoi(player->scoreText()->text());
    EXPECT_GT(shown, 25);
    EXPECT_LT(shown, 37);
    EXPECT_EQ(player->getScore(), 25);
    EXPECT_NE(player->bonusText()->text(), "+0");
    runTo(start, 4.55);
    EXPECT_EQ(player->getScore(), 37);
    EXPECT_EQ(player->scoreText()->text(), "37");
    EXPECT_EQ(player->bonusText()->text(), "+0");
    runTo(start, 5.1);
    EXPECT_EQ(tally->bonusIcon()->x(), 1016);
    EXPECT_EQ(tally->bonusIcon()->alpha(), 0);
    runTo(start, 6.45);
    EXPECT_FALSE(tally->nextButton()->visible());
    EXPECT_FALSE(tally->nextButton()->touchable());
    runTo(start, 6.55);
    EXPECT_TRUE(tally->nextButton()->visible());
    EXPECT_TRUE(tally->nextButton()->touchable());
    EXPECT_EQ(tally->carryIcon()->alpha(), 0);
}

// Level 2: the first count adds the sheep, the texts then show the level-1 totals, the
// carry-over column comes in at 6.5, "tallyScores" again at 6.9, the second count at
// 8.5-9.0 and the end at 11.
TEST_F(TallyTest, LevelTwoCarriesTheFirstLevelsTotals) {
    // Level 2 draws of 0.5: Cragpaw first (base 2) 12, SnargSnorl third (6) 24,
    // Embermaw fourth (7) 27.
    open({"Cragpaw", "Sablewing", "SnargSnorl", "Embermaw"}, {90, 100, 40, 60}, 6, 2);
    const auto& rows = tally->rows();
    finishTally(4.5);
    EXPECT_EQ(tally->getScores(), (Scores{31, 57, 34, 32}));
    runTo(start, 4.6);
    EXPECT_EQ(rows[0]->bonusText()->text(), "+90");
    EXPECT_EQ(rows[1]->bonusText()->text(), "+100");
    runTo(start, 6.45);
    EXPECT_EQ(tally->carryIcon()->alpha(), 0);
    runTo(start, 6.85);
    EXPECT_FALSE(sm.isPlaying("tallyScores"));  // the first play, at 2.4, lasted 3 s
    runTo(start, 6.95);
    EXPECT_TRUE(sm.isPlaying("tallyScores"));
    runTo(start, 7.35);
    EXPECT_EQ(tally->carryIcon()->alpha(), 1);
    EXPECT_EQ(tally->carryIcon()->x(), 855);
    EXPECT_EQ(tally->bonusIcon()->alpha(), 0);
    runTo(start, 8.45);
    EXPECT_EQ(tally->getScores(), (Scores{31, 57, 34, 32}));
    runTo(start, 9.05);
    EXPECT_EQ(tally->getScores(), (Scores{121, 157, 74, 92}));
    runTo(start, 10.95);
    EXPECT_FALSE(tally->nextButton()->visible());
    runTo(start, 11.05);
    EXPECT_TRUE(tally->nextButton()->visible());
    EXPECT_EQ(rowYs(), (std::array<double, 4>{288, 206, 446, 368}));
    EXPECT_EQ(tally->getPlayerPos(), 2);
}

// The highlight follows the finishing place, not the rank the row moves to.
TEST_F(TallyTest, TheHighlightKeepsItsFinishingPlaceOffset) {
    open({"Cragpaw", "SnargSnorl", "Embermaw", "Thornglide"}, {}, 80, 1, {}, "Thornglide");
    finishTally(6.5);
    EXPECT_EQ(tally->getPlayerPos(), 1);
    EXPECT_EQ(tally->rows()[0]->y(), 206);
    EXPECT_EQ(tally->rows()[0]->nameText()->text(), "THORNGLIDE");
    EXPECT_DOUBLE_EQ(tally->rows()[0]->highlight()->getBounds(tally->rows()[0].get()).y, 4);
}

// "Next" plays its sound, stops the loop and calls back once; destroy() releases the screen
// and the asset set, and a sound that still plays goes on.
TEST_F(TallyTest, NextHandsBackOnceAndDestroyReleasesEverything) {
    open({"Sablewing", "Cragpaw", "SnargSnorl", "Embermaw"}, {}, 3, 1);
    flowtest::tapOn(tally->nextButton());
    EXPECT_EQ(nextCalls, 0) << "Next is not touchable before the end";
    finishTally(6.5);
    flowtest::tapOn(tally->nextButton());
    EXPECT_EQ(nextCalls, 1);
    EXPECT_TRUE(sm.isPlaying("HighscoreNextButton"));
    EXPECT_FALSE(sm.isPlaying("scoreLoop"));
    flowtest::tapOn(tally->nextButton());
    EXPECT_EQ(nextCalls, 1);
    tally->destroy();
    EXPECT_TRUE(tally->isDisposed());
    EXPECT_EQ(tally->parent(), nullptr);
    EXPECT_FALSE(set->hasTexture("Score_BG"));
    frames(10);
    EXPECT_TRUE(sm.isPlaying("HighscoreNextButton"));
}

// The board's stars follow the rank in the last tally: 3 for first, 2 for second, 1 else.
TEST(BoardStars, ByTheRankInTheLastTally) {
    const int expected[][2] = {{1, 3}, {2, 2}, {3, 1}, {4, 1}};
    for (const auto& [rank, stars] : expected) {
        EXPECT_EQ(DragonRacer::starsFor(rank), stars) << "rank " << rank;
    }
}

}  // namespace
