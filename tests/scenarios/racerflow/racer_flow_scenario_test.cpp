// The dragon racer from the menu on the generated pack, headless: the dragon choice, the
// how-to-play screen, both races flown with scripted touches, both tallies, the board; the
// intro's timeline on the virtual clock; home at five moments; the background; a level that
// cannot be raced. Pictures of each screen go to shots/racerflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "Root.h"
#include "games/DragonRacer/CharacterSelection.h"
#include "games/DragonRacer/DragonRacer.h"
#include "games/DragonRacer/LoadScreen.h"
#include "games/DragonRacer/ScoreTallyScreen.h"
#include "platform/controls/text_input.h"
#include "platform/core/clock.h"
#include "platform/gpu/button.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "tests/support/pack_dir.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"

namespace racerflow {
namespace {

namespace fs = std::filesystem;
using menuwalk::activeMenu;
using menuwalk::activeScene;

std::shared_ptr<DragonRacer> racer() {
    return std::dynamic_pointer_cast<DragonRacer>(activeScene());
}

double seconds() {
    return core::VirtualClock::instance().seconds();
}

// The application's activation handlers now.
std::size_t activationHandlers() {
    return host::Runtime::instance().activated.size() +
           host::Runtime::instance().deactivated.size();
}

class RacerWalk : public menuwalk::Walk {
  protected:
    void toSelection() {
        boot();
        ASSERT_TRUE(waitForMenu());
        menuHandlers = activationHandlers();
        tapButton("game2Enter");
        ASSERT_TRUE(waitUntil([] { return racer() && racer()->selection(); }, 10));
        ASSERT_TRUE(waitUntil([this] { return coverDown(); }, 5));
        selectionHandlers = activationHandlers();
    }
    // Picks a dragon and waits on the how-to-play screen until it asks for a tap.
    void toLoadScreen(bool first = true) {
        toSelection();
        auto selection = racer()->selection();
        tapOn(first ? *selection->firstDragon() : *selection->secondDragon());
        ASSERT_TRUE(waitUntil(
            [] { return racer()->loadingScreen() && racer()->loadingScreen()->waitingForTap(); },
            15));
    }
    void tapStage() { h->tap(683, 500); }
    // Taps `n` times (each tap is two frames).
    void charge(int n) {
        for (int i = 0; i < n; ++i) tapStage();
    }
    // Until the race has started.
    bool toStart(double maxSeconds = 15) {
        return waitUntil([] { return racer()->race() && racer()->race()->gameStarted; },
                         maxSeconds);
    }
    // Flies: holds for 0.35 s, lets go for 0.65 s, until the world has rolled to a stop;
    // after 8 s the race is ended the way its own last crossing ends it (the fourth
    // crossing's banking).
    bool flyToTheEnd(const std::string& name, double maxSeconds = 120) {
        const double start = seconds();
        int shots = 0;
        while (seconds() - start < maxSeconds) {
            auto race = racer()->race();
            if (!race) return false;
            if (race->gameOver) return true;
            if (race->finished) {
                h->wait(0.5);
                continue;
            }
            if (seconds() - start > 8 && !race->bankingSheep) {
                race->currentLap = 4;
                race->bankSheep();
                continue;
            }
            h->press(683, 500);
            h->wait(0.35);
            h->release(683, 500);
            h->wait(0.65);
            if (seconds() - start > 25.0 * (shots + 1) && shots < 4) {
                shot("racerflow", name + "-flying-" + std::to_string(++shots));
            }
        }
        return false;
    }
    std::size_t menuHandlers = 0;
    std::size_t selectionHandlers = 0;

    bool toTallyEnd(double maxSeconds) {
        return waitUntil([] { return racer()->tally() && racer()->tally()->ended(); }, maxSeconds);
    }
};

// The whole game: Thornglide, a full meter on level 1, an idle meter on level 2, both tallies
// and the board with the stars of the final rank and a name. Each race is flown for 8 s and
// then ended by its own last crossing's banking (three laps twice would outlast the test
// time-out on a busy machine; the headless script full_game.txt beside this file flies both
// levels in full).
TEST_F(RacerWalk, FromTheMenuThroughBothLevelsToTheBoard) {
    toSelection();
    shot("racerflow", "01-choose-a-dragon");
    EXPECT_TRUE(racer()->soundManager()->isPlaying("Select_Dragon"));
    auto second = racer()->selection()->secondDragon();
    const gpu::Rect r = second->getBounds(nullptr);
    h->press(r.x + r.width / 2, r.y + r.height / 2);
    h->frames(1);
    EXPECT_TRUE(second->isDown());
    shot("racerflow", "02-thornglide-pressed");
    h->release(r.x + r.width / 2, r.y + r.height / 2);
    h->frames(1);
    EXPECT_EQ(racer()->getPlayerString(), "Thornglide");
    ASSERT_NE(racer()->loadingScreen(), nullptr);
    EXPECT_TRUE(racer()->loadingScreen()->instructions());
    shot("racerflow", "03-how-to-play-loading");
    ASSERT_TRUE(waitUntil([] { return racer()->loadingScreen()->waitingForTap(); }, 15));
    h->wait(0.5);
    shot("racerflow", "04-how-to-play-tap");
    tapStage();
    EXPECT_EQ(racer()->loadingScreen(), nullptr);
    h->wait(1.5);
    shot("racerflow", "05-rivals-fly-in");
    h->wait(2.0);
    // The meter is down; ninety taps fill it against the drain.
    charge(90);
    shot("racerflow", "06-meter-and-count-down");
    ASSERT_TRUE(toStart());
    auto race = racer()->race();
    EXPECT_EQ(race->player->getRacePosition(), 1);
    // First place: "boost_High" and 10.5 + 13, less 0.05 a frame since.
    EXPECT_TRUE(racer()->soundManager()->isPlaying("boost_High"));
    EXPECT_GT(race->scrollSpeed(), 23.0);
    EXPECT_LE(race->scrollSpeed(), 23.5);
    h->wait(0.5);
    shot("racerflow", "07-go");
    ASSERT_TRUE(flyToTheEnd("level1"));
    shot("racerflow", "08-level1-rolled-out");
    const Race::Result result1 = race->result();
    tapStage();
    ASSERT_TRUE(waitUntil([] { return racer()->tally() != nullptr; }, 10));
    EXPECT_EQ(racer()->race(), nullptr);
    h->wait(2.8);
    shot("racerflow", "09-level1-tally-bonus");
    ASSERT_TRUE(toTallyEnd(6));
    shot("racerflow", "10-level1-tally-end");
    auto tally1 = racer()->tally();
    EXPECT_EQ(tally1->bonuses()[0], result1.numSheepStored);
    const auto scores1 = tally1->getScores();
    tapOn(*tally1->nextButton());
    EXPECT_EQ(racer()->scores(), scores1);
    EXPECT_EQ(racer()->level(), 2);

    // Level 2: the plain load screen, no tap, no spoken intro; nobody charges the meter.
    ASSERT_NE(racer()->loadingScreen(), nullptr);
    EXPECT_FALSE(racer()->loadingScreen()->instructions());
    shot("racerflow", "11-level2-loading");
    ASSERT_TRUE(waitUntil([] { return racer()->race() != nullptr; }, 15));
    EXPECT_EQ(racer()->loadingScreen(), nullptr);
    EXPECT_FALSE(racer()->soundManager()->isPlaying("IntroVO"));
    h->wait(5.5);
    shot("racerflow", "12-level2-count-down");
    ASSERT_TRUE(toStart());
    race = racer()->race();
    EXPECT_EQ(race->player->getRacePosition(), 4);
    EXPECT_DOUBLE_EQ(race->scrollSpeed(), 10.5);
    // The scene's activation handlers, once, whichever level set them.
    EXPECT_EQ(activationHandlers(), selectionHandlers + 2);
    ASSERT_TRUE(flyToTheEnd("level2"));
    tapStage();
    ASSERT_TRUE(waitUntil([] { return racer()->tally() != nullptr; }, 10));
    h->wait(7.0);
    shot("racerflow", "13-level2-tally-carry-over");
    ASSERT_TRUE(toTallyEnd(6));
    shot("racerflow", "14-level2-tally-end");
    auto tally2 = racer()->tally();
    const int total = tally2->getScores()[0];
    const int rank = tally2->getPlayerPos();
    EXPECT_GE(total, scores1[0] + 5);
    tapOn(*tally2->nextButton());

    // The board: "Racing", the total over both levels, the stars by the final rank.
    auto board = racer()->board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->stars(), rank == 1 ? 3 : rank == 2 ? 2 : 1);
    ASSERT_TRUE(
        waitUntil([&] { return board->nextButton() && board->nextButton()->y() == 615; }, 15));
    EXPECT_EQ(board->scoreText()->text(), std::to_string(total));
    EXPECT_EQ(board->shownTable(), "Racing");
    shot("racerflow", "15-board-score");
    ASSERT_TRUE(board->earnedPlace());
    tapOn(*board->nextButton());
    ASSERT_EQ(board->phase(), 1);
    tapOn(*board->nameInput());
    h->text("Mia");
    h->key("enter");
    h->frames(2);
    shot("racerflow", "16-board-name");
    tapOn(*board->nextButton());
    ASSERT_EQ(board->phase(), 2);
    EXPECT_EQ(board->nameTexts()[0]->text(), "MIA");
    h->wait(1);
    shot("racerflow", "17-board-table");

    // Replay: a new racer scene at the dragon choice, level 1 again.
    std::weak_ptr<DragonRacer> old = racer();
    tapOn(*board->replayButton());
    ASSERT_TRUE(
        waitUntil([&] { return racer() && racer() != old.lock() && racer()->selection(); }, 10));
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(racer()->level(), 1);
}

// From the tap on the how-to-play screen: the rivals set off at 0, 0.5 and 1 s and each
// arrives in 2 s; "Intro1" at 3 s with the meter; the count-down at 4 s; "count_done" and the
// start at 9 s; the level's music 2 s later.
TEST_F(RacerWalk, IntroTimeline) {
    toLoadScreen();
    auto scene = racer();
    auto race = scene->race();
    const double startX = race->cragpaw->x();
    tapStage();  // down in one frame, up in the next: the intro began on the first
    const double t0 = seconds() - 2.0 / 60;
    auto at = [&](double t) {
        while (seconds() - t0 < t - 1e-9) h->frames(1);
    };
    at(0.45);
    EXPECT_GT(race->cragpaw->x(), startX);
    EXPECT_EQ(race->snargSnorl->x(), startX);
    at(0.95);
    EXPECT_GT(race->snargSnorl->x(), startX);
    EXPECT_EQ(race->embermaw->x(), startX);
    at(1.95);
    EXPECT_GT(race->embermaw->x(), startX);
    EXPECT_LT(race->cragpaw->x(), 390);
    at(2.05);
    EXPECT_EQ(race->cragpaw->x(), 390);
    at(2.95);
    EXPECT_LT(race->embermaw->x(), 390);
    EXPECT_FALSE(scene->soundManager()->isPlaying("Intro1"));
    EXPECT_FALSE(race->boostMeterStarted);
    at(3.05);
    EXPECT_EQ(race->embermaw->x(), 390);
    EXPECT_TRUE(scene->soundManager()->isPlaying("Intro1"));
    EXPECT_TRUE(race->boostMeterStarted);
    at(3.95);
    EXPECT_EQ(scene->countDownShown()->textBox()->alpha(), 0);
    at(4.35);
    EXPECT_GT(scene->countDownShown()->textBox()->alpha(), 0);
    EXPECT_EQ(scene->countDownShown()->textBox()->text(), "3");
    at(8.95);
    EXPECT_FALSE(race->gameStarted);
    at(9.05);
    EXPECT_TRUE(race->gameStarted);
    EXPECT_EQ(scene->countDownShown()->textBox()->text(), "GO!");
    // Nobody tapped: fourth, no start boost.
    EXPECT_EQ(race->player->getRacePosition(), 4);
    EXPECT_DOUBLE_EQ(race->scrollSpeed(), 10.5);
    at(10.95);
    EXPECT_FALSE(scene->soundManager()->isPlaying("Music_Level_1"));
    at(11.1);
    EXPECT_TRUE(scene->soundManager()->isPlaying("Music_Level_1"));
    // The tap hint is gone, off the frame clock.
    EXPECT_EQ(scene->tapHint(), nullptr);
}

// Home at five moments: nothing of the racer stays behind, and the application's own
// activation after it reaches nothing.
struct Moment {
    const char* name;
    int stage;  // 0 selection, 1 loading, 2 count-down, 3 mid-race, 4 tally
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

class RacerHome : public RacerWalk, public testing::WithParamInterface<Moment> {};

TEST_P(RacerHome, LeavesNothingBehind) {
    const Moment& m = GetParam();
    toSelection();
    std::weak_ptr<DragonRacer> scene = racer();
    std::weak_ptr<Race> race;
    std::weak_ptr<gpu::MovieClip> hint;
    sound::SoundManager* manager = racer()->soundManager();
    if (m.stage == 0) {
        tapOn(*racer()->selection()->homeButton());
    } else {
        tapOn(*racer()->selection()->firstDragon());
        if (m.stage == 1) {
            h->frames(3);
            ASSERT_NE(racer()->loadingScreen(), nullptr);
            racer()->dispatchEventWith(Root::LOAD_LOBBY, true);  // the Back path of a loading
        } else {
            ASSERT_TRUE(waitUntil([] { return racer()->loadingScreen()->waitingForTap(); }, 15));
            tapStage();
            race = racer()->race();
            hint = racer()->tapHint();
            if (m.stage == 2) {
                h->wait(6.0);
                charge(5);
            } else {
                ASSERT_TRUE(toStart());
                if (m.stage == 3) {
                    h->press(683, 500);
                    h->wait(3);
                } else {
                    racer()->race()->finished = true;
                    ASSERT_TRUE(waitUntil([] { return racer()->race()->gameOver; }, 20));
                    tapStage();
                    ASSERT_TRUE(waitUntil([] { return racer()->tally() != nullptr; }, 10));
                    h->wait(3.2);
                }
            }
            if (m.stage == 4) {
                racer()->dispatchEventWith(Root::LOAD_LOBBY, true);
            } else {
                tapOn(*racer()->home());
            }
        }
    }
    ASSERT_TRUE(waitForMenu());
    h->wait(1);
    EXPECT_TRUE(scene.expired());
    EXPECT_TRUE(race.expired());
    EXPECT_TRUE(hint.expired());
    EXPECT_EQ(activationHandlers(), menuHandlers);
    const auto& managers = Root::soundManagers();
    EXPECT_EQ(std::find(managers.begin(), managers.end(), manager), managers.end());
    h->deactivate();
    h->wait(0.5);
    h->activate();
    h->wait(0.5);
    EXPECT_TRUE(activeMenu() != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, RacerHome,
                         testing::Values(Moment{"selection", 0}, Moment{"loading", 1},
                                         Moment{"countDown", 2}, Moment{"midRace", 3},
                                         Moment{"tally", 4}),
                         [](const testing::TestParamInfo<Moment>& param) {
                             return std::string(param.param.name);
                         });

// Sent to the background mid-race the race stands still, and goes on without a jump; its
// music is not muted.
TEST_F(RacerWalk, TheBackgroundFreezesTheRace) {
    toLoadScreen();
    tapStage();
    ASSERT_TRUE(toStart());
    h->wait(3);
    auto scene = racer();
    auto race = scene->race();
    h->deactivate();
    const double tileX = race->world->scrollingSprites[0]->x();
    const int lap = race->currentLap;
    h->wait(2);
    EXPECT_EQ(race->world->scrollingSprites[0]->x(), tileX);
    EXPECT_FALSE(scene->soundManager()->muted());
    EXPECT_TRUE(race->paused);
    h->activate();
    h->frames(2);
    EXPECT_FALSE(race->paused);
    const double moved = tileX - race->world->scrollingSprites[0]->x();
    // Two frames at 10.5 at most: 2 × 525 / 60 units, not two seconds' worth.
    EXPECT_GT(moved, -1000);  // a recycled tile jumps right, never by a paused stretch
    EXPECT_LT(std::abs(moved), 40);
    EXPECT_EQ(race->currentLap, lap);
}

// A level file that cannot be raced sends the child back to the menu with a log line.
TEST_F(RacerWalk, ALevelThatCannotBeRacedGoesBackToTheMenu) {
    testsupport::TempDir app("vardel2-racer-bad-level");
    const fs::path pack = testsupport::defaultPackDir();
    ASSERT_FALSE(pack.empty());
    for (const auto& entry : fs::directory_iterator(pack)) {
        if (entry.path().filename() == "RacerLevels") continue;
        fs::create_directory_symlink(entry.path(), app.path() / entry.path().filename());
    }
    fs::create_directories(app.path() / "RacerLevels");
    std::ofstream(app.path() / "RacerLevels/Level_1.xml") << "<level><tile/></level>";
    testsupport::HarnessOptions options;
    options.appDir = app.path();
    options.args = {"--storage-dir", storage.path().string()};
    h = std::make_unique<testsupport::Harness>(options);
    ASSERT_TRUE(waitForMenu());
    tapButton("game2Enter");
    ASSERT_TRUE(waitUntil([] { return racer() && racer()->selection(); }, 10));
    ASSERT_TRUE(waitUntil([this] { return coverDown(); }, 5));
    tapOn(*racer()->selection()->firstDragon());
    ASSERT_TRUE(h->waitForLog("level 1 cannot be raced; back to the menu", 15));
    ASSERT_TRUE(waitForMenu());
}

}  // namespace
}  // namespace racerflow
