// Leaving an activity for the menu leaves no sound of it playing: back on the menu, only the
// menu's own looping music plays.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"
#include "tests/scenarios/menu/menu_walk.h"

namespace menuwalk {
namespace {

using SoundsLeftBehind = Walk;

struct Point {
    double x, y;
};

struct Trip {
    const char* name;
    const char* button;         // the menu's button into the activity
    std::vector<Point> inside;  // taps once the activity has settled, a second apart
    Point home;                 // the activity's home button, where it is drawn
};

std::size_t voices() {
    return sound::Mixer::instance().voiceCount();
}

TEST_F(SoundsLeftBehind, OnlyTheMenuMusicPlaysAfterEachActivity) {
    boot();
    ASSERT_TRUE(waitForMenu());
    h->wait(2);
    EXPECT_EQ(voices(), 1u) << "the menu music alone";

    const Trip trips[] = {
        // The storybook's first page is narrating when its home button is tapped.
        {"storybook", "storyEnter", {}, {220, 705}},
        // A page open, a stroke painted, then the page chooser's home button.
        {"coloring book", "coloringEnter", {{1000, 320}, {1140, 690}}, {290, 135}},
        // An easy game under way.
        {"target game", "gameEnter", {{367, 460}}, {66, 50}},
        // The character choice.
        {"dragon race", "game2Enter", {}, {66, 50}},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.name);
        tapButton(trip.button);
        ASSERT_TRUE(waitUntil([&] { return !activeMenu() && coverDown(); }, 15));
        h->wait(3);
        for (const Point& p : trip.inside) {
            h->tap(p.x, p.y);
            h->wait(3);
        }
        h->tap(trip.home.x, trip.home.y);
        ASSERT_TRUE(waitForMenu(15));
        h->wait(3);
        EXPECT_EQ(voices(), 1u);
    }
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace menuwalk
