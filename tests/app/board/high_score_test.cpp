/*
 * Plays the high score board as a user would, with taps, typing and frames, and compares what it
 * shows with what it stores. A scored game runs through the award of stars and the count-up, then
 * the name entry (phase 1) if the score earned a place, then the table (phase 2); a display-only
 * board opens at the table. The shared fixture opens the board, gives access to the stored tables
 * and collects the events the board sends. Names are shown in capitals but stored as entered and
 * tidied, so both forms are checked.
 */
#include <gtest/gtest.h>

#include <map>

#include "Zentrova.h"
#include "platform/controls/text_input.h"
#include "platform/controls/utf8.h"
#include "platform/gpu/button.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "tests/app/board/board_fixture.h"

namespace {

using board_test::BoardTest;

// Gives the names as drawn, in row order; the stored spelling has to be read from the table
// instead.
std::vector<std::string> shownNames(const HighScore& b) {
    std::vector<std::string> out;
    for (const auto& t : b.nameTexts()) out.push_back(t->text());
    return out;
}
std::vector<std::string> shownScores(const HighScore& b) {
    std::vector<std::string> out;
    for (const auto& t : b.scoreTexts()) out.push_back(t->text());
    return out;
}

// ---- Stars and count-up ------------------------------------------------------------------

class StarTimings : public BoardTest, public testing::WithParamInterface<int> {};

// Seconds from the build: star k at k s, the shines once the last star has played through
// (0.5 s), the score once the first shine has (1/3 s), the count-up over 0.3 s.
TEST_P(StarTimings, StarsShinesAndScoreFollowOnTheVirtualClock) {
    const int n = GetParam();
    open("Hunter", 12345, false, n);
    std::map<std::string, int> first;  // frame (from the build) each thing first showed
    auto note = [&](const std::string& what, bool now, int frame) {
        // Only the first sighting is kept, so something that stays visible does not overwrite its
        // frame.
        if (now && !first.count(what)) first[what] = frame;
    };
    // The state is noted before the frame is run, so frame 0 is the board just as it was opened.
    // With three stars the last thing is due near frame 188, well inside the 300.
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = 0; k < 3; ++k) {
            note("star" + std::to_string(k), board->starClips()[k]->visible(), frame);
            note("shine" + std::to_string(k), board->shineClips()[k]->visible(), frame);
        }
        note("score", board->scoreText() != nullptr, frame);
        // The null check has to come first, because the score text does not exist until the shines
        // have begun.
        note("counted", board->scoreText() && board->scoreText()->text() == "12345", frame);
        frames(1);
    }
    for (int k = 0; k < 3; ++k) {
        if (k < n) {
            ASSERT_TRUE(first.count("star" + std::to_string(k))) << k;
            EXPECT_NEAR(first["star" + std::to_string(k)], 60 * k, 1) << "star " << k;
            EXPECT_TRUE(first.count("shine" + std::to_string(k)));
        } else {
            EXPECT_FALSE(first.count("star" + std::to_string(k))) << k;
            EXPECT_FALSE(first.count("shine" + std::to_string(k))) << k;
        }
    }
    // For three stars this is 60 × 2 + 30 = 150, which puts the score near frame 170 and the end
    // of the count-up near 188. A thing that never showed reads as 0 from the map and so fails the
    // checks below.
    const int lastStarDone = 60 * (n - 1) + 30;
    EXPECT_NEAR(first["shine0"], lastStarDone, 2);
    EXPECT_NEAR(first["score"], lastStarDone + 20, 3);
    EXPECT_NEAR(first["counted"], first["score"] + 18, 2);
    EXPECT_EQ(board->risingScore, 12345);
    EXPECT_DOUBLE_EQ(board->nextButton()->y(), 615);
}

INSTANTIATE_TEST_SUITE_P(HighScore, StarTimings, testing::Values(1, 2, 3));

TEST_F(BoardTest, CountUpRisesAndLandsExactlyOnTheScore) {
    open("Racing", 9999, false, 1);
    // The sampling below reads the score text without a null check, so the test must end here if
    // the text never comes.
    ASSERT_GE(runUntil([&] { return board->scoreText() != nullptr; }), 0);
    // Below any score, so the first sample passes whatever it is.
    int last = -1;
    bool rising = true;
    // The condition does the sampling itself: it reads the number each time it is asked and ends
    // the run once a place has been earned. A single fall leaves rising false for good.
    runUntil([&] {
        int now = std::stoi(board->scoreText()->text());
        rising = rising && now >= last;
        last = now;
        return board->earnedPlace();
    });
    EXPECT_TRUE(rising);
    EXPECT_EQ(board->scoreText()->text(), "9999");
    EXPECT_EQ(board->risingScore, 9999);
    EXPECT_EQ(board->placeIndex(), 0);
}

TEST_F(BoardTest, AStarCountOutsideOneToThreeIsTakenAsTheNearest) {
    EXPECT_EQ(std::make_shared<HighScore>("Hunter", 10, false, 0)->stars(), 1);
    EXPECT_EQ(std::make_shared<HighScore>("Hunter", 10, false, -4)->stars(), 1);
    EXPECT_EQ(std::make_shared<HighScore>("Hunter", 10, false, 7)->stars(), 3);
    // The shines wait for the last star, so a board asked for 0 stars must still get as far as the
    // score.
    open("Hunter", 10, false, 0);
    EXPECT_GE(runUntil([&] { return board->scoreText() != nullptr; }), 0);
}

// ---- Name entry --------------------------------------------------------------------------

TEST_F(BoardTest, MixedCaseNameIsCapitalisedOnLeavingAndShownInCapitals) {
    openNameEntry(300);
    // The index counts from 0 and the stored keys from 1, so index 3 is name4 and highScore4. The
    // new 300 goes below the 300 already there.
    EXPECT_EQ(board->placeIndex(), 3);
    EXPECT_FALSE(board->nextButton()->visible()) << "no name yet";
    tapOn(*board->nameInput());
    ASSERT_TRUE(board->nameInput()->hasFocus());
    type("sVEN");
    EXPECT_EQ(board->nameInput()->text(), "sVEN") << "nothing changes while typing";
    EXPECT_FALSE(board->nextButton()->visible());
    tap(100, 700);  // elsewhere
    EXPECT_EQ(board->nameInput()->text(), "Sven");
    EXPECT_TRUE(board->nextButton()->visible());
    tapOn(*board->nextButton());

    ASSERT_EQ(board->phase(), 2);
    EXPECT_EQ(shownNames(*board), (std::vector<std::string>{"ANN", "BO", "CY", "SVEN", "DI"}));
    EXPECT_EQ(shownScores(*board), (std::vector<std::string>{"500", "400", "300", "300", "200"}));
    auto hunter = table("Hunter");
    // The table keeps "Sven" although the board draws "SVEN"; the capitals belong to the display
    // alone.
    EXPECT_EQ(hunter->text("name4"), "Sven");
    EXPECT_EQ(hunter->whole("highScore4"), 300);
    EXPECT_EQ(hunter->whole("highScore5"), 200);
    // The name is kept in the static and in the saved variables, and the latter must already be
    // flushed when the table shows.
    EXPECT_EQ(Zentrova::lastNameEntered, "Sven");
    EXPECT_EQ(Vardel2::savedVariablesObject->text("lastNameEntered"), "Sven");
    EXPECT_FALSE(Vardel2::savedVariablesObject->hasPendingChanges());
}

TEST_F(BoardTest, NextWhileStillTypingFirstEndsTheEditing) {
    openNameEntry(450);
    tapOn(*board->nameInput());
    type("éLODIE");
    // The event is sent straight to the button, so no tap elsewhere ends the editing first. The
    // handler must do that itself, or the name would be stored as "éLODIE".
    board->nextButton()->dispatchEventWith(gpu::events::kTriggered, true);
    ASSERT_EQ(board->phase(), 2);
    EXPECT_EQ(shownNames(*board)[1], "ÉLODIE");
    EXPECT_EQ(table("Hunter")->text("name2"), "Élodie");
}

TEST_F(BoardTest, EmptiedNameHidesNextAndNextIsIgnoredUntilANameIsLeft) {
    // Set before the board opens, because the field is filled from the last name entered.
    Zentrova::lastNameEntered = "Mia";
    openNameEntry(300);
    EXPECT_EQ(board->nameInput()->text(), "Mia");
    EXPECT_TRUE(board->nextButton()->visible());
    tapOn(*board->nameInput());
    for (int i = 0; i < 3; ++i) editKey("backspace");
    EXPECT_TRUE(board->nextButton()->visible()) << "only leaving the field changes Next";
    editKey("enter");
    EXPECT_FALSE(board->nextButton()->visible());
    EXPECT_FALSE(board->nextButton()->touchable());
    // The button is hidden and takes no touch by now, so a tap would prove little; sending the
    // event directly checks that the handler itself refuses an empty name.
    board->nextButton()->dispatchEventWith(gpu::events::kTriggered, true);
    EXPECT_EQ(board->phase(), 1);
    tapOn(*board->nameInput());
    type("al");
    tap(100, 700);
    EXPECT_TRUE(board->nextButton()->visible());
    EXPECT_EQ(board->nameInput()->text(), "Al");
}

TEST_F(BoardTest, NameTakesTwelveCharactersNonAsciiIncluded) {
    openNameEntry(300);
    tapOn(*board->nameInput());
    type("ÅSAÖRJANÄNGLAVINGEN");
    editKey("enter");
    EXPECT_EQ(board->nameInput()->text(), "Åsaörjanängl");
    // Counted in characters, not bytes: these twelve take 15 bytes in UTF-8, since Å, Ö and Ä need
    // two each.
    EXPECT_EQ(controls::utf8::length(board->nameInput()->text()), 12);
    tapOn(*board->nextButton());
    EXPECT_EQ(shownNames(*board)[3], "ÅSAÖRJANÄNGL");
}

// ---- Tables, tabs and the ways out -------------------------------------------------------

TEST_F(BoardTest, DisplayOnlyBoardWritesEmptyRowsAndSwitchesTabs) {
    // The second row has a score but no name, and must still show its 40.
    presetTable("Racing", {{880, "Zoe"}, {40, ""}});
    open("Hunter", 0, true);
    EXPECT_EQ(board->phase(), 2);
    auto hunter = table("Hunter");
    // Opening the board has already flushed the empty rows, so nothing is left waiting.
    EXPECT_FALSE(hunter->hasPendingChanges());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(hunter->whole("highScore" + std::to_string(i)), 0);
        EXPECT_EQ(hunter->text("name" + std::to_string(i)), "");
    }
    EXPECT_EQ(board->hunterTab()->alpha(), 1);
    EXPECT_EQ(board->racingTab()->alpha(), 0);

    // The tab is at alpha 0 here and must still take the tap, so its touch must not depend on
    // being seen.
    tapOn(*board->racingTab());
    EXPECT_EQ(board->shownTable(), "Racing");
    EXPECT_EQ(board->hunterTab()->alpha(), 0);
    EXPECT_EQ(board->racingTab()->alpha(), 1);
    EXPECT_EQ(shownNames(*board), (std::vector<std::string>{"ZOE", "", "", "", ""}));
    EXPECT_EQ(shownScores(*board), (std::vector<std::string>{"880", "40", "0", "0", "0"}));
    // A second tap on the tab already shown must leave the table as it is.
    tapOn(*board->racingTab());
    EXPECT_EQ(board->shownTable(), "Racing");
    tapOn(*board->hunterTab());
    EXPECT_EQ(board->shownTable(), "Hunter");
    EXPECT_EQ(shownScores(*board), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
}

TEST_F(BoardTest, DisplayOnlyHomeSendsNothingAndEmptiesTheBoard) {
    open("Hunter", 0, true);
    EXPECT_FALSE(board->replayButton());
    tapOn(*board->homeButton());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->content()->numChildren(), 0);
    EXPECT_EQ(board->parent(), scene.get()) << "the board stays until its parent removes it";
}

// One way to leave the table after a game: the button tapped and the full list of events the board
// must send for it.
struct WayOut {
    const char* button;
    std::vector<std::string> events;
};

class ScoredWaysOut : public BoardTest, public testing::WithParamInterface<WayOut> {};

TEST_P(ScoredWaysOut, AScoreWithoutAPlaceGoesStraightToTheTable) {
    presetTable("Racing", {{500, "A"}, {400, "B"}, {300, "C"}, {200, "D"}, {100, "E"}});
    // 100 only ties with the fifth row, and a tie does not push out the older entry, so there is
    // no place and no name to ask for.
    open("Racing", 100, false, 2);
    // The button can exist before it has come to rest, so the wait is for its final y as well.
    ASSERT_GE(runUntil([&] { return board->nextButton() && board->nextButton()->y() == 615.0; }),
              0);
    EXPECT_FALSE(board->earnedPlace());
    tapOn(*board->nextButton());
    ASSERT_EQ(board->phase(), 2);
    EXPECT_FALSE(board->nameInput());
    EXPECT_EQ(shownScores(*board), (std::vector<std::string>{"500", "400", "300", "200", "100"}));
    EXPECT_DOUBLE_EQ(board->replayButton()->x(), 712);
    EXPECT_DOUBLE_EQ(board->replayButton()->y(), 615);
    EXPECT_DOUBLE_EQ(board->homeButton()->x(), 548);
    const auto& button =
        std::string(GetParam().button) == "home" ? board->homeButton() : board->replayButton();
    tapOn(*button);
    // Comparing the whole list also catches an event sent twice or a second one of another kind.
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(board->content()->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(HighScore, ScoredWaysOut,
                         testing::Values(WayOut{"home", {"goHome"}},
                                         WayOut{"replay", {"restartGame"}}));

TEST_F(BoardTest, DestroyMidAwardStopsEverything) {
    open("Hunter", 50, false, 3);
    // Half a second in, the second star, due at 1 s, is still to come. The 300 frames after
    // destroy() outlast the full award, so a timer or tween left running would have time to put
    // something back.
    frames(30);
    board->destroy();
    frames(300);
    EXPECT_EQ(board->content()->numChildren(), 0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
