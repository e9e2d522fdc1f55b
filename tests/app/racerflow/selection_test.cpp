// The character choice and both forms of the load screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Root.h"
#include "Zentrova.h"
#include "games/DragonRacer/CharacterSelection.h"
#include "games/DragonRacer/LoadScreen.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/tween/tweener.h"
#include "tests/app/racerflow/flow_fixture.h"

namespace {

// Fixture for the character choice: the constructor fills `set` with the screen's own pictures and
// lines and `global` with the Home pictures, `open()` puts the screen on the stage, and the tests
// tap its buttons and read `chosen` and `lobbyRequests`.
class SelectionTest : public flowtest::FlowFixture {
  protected:
    SelectionTest() {
        addPictures(*set, {"CharSelect_BG"}, 1366, 768);
        addPictures(*set,
                    {"Sablewing_Static", "Sablewing_Push", "Thornglide_Static", "Thornglide_Push"},
                    400, 420);
        // Both lines last the one second that silentSound gives by default, while
        // "sablewingSelect" below lasts 0.1 s. After the 30 frames in DragonChoice only the longer
        // sound can still be playing, which shows whose registration was used.
        addSounds(*set, {"menuSablewing", "menuThornglide"});
        addPictures(*global, {"Home_BTN", "Home_BTN_Push"}, 90, 90);
        sm.add("Select_Dragon", flowtest::silentSound(5));
        sm.add("homeButton", flowtest::silentSound());
        // What the race registers from other files of the same folder before the screen.
        sm.add("sablewingSelect", flowtest::silentSound(0.1));
        stage().addEventListener(Root::LOAD_LOBBY, [this](core::Event&) { ++lobbyRequests; });
    }
    // The tweener is shared by the whole process, so tweens left running would reach into the next
    // test. This body runs before the members are destroyed and before the base disposes `sm`, so
    // the tweens end while their targets still exist.
    ~SelectionTest() override { tween::Tweener::instance().killAll(); }

    // The callback reads the member `screen` when it runs, not when it is made, so the member has
    // to hold the new screen before any tap. It also keeps the object alive after destroy(), which
    // lets the tests ask isDisposed().
    std::shared_ptr<CharacterSelection> open() {
        screen = std::make_shared<CharacterSelection>(
            set.get(), &sm,
            [this](const std::string& name) {
                // Copied before destroy(), so the referenced string need not outlive the screen.
                chosen.push_back(name);
                // As the race does: it destroys the screen before loading the level.
                screen->destroy();
            },
            global.get());
        stage().addChild(screen);
        return screen;
    }

    std::shared_ptr<CharacterSelection> screen;
    std::vector<std::string> chosen;
    int lobbyRequests = 0;
};

TEST_F(SelectionTest, LaysOutBothDragonsAndHome) {
    open();
    EXPECT_TRUE(sm.isPlaying("Select_Dragon"));
    EXPECT_EQ(screen->firstDragon()->x(), 232);
    EXPECT_EQ(screen->firstDragon()->y(), 228);
    EXPECT_EQ(screen->secondDragon()->x(), 715);
    EXPECT_EQ(screen->secondDragon()->y(), 228);
    // 15 in from the visible left edge.
    EXPECT_EQ(screen->homeButton()->x(), Zentrova::SCREEN_START_X + 15);
    EXPECT_EQ(screen->homeButton()->y(), 10);
    EXPECT_EQ(screen->firstDragon()->upState(), set->getTexture("Sablewing_Static"));
    EXPECT_EQ(screen->firstDragon()->downState(), set->getTexture("Sablewing_Push"));
    EXPECT_EQ(screen->secondDragon()->downState(), set->getTexture("Thornglide_Push"));
    EXPECT_EQ(screen->homeButton()->upState(), global->getTexture("Home_BTN"));
}

// `first` picks the button to tap; `name` is both the expected callback argument and the suffix of
// the test's name.
struct ChoiceCase {
    bool first;
    const char* name;
    const char* sound;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class DragonChoice : public SelectionTest, public testing::WithParamInterface<ChoiceCase> {};

// A dragon button stops the music, plays the dragon's line (the screen's own registration
// of the name wins), hands the name over once; the screen and its assets are gone, and the
// line plays on after the purge.
TEST_P(DragonChoice, HandsTheNameOverOnceAndTheLinePlaysOn) {
    const ChoiceCase& c = GetParam();
    open();
    // Both buttons are fetched up front because the first tap destroys the screen, and the second
    // tap still needs a target.
    auto first = screen->firstDragon();
    auto second = screen->secondDragon();
    auto button = c.first ? first : second;
    auto other = c.first ? second : first;
    flowtest::tapOn(button);
    // tapOn dispatches straight to the object with no hit test, so this touch arrives although the
    // button's screen has already gone; `chosen` must still hold one name.
    flowtest::tapOn(other);
    EXPECT_EQ(chosen, std::vector<std::string>{c.name});
    EXPECT_FALSE(sm.isPlaying("Select_Dragon"));
    EXPECT_TRUE(sm.isPlaying(c.sound));
    EXPECT_TRUE(screen->isDisposed());
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_FALSE(set->hasTexture("CharSelect_BG"));
    frames(30);  // half a second: the one-second line still plays from the manager's copy
    EXPECT_TRUE(sm.isPlaying(c.sound));
    EXPECT_EQ(lobbyRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Dragons, DragonChoice,
                         testing::Values(ChoiceCase{true, "Sablewing", "sablewingSelect"},
                                         ChoiceCase{false, "Thornglide", "thornglideSelect"}),
                         [](const testing::TestParamInfo<ChoiceCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name unique, which limits what `name` may contain.
                             return std::string(param.param.name);
                         });

TEST_F(SelectionTest, HomeAsksForTheMenuWithoutChoosing) {
    open();
    auto first = screen->firstDragon();
    flowtest::tapOn(screen->homeButton());
    EXPECT_EQ(lobbyRequests, 1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(sm.isPlaying("Select_Dragon"));
    EXPECT_TRUE(sm.isPlaying("homeButton"));
    EXPECT_TRUE(screen->isDisposed());
    // Once Home has closed the screen, a late tap on a dragon must not choose it.
    flowtest::tapOn(first);
    EXPECT_TRUE(chosen.empty());
}

// Fixture for both load screen forms: `set` holds the instruction form's pictures, `global` the
// plain form's, and `sent` counts the "loadScreen" events that arrive at the stage.
class LoadScreenTest : public flowtest::FlowFixture {
  protected:
    LoadScreenTest() {
        addPictures(*set, {"LoadingScreen"}, 1366, 768);
        addPictures(*set, {"loading_text", "loading_text2"}, 400, 80);
        addPictures(*global, {"loading"}, 1366, 768);
        sm.add("tapToContinue", flowtest::silentSound());
        stage().addEventListener(LoadScreen::LOAD_SCREEN, [this](core::Event&) { ++sent; });
    }
    ~LoadScreenTest() override { tween::Tweener::instance().killAll(); }

    std::shared_ptr<LoadScreen> open(bool instructions) {
        screen = std::make_shared<LoadScreen>(set.get(), &sm, instructions, global.get());
        // Half of the 1366 × 768 picture, and the same point as the pivot the tests expect, so the
        // picture's top left corner lands on the stage's 0, 0.
        screen->setPosition(683, 384);
        stage().addChild(screen);
        screen->start();
        return screen;
    }

    std::shared_ptr<LoadScreen> screen;
    int sent = 0;
};

// The instruction form: "loading_text" centred at y 600 blinks 0 → 1 → 0 in 1.6 s; touches
// before loadingDone do nothing; afterwards "loading_text2" blinks between 1 and 0.6 and the
// first touch that begins sends "loadScreen" once.
TEST_F(LoadScreenTest, InstructionsWaitForTheFirstTouchAfterLoading) {
    open(true);
    EXPECT_EQ(screen->pivotX(), 683);
    EXPECT_EQ(screen->pivotY(), 384);
    // The text is 400 wide and centred on 683: 683 − 400 / 2 = 483.
    EXPECT_EQ(screen->loadingText()->x(), 483);
    EXPECT_EQ(screen->loadingText()->y(), 600);
    EXPECT_FALSE(screen->loadingText()->touchable());
    EXPECT_FALSE(screen->tapText()->visible());
    const double t0 = now();
    // Just past the middle of the 1.6 s blink, where alpha peaks. The bounds leave some room
    // because a check falls on a frame, not exactly on the turning point.
    runTo(t0, 0.85);
    EXPECT_GT(screen->loadingText()->alpha(), 0.95);
    runTo(t0, 1.6);
    EXPECT_LT(screen->loadingText()->alpha(), 0.02);
    flowtest::touch(screen, core::TouchPhase::Began, 683, 384);
    EXPECT_EQ(sent, 0);

    screen->loadingDone();
    EXPECT_FALSE(screen->loadingText()->visible());
    EXPECT_TRUE(screen->tapText()->visible());
    const double t1 = now();
    // The two checks work together: no frame may drop below 0.6 (1e-9 allows for rounding), and
    // the lowest value seen must come under 0.62, so a text that never blinks fails too.
    double lowest = 1;
    while (now() - t1 < 1.7) {
        frames(1);
        lowest = std::min(lowest, screen->tapText()->alpha());
        EXPECT_GE(screen->tapText()->alpha(), 0.6 - 1e-9);
    }
    EXPECT_LT(lowest, 0.62);
    flowtest::touch(screen, core::TouchPhase::Moved, 683, 384);
    EXPECT_EQ(sent, 0) << "only a touch that begins counts";
    auto held = screen;
    // Aimed at the text, not the screen, so the touch has to bubble up to count.
    flowtest::touch(screen->tapText(), core::TouchPhase::Began, 683, 384);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(sm.isPlaying("tapToContinue"));
    EXPECT_TRUE(held->isDisposed());
    EXPECT_EQ(held->parent(), nullptr);
    flowtest::touch(held, core::TouchPhase::Began, 683, 384);
    EXPECT_EQ(sent, 1);
    // The count covers the whole tweener, so neither blink may outlive the screen it was drawn on.
    EXPECT_EQ(tween::Tweener::instance().pendingCount(), 0u);
}

// The plain form shows the global "loading" picture and goes at once on loadingDone.
TEST_F(LoadScreenTest, ThePlainFormDoesNotWait) {
    open(false);
    ASSERT_EQ(screen->numChildren(), 1);
    EXPECT_EQ(screen->pivotX(), 683);
    auto held = screen;
    // No touch and no frame comes between this call and the check, so the event has to be sent
    // from inside loadingDone().
    held->loadingDone();
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(held->isDisposed());
    EXPECT_FALSE(sm.isPlaying("tapToContinue"));
}

}  // namespace
