/*
 * Runs the whole program up to the built menu, then taps, drags and sends events and checks what
 * reaches Root: which scene request, with what data and how long after the tap. Other tests open
 * the high-score board, the settings and the help panel over the menu and check what a tap still
 * reaches. The disposal tests keep a shared pointer to the old menu or panel, so that it can be
 * examined after the scene switch has taken it down. Delays are measured on the harness's virtual
 * clock, and the waits are chosen around the 0.3 s between a tap and its request.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Zentrova.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/store/store.h"
#include "tests/app/menu/menu_fixture.h"
#include "tests/app/menu/touches.h"
#include "ui/Help.h"
#include "ui/HighScore.h"
#include "ui/Settings.h"

namespace menutest {
namespace {

// Compares addresses only and never looks into the manager, so it can also be asked about one
// whose menu is gone.
bool registered(sound::SoundManager* sm) {
    const auto& all = Root::soundManagers();
    return std::find(all.begin(), all.end(), sm) != all.end();
}

// One activity button, the sound its tap starts, the request that follows and the scene that is
// active in the end. Where hasData is false, room is the 0 that Root::roomNumber gives for a
// request without data.
struct Activity {
    const char* button;
    const char* sound;
    const char* event;
    bool hasData;
    int room;
    const char* scene;
};

TEST_F(MenuScene, BuiltWithItsMusicAndItsControlsInOrder) {
    auto menu = activeMenu();
    EXPECT_TRUE(menu->canTapNow());
    EXPECT_TRUE(menu->soundManager()->isPlaying("Menu"));
    EXPECT_TRUE(registered(menu->soundManager()));
    ASSERT_EQ(menu->numChildren(), 1);
    EXPECT_EQ(menu->getChildAt(0), menu->root());

    std::vector<std::string> order;
    // The order of the children is also the order of drawing and touching: a later child lies over
    // an earlier one. The text labels come after the buttons, and the settings panel lies over all
    // the buttons but under the three corner labels.
    for (const auto& child : menu->root()->children()) order.push_back(child->name());
    const std::vector<std::string> expected = {"BG",
                                               "gameEnter",
                                               "game2Enter",
                                               "coloringEnter",
                                               "Parents",
                                               "Apps",
                                               "Options",
                                               "storyEnter",
                                               "highscoreEnter",
                                               "DragonHunter_Text",
                                               "DragonRacing_Text",
                                               "Color_Text",
                                               "Story_Text",
                                               "settingsPopUp",
                                               "Apps_Text",
                                               "Settings_Text",
                                               "Parents_Text"};
    EXPECT_EQ(order, expected);

    auto board = menu->button("highscoreEnter");
    // 110 and 75 are half of the pack's 220 by 150 board picture, which gives x 291 and y 693.
    EXPECT_DOUBLE_EQ(board->x(), 171 + 110 + 10);
    EXPECT_DOUBLE_EQ(board->y(), 768 - 75);
    EXPECT_DOUBLE_EQ(menu->button("storyEnter")->x(), 795);
    EXPECT_DOUBLE_EQ(menu->button("game2Enter")->y(), 500);
    auto label = menu->root()->getChildByName("Settings_Text");
    // 110 is the height of the pack's corner pictures, so the label is expected at about 779.6.
    EXPECT_DOUBLE_EQ(label->y(), 695 + 110 / 1.3);
    EXPECT_FALSE(label->touchable());
    for (const char* hidden : {"Apps", "Parents", "Apps_Text", "Parents_Text"}) {
        EXPECT_FALSE(menu->root()->getChildByName(hidden)->visible()) << hidden;
    }
    auto panel = menu->settingsPanel();
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->touchable());
    // The panel's frame is 600 by 420 and is centred on the 1366 by 768 stage, which puts its
    // corner at (383, 174).
    EXPECT_DOUBLE_EQ(panel->x(), 683 - 300);
    EXPECT_DOUBLE_EQ(panel->y(), 384 - 210);
}

// Goes through the four activities in one run of the program, returning to the menu between them,
// so it also shows that a rebuilt menu works like the first.
TEST_F(MenuScene, EachActivityButtonPlaysItsSoundAndAsksForItsSceneLater) {
    const Activity table[] = {
        {"storyEnter", "story", Root::LOAD_ROOM, true, 1, "PageManager"},
        {"coloringEnter", "paint", Root::LOAD_COLOR, false, 0, "Coloring_Book_Scene"},
        {"gameEnter", "huntersButton", Root::LOAD_ROOM, true, 2, "WhackAMonkey"},
        {"game2Enter", "racingButton", Root::LOAD_ROOM, false, 0, "DragonRacer"},
    };
    bool first = true;
    for (const Activity& row : table) {
        SCOPED_TRACE(row.button);
        if (!first) {
            // Back to the menu through the activity's own request.
            root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
            ASSERT_TRUE(waitUntil([] { return activeMenu() && activeMenu()->built(); }, 5));
            // The cover has to fade out first, as in the fixture's start; until then it could take
            // the next tap.
            wait(0.7);
            // The way back was itself a recorded LOAD_LOBBY request and would spoil the count
            // below.
            requests.clear();
        }
        first = false;
        auto menu = activeMenu();
        sound::SoundManager* sm = menu->soundManager();
        tap(row.button);
        const double tapped = seconds();
        // The first tap locks the menu at once, long before the request goes out.
        EXPECT_FALSE(menu->canTapNow());
        EXPECT_FALSE(sm->isPlaying("Menu"));
        EXPECT_TRUE(sm->isPlaying(row.sound));
        // Nothing may have been sent after 0.25 s, and exactly one request by 0.35 s, which
        // brackets the delay of 0.3 s. The clock was read after the tap had run its frames, hence
        // the tolerance of 0.05 s below.
        wait(0.25);
        EXPECT_TRUE(requests.empty());
        wait(0.1);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].type, row.event);
        EXPECT_EQ(requests[0].hasData, row.hasData);
        EXPECT_EQ(requests[0].room, row.room);
        EXPECT_NEAR(requests[0].at - tapped, 0.3, 0.05);
        // The switch disposed the menu: its manager is unregistered and its tree emptied.
        EXPECT_FALSE(registered(sm));
        // Either the tree was dropped or it was emptied; both count as disposed.
        EXPECT_TRUE(menu->root() == nullptr || menu->root()->numChildren() == 0);
        EXPECT_EQ(menu->numChildren(), 0);
        wait(0.3);
        EXPECT_EQ(activeName(), row.scene);
    }
}

// The second and third taps come about 0.1 s after the first, while its request is still waiting.
// A request of their own would be due well within the 0.5 s waited, so the single one with room 1,
// the story's, shows that they were ignored.
TEST_F(MenuScene, TwoActivityButtonsWithinTheDelayGiveOneRequest) {
    tap("storyEnter");
    wait(0.1);
    tap("gameEnter");
    tap("coloringEnter");
    wait(0.5);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, Root::LOAD_ROOM);
    EXPECT_EQ(requests[0].room, 1);
}

// The menu with its board: the board's own events as they reach the scene switcher.
class MenuBoard : public MenuScene {
  protected:
    // The base SetUp must run first: before it there is no Root to listen on.
    void SetUp() override {
        MenuScene::SetUp();
        for (const char* type : {HighScore::GO_HOME, HighScore::RESTART_GAME}) {
            root()->addEventListener(
                type, [this, type](core::Event&) { boardEvents.push_back(type); }, {}, 100);
        }
    }
    // Taps the board's button and waits until the board has loaded. GoogleTest's ASSERT macros
    // cannot be used in a function that returns a value, so a missing board is reported here and
    // returned as null, and the caller has to check for it before going on.
    std::shared_ptr<HighScore> openBoard() {
        tap("highscoreEnter");
        auto board = activeMenu()->board();
        EXPECT_NE(board, nullptr);
        if (board) {
            EXPECT_TRUE(waitUntil([&] { return board->built(); }, 5));
        }
        return board;
    }
    // Aims at the middle of the object's bounds, so it hits wherever the pivot lies; the fixture's
    // tap aims at a button's pivot instead.
    void tapOn(const gpu::DisplayObject& object) {
        const gpu::Rect r = object.getBounds(nullptr);
        h->tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::vector<std::string> boardEvents;
};

TEST_F(MenuBoard, OpensTheHunterTableForDisplayOverEverything) {
    auto menu = activeMenu();
    auto board = openBoard();
    ASSERT_NE(board, nullptr);
    // The board is a panel of the menu and not a scene of its own, so opening it does not lock the
    // menu as an activity does.
    EXPECT_TRUE(menu->canTapNow());
    EXPECT_FALSE(menu->soundManager()->isPlaying("Menu"));
    EXPECT_TRUE(menu->soundManager()->isPlaying("highScoreButton"));
    // The last child lies on top.
    EXPECT_EQ(menu->root()->getChildAt(menu->root()->numChildren() - 1), board);
    EXPECT_EQ(board->phase(), 2);
    EXPECT_EQ(board->shownTable(), "Hunter");
    EXPECT_EQ(board->replayButton(), nullptr);
    ASSERT_NE(board->homeButton(), nullptr);
    // The display-only board wrote the table it found missing.
    EXPECT_TRUE(store::Store::open("Hunter")->has("highScore5"));

    // The board covers the menu: the story button's spot reaches no button.
    tap("storyEnter");
    wait(0.4);
    EXPECT_TRUE(requests.empty());
}

TEST_F(MenuBoard, HomeEmptiesTheBoardSendsNothingAndTheMenuWorksOnInSilence) {
    auto menu = activeMenu();
    auto board = openBoard();
    ASSERT_NE(board, nullptr);
    tapOn(*board->homeButton());
    EXPECT_TRUE(boardEvents.empty());
    EXPECT_EQ(board->content()->numChildren(), 0);
    EXPECT_EQ(board->parent(), menu->root().get());  // stays, empty, until the menu goes
    wait(1);
    // Opening the board stopped the music, and closing it does not start it again.
    EXPECT_FALSE(menu->soundManager()->isPlaying("Menu"));
    EXPECT_TRUE(requests.empty());
    // The emptied board is still the menu's child and lies over the button, but with no content
    // left it no longer catches the tap.
    tap("storyEnter");
    wait(0.4);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].room, 1);
}

// The board neither closes the panel nor unlocks what the panel locked: after home the settings
// are as they were and the story button is still out of reach.
TEST_F(MenuBoard, OpensOverTheSettingsPanelWhichIsStillOpenAfterHome) {
    auto menu = activeMenu();
    tap("Options");
    ASSERT_TRUE(menu->settingsPanel()->visible());
    auto board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_GT(menu->root()->getChildIndex(board.get()),
              menu->root()->getChildIndex(menu->settingsPanel().get()));
    tapOn(*board->homeButton());
    EXPECT_TRUE(menu->settingsPanel()->visible());
    EXPECT_TRUE(menu->settingsPanel()->touchable());
    EXPECT_FALSE(menu->button("storyEnter")->touchable());
}

TEST_F(MenuBoard, DisposalDestroysABoardStillLoading) {
    auto menu = activeMenu();
    // The tap is made directly, as openBoard would wait until the board is built and the test
    // needs it unfinished.
    tap("highscoreEnter");
    auto board = menu->board();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->built());
    root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
    EXPECT_EQ(menu->numChildren(), 0);
    ASSERT_TRUE(waitUntil([] { return activeMenu() && activeMenu()->built(); }, 5));
    // Time for the interrupted loading to end; it must not build the board after all.
    wait(0.5);
    EXPECT_FALSE(board->built());
    EXPECT_EQ(board->content()->numChildren(), 0);
    EXPECT_TRUE(boardEvents.empty());
}

TEST_F(MenuScene, SettingsPanelOpensClosesAndLocksTheActivities) {
    auto menu = activeMenu();
    auto panel = menu->settingsPanel();
    tap("Options");
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(panel->touchable());
    EXPECT_TRUE(menu->soundManager()->isPlaying("settings"));
    for (const char* b : {"storyEnter", "coloringEnter", "gameEnter", "game2Enter", "Options"}) {
        EXPECT_FALSE(menu->button(b)->touchable()) << b;
    }
    // The board's button is left out of the lock, which is why the board can be opened over the
    // settings.
    EXPECT_TRUE(menu->button("highscoreEnter")->touchable());
    // A tap on the story button's spot outside the panel does nothing now.
    tap("storyEnter");
    wait(0.4);
    EXPECT_TRUE(requests.empty());

    // The music thumb moved to the middle, then OK.
    const gpu::Point thumb = panel->musicSlider()->localToGlobal({24, 24});
    // 337.5 is halfway between 185 and 490, the thumb positions that the restart test below finds.
    // Halfway gives a music volume of 0.2, not 0.5.
    h->drag(thumb.x, thumb.y, panel->x() + 337.5, thumb.y, 0.2);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.2);
    const gpu::Point ok = panel->okButton()->localToGlobal({75, 38});
    h->tap(ok.x, ok.y);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->touchable());
    for (const char* b : {"storyEnter", "coloringEnter", "gameEnter", "game2Enter", "Options"}) {
        EXPECT_TRUE(menu->button(b)->touchable()) << b;
    }
    // The promotion buttons are touchable again but still hidden without a list.
    EXPECT_FALSE(menu->root()->getChildByName("Apps")->visible());
    EXPECT_TRUE(menu->canTapNow());
}

TEST_F(MenuScene, SettingsKeptAcrossARestart) {
    auto panel = activeMenu()->settingsPanel();
    tap("Options");
    const gpu::Point sound = panel->soundSlider()->localToGlobal({24, 24});
    // The drag ends 50 left of the thumb's lowest position, 185. The volume must stop at exactly 0
    // and the thumb at 185.
    h->drag(sound.x, sound.y, panel->x() + 185 - 50, sound.y, 0.2);
    const gpu::Point ok = panel->okButton()->localToGlobal({75, 38});
    h->tap(ok.x, ok.y);
    EXPECT_EQ(Zentrova::soundVolume, 0.0);

    stop();
    // The volume is a static and survives the stop, so it is set to another value by hand: the 0
    // found after the start can then only come from the storage folder, which both runs share. The
    // restart calls start and not SetUp, which would reset the settings.
    Zentrova::soundVolume = 1;
    start();
    EXPECT_EQ(Zentrova::soundVolume, 0.0);
    EXPECT_DOUBLE_EQ(activeMenu()->settingsPanel()->soundSlider()->x(), 185);
    EXPECT_DOUBLE_EQ(activeMenu()->settingsPanel()->musicSlider()->x(), 490);
}

TEST_F(MenuScene, HelpPanelPagesAndVersion) {
    auto menu = activeMenu();
    // Opened by a direct call, as the test is about the panel and not about a button that leads to
    // it.
    menu->showHelpPage();
    auto help = menu->helpPanel();
    ASSERT_TRUE(waitUntil([&] { return help->built(); }, 5));
    EXPECT_EQ(menu->root()->getChildAt(menu->root()->numChildren() - 1), help);
    EXPECT_FALSE(help->showingCredits());
    EXPECT_FALSE(help->buildText()->visible());
    EXPECT_EQ(help->buildText()->text(), "ver. " + host::Runtime::instance().version());
    EXPECT_EQ(help->buildText()->fontSize(), 12);
    EXPECT_EQ(help->buildText()->color(), 0x000000u);

    // The help picture covers the menu: a tap on the story button reaches no button.
    tap("storyEnter");
    wait(0.4);
    EXPECT_TRUE(requests.empty());

    h->tap(950 + 125, 40 + 50);  // credits spot
    EXPECT_TRUE(help->showingCredits());
    EXPECT_TRUE(help->creditsImg()->touchable());
    EXPECT_TRUE(help->buildText()->visible());
    EXPECT_DOUBLE_EQ(help->closeBTN()->x(), 235);
    EXPECT_DOUBLE_EQ(help->closeBTN()->y(), 650);
    h->tap(950 + 125, 40 + 50);  // the credits picture lies over the spot now
    EXPECT_TRUE(help->showingCredits());

    // The close button is one object with two places and two meanings: at (235, 650) it leads from
    // the credits back to the help page, at (260, 640) it removes the panel. The added 50 puts the
    // tap inside the picture.
    h->tap(235 + 50, 650 + 50);  // close: back to the help page
    EXPECT_FALSE(help->showingCredits());
    EXPECT_FALSE(help->buildText()->visible());
    EXPECT_DOUBLE_EQ(help->closeBTN()->x(), 260);
    // The panel plays its click through the shared manager and not through the menu's own.
    EXPECT_TRUE(sound::SoundManager::shared().isPlaying("homeButton"));
    EXPECT_EQ(help->parent(), menu->root().get());

    h->tap(260 + 50, 640 + 50);  // close again: the panel goes
    EXPECT_EQ(help->parent(), nullptr);
    EXPECT_TRUE(help->isDisposed());
    tap("storyEnter");
    wait(0.4);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(MenuScene, DisposalDestroysAHelpPanelStillLoading) {
    auto menu = activeMenu();
    menu->showHelpPage();
    auto help = menu->helpPanel();
    ASSERT_FALSE(help->built());
    root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
    // The panel is disposed while the request is still being dispatched, before another frame
    // runs.
    EXPECT_TRUE(help->isDisposed());
    EXPECT_EQ(menu->numChildren(), 0);
    ASSERT_TRUE(waitUntil([] { return activeMenu() && activeMenu()->built(); }, 5));
    wait(0.5);
    // The loading that was under way may end during the wait, but it must add nothing to the
    // disposed panel.
    EXPECT_FALSE(help->built());
    EXPECT_EQ(help->numChildren(), 0);
    // The old menu is gone from the registry, the new one is in it.
    EXPECT_FALSE(registered(menu->soundManager()));
    EXPECT_TRUE(registered(activeMenu()->soundManager()));
}

TEST_F(MenuScene, DisposalCancelsARequestStillWaitingForItsSound) {
    auto menu = activeMenu();
    tap("storyEnter");
    wait(0.1);
    menu->dispatchEventWith(Root::LOAD_LOBBY, true);  // the menu goes before its request
    ASSERT_EQ(menu->numChildren(), 0);
    wait(0.5);
    // The story's request was due 0.3 s after the tap and about 0.6 s have passed, so the lobby
    // request alone shows that the pending one was dropped along with the menu.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, Root::LOAD_LOBBY);
}

TEST_F(MenuScene, DisposedMenuIgnoresLaterEvents) {
    auto menu = activeMenu();
    tap("Options");
    // The settings are still open when the menu goes, so the disposal also has to cope with a
    // locked menu.
    root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
    EXPECT_EQ(menu->numChildren(), 0);
    // Its handlers are gone: a late "hideSettings" or "dispose" changes nothing.
    menu->dispatchEventWith(Settings::HIDE_SETTINGS, true);
    // The pointer held by the test keeps the old menu alive to receive this second "dispose",
    // which must find no handler left to run.
    menu->broadcastEventWith(Root::DISPOSE);
    EXPECT_FALSE(menu->hasEventListener(Root::DISPOSE));
    EXPECT_FALSE(menu->hasEventListener(Settings::HIDE_SETTINGS));
}

}  // namespace
}  // namespace menutest
