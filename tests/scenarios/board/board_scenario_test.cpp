/*
 * Plays the high-score board and the count-down inside the running target game, headless, tapping
 * them as a player would and reading their texts back. The fixture walks from the menu into the
 * game's scene and records the board's leaving events in a list the tests compare. Each test then
 * adds its own board or count-down to that scene and waits on the virtual clock. The first test
 * also quits and boots again on the same storage folder, so its second half relies on what its
 * first half saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zentrova.h"
#include "platform/controls/text_input.h"
#include "platform/core/clock.h"
#include "platform/gpu/bitmap_font.h"
#include "platform/gpu/button.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "platform/store/store.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"

namespace menuwalk {
namespace {

class BoardWalk : public Walk {
  protected:
    // From the menu into the target game's scene, where the board goes as the game would add it.
    std::shared_ptr<gpu::DisplayObject> enterTargetGame() {
        // EXPECT, because gtest's fatal ASSERT macros only compile in a function returning void
        // and this one returns the scene.
        EXPECT_TRUE(waitForMenu());
        tapButton("gameEnter");
        // The scene can be active while the cover is still up, so both are awaited before anything
        // is tapped.
        EXPECT_TRUE(waitUntil(
            [&] { return activeScene() && activeScene()->name() == "WhackAMonkey" && coverDown(); },
            15));
        auto scene = activeScene();
        // The listeners sit on the scene, not the board, so an event counts only once it has
        // reached the scene. The type is captured by value because the loop variable changes.
        for (const char* type : {HighScore::GO_HOME, HighScore::RESTART_GAME}) {
            scene->addEventListener(type, [this, type](core::Event&) { events.push_back(type); });
        }
        return scene;
    }

    std::shared_ptr<gpu::DisplayObjectContainer> container(
        const std::shared_ptr<gpu::DisplayObject>& object) {
        return std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(object);
    }

    // Every text of the list is drawn in the bitmap font and shows some ink.
    static void expectBitmapText(const gpu::TextField& text, const std::string& what) {
        EXPECT_EQ(text.fontName(), "Vardel2FONT") << what;
        EXPECT_GT(text.textBounds().width, 0) << what << " \"" << text.text() << "\"";
    }

    // Event types in order of arrival; comparing the whole vector also shows that nothing was sent
    // twice.
    std::vector<std::string> events;
};

TEST_F(BoardWalk, AScoredBoardTakesANameSavesTheTableAndTheMenuReadsItBackAfterARestart) {
    boot();
    auto scene = enterTargetGame();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(gpu::FontRegistry::bitmapFont("Vardel2FONT"), nullptr) << "from the global set";

    auto board = std::make_shared<HighScore>("Hunter", 1234, false, 3);
    container(scene)->addChild(board);
    ASSERT_TRUE(waitUntil([&] { return board->built(); }, 10));

    // Phase 0: the three stars (2 s apart at most), then the count-up and the rising Next.
    h->wait(2.3);
    EXPECT_TRUE(board->starClips()[2]->visible());
    shot("board", "stars-16x9");
    // The button may not exist yet, hence the null test. 615 is its resting place, and tapOn()
    // aims at where it stands at that moment.
    ASSERT_TRUE(
        waitUntil([&] { return board->nextButton() && board->nextButton()->y() == 615; }, 10));
    ASSERT_NE(board->scoreText(), nullptr);
    EXPECT_EQ(board->scoreText()->text(), "1234");
    expectBitmapText(*board->scoreText(), "count-up");
    shot("board", "score-16x9");
    ASSERT_TRUE(board->earnedPlace());
    // The storage folder starts out empty, so 1234 takes the first row, index 0.
    EXPECT_EQ(board->placeIndex(), 0);
    tapOn(*board->nextButton());

    // Phase 1: nothing entered before, so no Next until a name is left in the field.
    ASSERT_EQ(board->phase(), 1);
    ASSERT_NE(board->nameInput(), nullptr);
    EXPECT_FALSE(board->nextButton()->visible());
    tapOn(*board->nameInput());
    ASSERT_TRUE(board->nameInput()->hasFocus());
    // The odd capitals tell three forms apart: "sVEN" is typed, the field and the remembered name
    // hold "Sven", and the table draws "SVEN".
    h->text("sVEN");
    h->key("enter");
    EXPECT_FALSE(board->nameInput()->hasFocus());
    EXPECT_EQ(board->nameInput()->text(), "Sven");
    EXPECT_TRUE(board->nextButton()->visible());
    expectBitmapText(*board->nameInput()->textField(), "name field");
    expectBitmapText(*board->scoreText(), "score over the name");
    h->frames(2);
    shot("board", "name-entry-16x9");
    tapOn(*board->nextButton());

    // Phase 2: the table with the new name on top, saved.
    ASSERT_EQ(board->phase(), 2);
    EXPECT_EQ(board->nameTexts()[0]->text(), "SVEN");
    EXPECT_EQ(board->scoreTexts()[0]->text(), "1234");
    expectBitmapText(*board->nameTexts()[0], "row 1 name");
    expectBitmapText(*board->scoreTexts()[0], "row 1 score");
    // Only one score has been earned, so this checks that an unused row still draws a score.
    expectBitmapText(*board->scoreTexts()[4], "row 5 score");
    ASSERT_NE(board->replayButton(), nullptr);
    EXPECT_DOUBLE_EQ(board->replayButton()->y(), 615);
    EXPECT_EQ(Zentrova::lastNameEntered, "Sven");
    h->frames(2);
    shot("board", "table-16x9");
    tapOn(*board->homeButton());
    EXPECT_EQ(events, std::vector<std::string>{HighScore::GO_HOME});
    EXPECT_EQ(board->content()->numChildren(), 0);
    quit();

    // A fresh program: the menu's board shows the saved table, the name field remembers.
    Zentrova::lastNameEntered.clear();
    boot();
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(Zentrova::lastNameEntered, "Sven");
    tapButton("highscoreEnter");
    auto shown = activeMenu()->board();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown->built(); }, 10));
    EXPECT_EQ(shown->rows()[0].score, 1234);
    // The row keeps the name as it was left in the field; capitals appear only in the drawn text.
    EXPECT_EQ(shown->rows()[0].name, "Sven");
    EXPECT_EQ(shown->nameTexts()[0]->text(), "SVEN");
    expectBitmapText(*shown->nameTexts()[0], "display-only row 1");
    h->frames(2);
    shot("board", "display-16x9");
    tapOn(*shown->racingTab());
    EXPECT_EQ(shown->shownTable(), "Racing");
    // The new name went into the "Hunter" table alone, so the first row here is blank.
    EXPECT_EQ(shown->nameTexts()[0]->text(), "");
    tapOn(*shown->homeButton());
    EXPECT_EQ(shown->content()->numChildren(), 0);
    EXPECT_TRUE(activeMenu()->canTapNow());
}

TEST_F(BoardWalk, AScoreWithoutAPlaceGoesStraightToTheTableAndReplaySendsRestart) {
    boot();
    auto scene = enterTargetGame();
    ASSERT_NE(scene, nullptr);
    auto preset = store::Store::open("Hunter");
    for (int i = 1; i <= 5; ++i) {
        // Fills the rows with 500, 400, 300, 200 and 100, named P1 to P5. The board's score of 100
        // ties with the last one, and a tie earns no place.
        preset->setWhole("highScore" + std::to_string(i), 600 - 100 * i);
        preset->setText("name" + std::to_string(i), "P" + std::to_string(i));
    }
    preset->flush();

    auto board = std::make_shared<HighScore>("Hunter", 100, false, 1);
    container(scene)->addChild(board);
    ASSERT_TRUE(waitUntil([&] { return board->built(); }, 10));
    ASSERT_TRUE(
        waitUntil([&] { return board->nextButton() && board->nextButton()->y() == 615; }, 10));
    EXPECT_FALSE(board->earnedPlace()) << "equal to the fifth row";
    tapOn(*board->nextButton());
    ASSERT_EQ(board->phase(), 2);
    // Next led from phase 0 straight to phase 2, so the name field was never made.
    EXPECT_EQ(board->nameInput(), nullptr);
    EXPECT_EQ(board->scoreTexts()[4]->text(), "100");
    EXPECT_EQ(board->nameTexts()[4]->text(), "P5");
    tapOn(*board->replayButton());
    EXPECT_EQ(events, std::vector<std::string>{HighScore::RESTART_GAME});
}

// The target game's count-down over its scene: 3, 2, 1 in the bitmap font, then "GO!" with
// "count_done" 3.5 s after the start.
TEST_F(BoardWalk, TheTargetGamesCountDownShowsItsNumbersAndSaysGo) {
    boot();
    auto scene = enterTargetGame();
    ASSERT_NE(scene, nullptr);
    auto countDown = std::make_shared<CountDown>("Go!", 3, 0, 250, "Vardel2FONT");
    countDown->setPosition(683, 384);
    container(scene)->addChild(countDown);
    // A negative time means "not done yet"; the wait below ends when the listener stores a real
    // one.
    double doneAt = -1;
    const double startedAt = core::VirtualClock::instance().seconds();
    countDown->addEventListener(CountDown::COUNT_DONE, [&](core::Event&) {
        doneAt = core::VirtualClock::instance().seconds() - startedAt;
    });
    countDown->start();
    h->wait(0.4);
    EXPECT_EQ(countDown->textBox()->text(), "3");
    expectBitmapText(*countDown->textBox(), "count-down");
    shot("board", "countdown-3-16x9");
    ASSERT_TRUE(waitUntil([&] { return doneAt >= 0; }, 5));
    // The tolerance of 0.05 s is three frames at 60 frames a second.
    EXPECT_NEAR(doneAt, 3.5, 0.05);
    h->wait(0.3);
    // The text was passed in as "Go!" and is shown in capitals.
    EXPECT_EQ(countDown->textBox()->text(), "GO!");
    shot("board", "countdown-go-16x9");
    h->wait(1.5);
    EXPECT_EQ(countDown->textBox(), nullptr) << "gone by itself";
}

}  // namespace
}  // namespace menuwalk
