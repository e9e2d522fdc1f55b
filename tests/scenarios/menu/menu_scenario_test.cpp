/*
 * Walks the menu as a player would: into each activity and back, through the settings, help and
 * credits, and over a 4:3 screen. Controls are tapped at the centre of their drawn bounds, and
 * waiting runs on the virtual clock until a scene or panel is ready. The volumes are statics and
 * the storage folder belongs to the fixture, so both outlive a quit; the restart test has to reset
 * the first to prove that the second was read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zentrova.h"
#include "platform/gpu/button.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "ui/Help.h"
#include "ui/Settings.h"

namespace menuwalk {
namespace {

using MenuWalk = Walk;

// One round trip: the menu button to tap and the name the active scene must then have.
struct Visit {
    const char* button;
    const char* scene;
    bool cover;  // whether the switch raises the cover
};

// Back to the menu the way the activity offers: its home button, else the request its home
// button sends.
void leaveActivity(testsupport::Harness& h) {
    // A failed ASSERT leaves only this helper; the caller goes on and then fails waiting for the
    // menu.
    auto scene = activeScene();
    ASSERT_NE(scene, nullptr);
    if (auto home = findNamed(scene, "homeButton")) {
        const gpu::Rect r = home->getBounds(nullptr);
        h.tap(r.x + r.width / 2, r.y + r.height / 2);
    } else {
        scene->dispatchEventWith(Root::LOAD_LOBBY, true);
    }
}

TEST_F(MenuWalk, FromStartUpToTheMenuThenEachActivityAndBack) {
    boot();
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(activeMenu()->soundManager() != nullptr);
    shot("menu", "menu-16x9");

    const Visit visits[] = {
        {"storyEnter", "PageManager", true},
        {"coloringEnter", "Coloring_Book_Scene", false},
        {"gameEnter", "WhackAMonkey", true},
        {"game2Enter", "DragonRacer", true},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.button);
        // Holding the old menu keeps it alive after the switch, so its children can still be
        // counted and the new menu can't turn up at the same address.
        auto menu = activeMenu();
        ASSERT_NE(menu, nullptr);
        tapButton(visit.button);
        h->wait(0.35);  // the button's sound, then the request
        // The cover rises for every switch but the coloring book's.
        EXPECT_EQ(root()->cover()->touchable(), visit.cover);
        EXPECT_EQ(root()->cover()->alpha() > 0, visit.cover);
        // The coloring book raises no cover, so there the wait is for the scene alone.
        ASSERT_TRUE(waitUntil(
            [&] { return activeScene() && activeScene()->name() == visit.scene && coverDown(); },
            15));
        EXPECT_EQ(menu->numChildren(), 0) << "the menu was disposed";
        leaveActivity(*h);
        ASSERT_TRUE(waitForMenu(15));
        EXPECT_NE(activeMenu(), menu) << "a new menu is built on every return";
        EXPECT_TRUE(activeMenu()->canTapNow());
    }
    // No picture, sound or tweened property missing, no event with data of a wrong type.
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
}

TEST_F(MenuWalk, SettingsChangedAreKeptAfterARestart) {
    boot();
    ASSERT_TRUE(waitForMenu());
    auto panel = activeMenu()->settingsPanel();
    tapButton("Options");
    ASSERT_TRUE(panel->visible());
    shot("menu", "settings-16x9");

    // Music to the middle, voice past the left end; sound effects untouched.
    const auto thumbCentre = [&](const gpu::ImagePtr& thumb) {
        const gpu::Rect r = thumb->getBounds(nullptr);
        return gpu::Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    gpu::Point music = thumbCentre(panel->musicSlider());
    // The thumb travels from x 185 to 490 in the panel, so the middle is (185 + 490) / 2 = 337.5.
    // Music stands at 0.2 there, not at 0.5.
    h->drag(music.x, music.y, panel->x() + 337.5, music.y, 0.3);
    gpu::Point voice = thumbCentre(panel->voiceSlider());
    // 100 lies left of the track's start at 185; the thumb stops at that end and the volume is
    // exactly 0.
    h->drag(voice.x, voice.y, panel->x() + 100, voice.y, 0.3);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.2);
    EXPECT_EQ(Zentrova::voiceVolume, 0.0);
    shot("menu", "settings-changed-16x9");
    tapOn(*panel->okButton());
    EXPECT_FALSE(panel->visible());
    quit();

    // A fresh program on the same storage: the defaults give way to the saved volumes.
    app::resetSettings();
    // The defaults were put back just before, so the changed volumes checked below must come from
    // storage.
    boot();
    ASSERT_TRUE(waitForMenu());
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.2);
    EXPECT_EQ(Zentrova::soundVolume, 1.0);
    EXPECT_EQ(Zentrova::voiceVolume, 0.0);
    // The earlier panel belonged to the program that quit() ended, so it has to be fetched again
    // from the new menu.
    panel = activeMenu()->settingsPanel();
    EXPECT_DOUBLE_EQ(panel->musicSlider()->x(), 337.5);
    EXPECT_DOUBLE_EQ(panel->soundSlider()->x(), 490);
    EXPECT_DOUBLE_EQ(panel->voiceSlider()->x(), 185);
}

TEST_F(MenuWalk, HelpPageAndCreditsPageWithTheVersion) {
    boot();
    ASSERT_TRUE(waitForMenu());
    auto menu = activeMenu();
    menu->showHelpPage();
    auto help = menu->helpPanel();
    // The page isn't complete as soon as it is shown, so its controls are used only once it
    // reports being built.
    ASSERT_TRUE(waitUntil([&] { return help->built(); }, 5));
    h->frames(2);
    shot("menu", "help-16x9");

    tapOn(*help->creditsSpot());
    ASSERT_TRUE(help->showingCredits());
    h->frames(2);
    shot("menu", "credits-16x9");
    EXPECT_EQ(help->buildText()->text(), "ver. " + host::Runtime::instance().version());
    EXPECT_GT(help->buildText()->textBounds().width, 0) << "the version is drawn";

    // The same button closes one level at a time: the first tap goes from the credits back to the
    // help page, the second takes the help page off its parent.
    tapOn(*help->closeBTN());
    EXPECT_FALSE(help->showingCredits());
    tapOn(*help->closeBTN());
    EXPECT_EQ(help->parent(), nullptr);
    tapButton("storyEnter");
    // The menu stops taking taps once a button has been accepted, so false here means the tap got
    // through to it.
    EXPECT_FALSE(menu->canTapNow()) << "the menu answers again";
}

// On a 4:3 screen only the band from x 171 to 1195 shows: every control lies inside it.
TEST_F(MenuWalk, OnA4x3TabletEveryControlIsInTheVisibleBand) {
    boot("tablet-4x3");
    ASSERT_TRUE(waitForMenu());
    auto menu = activeMenu();
    shot("menu", "menu-4x3");
    for (const char* name :
         {"storyEnter", "coloringEnter", "gameEnter", "game2Enter", "highscoreEnter", "Options"}) {
        // Bounds are in stage units, 1366 wide. A 4:3 screen shows the middle 1024 of them,
        // starting at (1366 - 1024) / 2 = 171.
        const gpu::Rect r = menu->button(name)->getBounds(nullptr);
        EXPECT_GE(r.x, 171) << name;
        EXPECT_LE(r.x + r.width, 171 + 1024) << name;
    }
    tapButton("Options");
    // Measured after the panel has been opened, so the bounds are those the player sees.
    const gpu::Rect panel = menu->settingsPanel()->getBounds(nullptr);
    EXPECT_GE(panel.x, 171);
    EXPECT_LE(panel.x + panel.width, 171 + 1024);
    shot("menu", "settings-4x3");
    // Closes the settings first, so that the help page opens over the plain menu.
    tapOn(*menu->settingsPanel()->okButton());

    menu->showHelpPage();
    auto help = menu->helpPanel();
    ASSERT_TRUE(waitUntil([&] { return help->built(); }, 5));
    h->frames(2);
    shot("menu", "help-4x3");
    tapOn(*help->creditsSpot());
    h->frames(2);
    shot("menu", "credits-4x3");
}

}  // namespace
}  // namespace menuwalk
