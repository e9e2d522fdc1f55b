/*
 * Plays the target game by taps from the menu to its two ends: the score board after the second
 * stage and the closing picture after the third. Both tests share a fixture that enters the game,
 * picks the easy level, finds hunters that can be shot and taps their middles. Each helper reads
 * the running game afresh, so the order matters: enter, pick a difficulty, wait until figures are
 * out, then shoot. The first test earns every point of the forest by shooting, while the second
 * sets the score just under the goal to reach the ship quickly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/WhackAMonkey/WhackAMonkey.h"
#include "platform/controls/text_input.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "ui/HighScore.h"

namespace menuwalk {
namespace {

class TargetWalk : public Walk {
  protected:
    // Gives null while another scene is active, which is why enterGame tests it before asking
    // whether the game is built. The later steps use it unchecked and so must come after
    // enterGame.
    std::shared_ptr<WhackAMonkey> game() {
        return std::dynamic_pointer_cast<WhackAMonkey>(activeScene());
    }
    void enterGame() {
        ASSERT_TRUE(waitForMenu());
        tapButton("gameEnter");
        ASSERT_TRUE(waitUntil([&] { return game() && game()->built() && coverDown(); }, 15));
    }
    void pickEasy() {
        auto easy = findNamed(game(), "easy");
        ASSERT_NE(easy, nullptr);
        tapOn(*easy);
        EXPECT_EQ(game()->difficulty, "easy");
    }
    // The hunters of the stage that have risen half a second or more (so that they show above
    // the pictures in front), and not under a sheep that is up (a tap there would shoot it too).
    std::vector<std::shared_ptr<gpu::DisplayObject>> huntersUp() {
        // Both lists are filled in one pass, with a figure and its sprite sharing the same index
        // in the two arrays.
        std::vector<std::shared_ptr<gpu::DisplayObject>> up, sheep;
        auto g = game();
        // The last entry is left out. Writing the bound as i + 1 < size() also keeps an empty
        // vector from wrapping around, as size() - 1 would.
        for (std::size_t i = 0; i + 1 < g->armatureVector.size(); ++i) {
            const Target& figure = *g->armatureVector[i];
            const std::string& s = figure.state();
            if (s != "in1" && s != "in2" && s != "out1" && s != "out2") continue;
            if (figure.isSheep()) {
                // A sheep counts in all four states, so one on its way out still blocks the
                // hunters under it, whereas a hunter counts only in the two "in" states.
                sheep.push_back(g->spriteArray[i]);
            } else if ((s == "in1" || s == "in2") &&
                       figure.armature()->animation().currentTime() >= 0.5) {
                up.push_back(g->spriteArray[i]);
            }
        }
        // This has to wait until the loop is done, because a sheep with a higher index can cover a
        // hunter that was found earlier.
        std::erase_if(up, [&](const auto& hunter) {
            const gpu::Point c = middle(*hunter);
            for (const auto& s : sheep)
                if (s->getBounds(nullptr).containsClosed(c)) return true;
            return false;
        });
        return up;
    }
    // The bounds are taken with no target object, and the result goes straight to the harness as a
    // tap position.
    static gpu::Point middle(const gpu::DisplayObject& o) {
        const gpu::Rect r = o.getBounds(nullptr);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Shoots risen hunters until the stage's goal; keeps a picture with two or more hunters up
    // and one of the dragon firing at a hunter away from it.
    void playToTheGoal(const std::string& stage) {
        bool keptUp = false, keptFiring = false;
        // Read once, so the whole run is measured against the goal of the stage it started on.
        const int goal = game()->pointsNeeded;
        ASSERT_TRUE(waitUntil(
            [&] {
                // Checked before anything is tapped, so no further shot is fired once the goal is
                // met.
                if (game()->score == goal) return true;
                auto up = huntersUp();
                if (up.empty()) return false;
                // Near the goal one hunter is enough for the picture: with a goal of 30, any score
                // from 27 on takes it even if two were never up together.
                if (!keptUp && (up.size() >= 2 || game()->score >= goal - 3)) {
                    shot("target", stage + "-figures-up");
                    keptUp = true;
                }
                const gpu::Point at = middle(*up.front());
                h->tap(at.x, at.y);
                // 683 is the x that tapMiddle uses, so the hunter must stand left of 533 or right
                // of 833 for the shot to be clearly aimed sideways.
                if (!keptFiring && keptUp && std::abs(at.x - 683) > 150) {
                    h->frames(3);
                    shot("target", stage + "-dragon-firing");
                    keptFiring = true;
                }
                h->frames(8);  // the shot's flight
                return game()->score == goal;
            },
            400));
        // Five misses end a stage, as the tests below show, so the goal must be reached with
        // fewer.
        EXPECT_LT(game()->currentNumOfMiss, 5);
        EXPECT_TRUE(keptUp && keptFiring);
    }
    void tapMiddle() { h->tap(683, 384); }
};

TEST_F(TargetWalk, FromTheMenuOnEasyThroughTheForestToTheIceCaveThenFiveMissesAndTheBoard) {
    boot();
    enterGame();
    h->wait(0.5);
    shot("target", "difficulty");
    pickEasy();
    EXPECT_EQ(game()->scoreText()->text(), "0/30");
    h->wait(6.5);
    shot("target", "count-down");
    ASSERT_TRUE(waitUntil([&] { return game()->currentMonkeys > 0; }, 8));

    playToTheGoal("forest");
    EXPECT_EQ(game()->scoreText()->text(), "30/30");
    ASSERT_TRUE(waitUntil([&] { return game()->picture("GreatJob")->alpha() == 1; }, 3));
    shot("target", "great-job");
    tapMiddle();
    h->wait(0.5);
    shot("target", "loading-cover");
    ASSERT_TRUE(waitUntil([&] { return game()->stageShown() == 2; }, 20));
    EXPECT_EQ(game()->totalScore, 30);
    EXPECT_EQ(game()->scoreText()->text(), "0/50");
    // The new stage is already set while the cover still fades, so shooting waits until the cover
    // is fully clear.
    ASSERT_TRUE(waitUntil([&] { return game()->loadingCover()->alpha() == 0; }, 3));

    // A few hits on the ice cave, a picture of it, then the hunters are left alone.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto up = huntersUp();
            if (up.empty()) return false;
            const gpu::Point at = middle(*up.front());
            h->tap(at.x, at.y);
            h->frames(8);
            return game()->score >= 3;
        },
        60));
    ASSERT_TRUE(waitUntil([&] { return !huntersUp().empty(); }, 10));
    h->frames(20);
    shot("target", "ice-cave-figures-up");
    // Nothing is tapped from here on, so the misses climb to five by themselves.
    ASSERT_TRUE(waitUntil([&] { return game()->currentNumOfMiss == 5; }, 120));
    for (const auto& mark : game()->missMarks()) EXPECT_TRUE(mark->visible());
    // Taken after the fifth miss, when the hits are final. With 3 hits in the cave the board must
    // show 30 + 3 = 33.
    const int iceScore = game()->score;
    ASSERT_TRUE(waitUntil([&] { return game()->picture("SorryTryAgain")->alpha() == 1; }, 3));
    shot("target", "sorry-try-again");
    tapMiddle();

    auto board = game()->board();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(waitUntil([&] { return board->built(); }, 10));
    EXPECT_EQ(board->stars(), 2);
    // The button has to come to rest at y 615 before it is tapped.
    ASSERT_TRUE(waitUntil(
        [&] {
            return board->nextButton() && board->nextButton()->visible() &&
                   board->nextButton()->y() == 615;
        },
        10));
    EXPECT_EQ(board->scoreText()->text(), std::to_string(30 + iceScore));
    ASSERT_TRUE(board->earnedPlace());
    // The same button serves twice: this tap brings up the name field, and the one after the name
    // is entered leads to phase 2.
    tapOn(*board->nextButton());
    ASSERT_NE(board->nameInput(), nullptr);
    tapOn(*board->nameInput());
    h->text("Freya");
    h->key("enter");
    h->frames(2);
    tapOn(*board->nextButton());
    ASSERT_EQ(board->phase(), 2);
    // The name was typed as "Freya" and is shown in capitals.
    EXPECT_EQ(board->nameTexts()[0]->text(), "FREYA");
    h->frames(2);
    shot("target", "board");
    tapOn(*board->homeButton());
    ASSERT_TRUE(waitForMenu(15));
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
}

TEST_F(TargetWalk, TheShipWithFiguresUpAndItsAmazingEnd) {
    boot();
    enterGame();
    pickEasy();
    ASSERT_TRUE(waitUntil([&] { return game()->currentMonkeys > 0; }, 15));
    // Straight to the ship: each goal but one point.
    for (int stage = 1; stage <= 2; ++stage) {
        // One hit then finishes the stage: 29 of 30 in the forest, 49 of 50 in the ice cave.
        game()->score = game()->pointsNeeded - 1;
        ASSERT_TRUE(waitUntil(
            [&] {
                auto up = huntersUp();
                if (up.empty()) return false;
                const gpu::Point at = middle(*up.front());
                h->tap(at.x, at.y);
                h->frames(8);
                return game()->score == game()->pointsNeeded;
            },
            30));
        ASSERT_TRUE(waitUntil([&] { return game()->picture("GreatJob")->alpha() == 1; }, 3));
        tapMiddle();
        // The next round reads pointsNeeded, so the new stage must be in place first.
        ASSERT_TRUE(waitUntil([&] { return game()->stageShown() == stage + 1; }, 20));
    }
    EXPECT_TRUE(game()->infinitySign()->visible());
    ASSERT_TRUE(waitUntil(
        [&] { return huntersUp().size() >= 1 && game()->loadingCover()->alpha() == 0; }, 10));
    h->frames(20);
    shot("target", "ship-figures-up");
    ASSERT_TRUE(waitUntil([&] { return game()->currentNumOfMiss == 5; }, 120));
    h->wait(1);
    shot("target", "amazing-job");
    ASSERT_TRUE(waitUntil([&] { return game()->picture("AmazingJob")->alpha() == 1; }, 3));
    tapMiddle();
    ASSERT_NE(game()->board(), nullptr);
    // No hunter is shot on the ship, so the total stays at 30 + 50 = 80.
    EXPECT_EQ(game()->totalScore, 30 + 50);
}

}  // namespace
}  // namespace menuwalk
