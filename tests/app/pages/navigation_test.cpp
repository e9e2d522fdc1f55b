// The storybook's controls: the arrows' timeline, the sound switch, the page music, focus
// changes and the home button at every moment.
#include <gtest/gtest.h>

#include "Vardel2.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/store/store.h"
#include "scenes/Pages/StoryWords.h"
#include "tests/app/pages/story_fixture.h"
#include "tests/support/page_music_table.h"
#include "tests/support/saved_file.h"

namespace storytest {
namespace {

class Navigation : public StoryFixture {
  protected:
    // Takes a moment on the test clock, not a duration, so time spent in earlier steps does not
    // push later checks back. A moment already past returns at once.
    void waitUntil(double t) {
        if (now() < t) harness_.wait(t - now());
    }
    // Both flags are needed because an arrow can be visible while it still refuses touches, as it
    // is just after a turn.
    bool active(const gpu::ButtonPtr& b) { return b->visible() && b->touchable(); }
    // Checks the track object as well as its name, so a stale sound under the right name would
    // fail. The null check comes first because a missing track and a failed lookup would otherwise
    // compare equal.
    void expectMusicOf(int page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string track = testsupport::pageMusic(page);
        EXPECT_EQ(book().musicName(), track);
        ASSERT_NE(book().musicTrack(), nullptr);
        EXPECT_EQ(book().musicTrack(), book().assetSet()->getSound(track));
    }
};

TEST_F(Navigation, PageOneBringsInOnlyTheForwardArrowAfterThreeSeconds) {
    enterBook();
    const auto& back = book().backArrow();
    const auto& forward = book().forwardArrow();
    EXPECT_FALSE(back->visible());
    EXPECT_FALSE(active(forward));
    // Placed at the visible edges of a 16:10 screen.
    EXPECT_NEAR(back->getBounds(nullptr).x, Zentrova::SCREEN_START_X, 0.5);
    EXPECT_NEAR(forward->getBounds(nullptr).x + forward->width(),
                Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET, 0.5);
    EXPECT_EQ(Zentrova::SCREEN_START_X, 68);

    waitUntil(builtAt_ + 2.9);
    EXPECT_FALSE(active(forward));
    EXPECT_DOUBLE_EQ(forward->alpha(), 0.0);
    tapOn(*forward);  // not yet: nothing happens
    EXPECT_EQ(page().currentPage, 1);

    waitUntil(builtAt_ + 3.1);
    // On page 1 the arrow takes touches as soon as its fade begins, while it is still less than
    // half opaque; the fade ends about a second later.
    EXPECT_TRUE(active(forward));
    EXPECT_GT(forward->alpha(), 0.0);
    EXPECT_LT(forward->alpha(), 0.5);
    waitUntil(builtAt_ + 4.05);
    EXPECT_DOUBLE_EQ(forward->alpha(), 1.0);
    EXPECT_FALSE(back->visible());
    EXPECT_DOUBLE_EQ(back->alpha(), 0.0);
    // The hidden back arrow's corner takes no touch either.
    tapOn(*back);
    EXPECT_EQ(page().currentPage, 1);
}

TEST_F(Navigation, AfterATurnBothArrowsComeBackAtThreeAndAHalfSeconds) {
    enterBook();
    waitUntil(builtAt_ + 3.2);
    // turn() gives back the time the slide began, and the arrow times below count from it. The
    // wait before it lets the forward arrow become active, or the tap would do nothing.
    const double slide = turn(true);
    EXPECT_EQ(page().currentPage, 2);
    const auto& back = book().backArrow();
    const auto& forward = book().forwardArrow();
    EXPECT_TRUE(back->visible());
    EXPECT_TRUE(forward->visible());
    EXPECT_FALSE(back->touchable());
    EXPECT_FALSE(forward->touchable());

    waitUntil(slide + 2.95);
    EXPECT_FALSE(forward->touchable());
    EXPECT_LT(forward->alpha(), 0.05);
    waitUntil(slide + 3.25);
    // After a turn the fade is shorter, from about 3.0 to 3.5 seconds, and unlike on page 1 the
    // arrows take touches only once it is complete.
    EXPECT_GT(back->alpha(), 0.2);
    EXPECT_LT(back->alpha(), 0.9);
    EXPECT_FALSE(back->touchable());
    waitUntil(slide + 3.55);
    EXPECT_TRUE(active(back));
    EXPECT_TRUE(active(forward));
    EXPECT_DOUBLE_EQ(back->alpha(), 1.0);

    // Back to page 1: the back arrow goes away again.
    turn(false);
    EXPECT_EQ(page().currentPage, 1);
    EXPECT_FALSE(back->visible());
    waitUntil(transitionAt_ + 3.6);
    EXPECT_FALSE(back->visible());
    EXPECT_TRUE(active(forward));
}

TEST_F(Navigation, EveryTurnRestartsThePageMusicAndRecordsThePage) {
    enterBook();
    expectMusicOf(1);
    ASSERT_TRUE(book().musicChannel());
    EXPECT_TRUE(book().musicChannel().isPlaying());
    // The page music plays at 0.6 of the music setting, so a setting of 0.4 gives a channel volume
    // of 0.24.
    EXPECT_NEAR(book().musicChannel().volume(), Zentrova::musicVolume * 0.6, 1e-6);
    waitUntil(builtAt_ + 3.2);
    for (int expected : {2, 3}) {
        turn(true);
        expectMusicOf(expected);
        EXPECT_LT(book().musicChannel().position(), 4000);
        EXPECT_EQ(Zentrova::lastPageRead, expected);
        // Read back from the file: the turn itself must have saved it.
        EXPECT_EQ(
            testsupport::savedInFile(harness_.storageDir(), "Vardel2SavedData", "lastPageRead"),
            std::to_string(expected));
        // The arrows take touches again 3.5 seconds after a slide, so the next turn has to wait
        // until then.
        waitUntil(transitionAt_ + 3.6);
    }
    turn(false);
    expectMusicOf(2);
    EXPECT_EQ(Zentrova::lastPageRead, 2);
    // Back once more, to page 1, whose picture was let go two turns ago: it is loaded again
    // and slides in whole, never blank.
    waitUntil(transitionAt_ + 3.6);
    turn(false);
    expectMusicOf(1);
    EXPECT_EQ(page().currentPage, 1);
    ASSERT_NE(page().currentPicture(), nullptr);
    ASSERT_NE(page().currentPicture()->texture(), nullptr);
    EXPECT_EQ(page().currentPicture()->width(), 1366);
    EXPECT_EQ(page().currentPicture()->height(), 768);
}

TEST_F(Navigation, TheSoundSwitchSilencesMusicAndNarrationAndOutlivesTheVisit) {
    enterBook();
    waitUntil(builtAt_ + 3.2);
    tapOn(*book().soundOnButton());
    // The switch is a static member, so it outlives the scene and is still set when the book is
    // opened again below.
    EXPECT_TRUE(PageManager::muted);
    EXPECT_FALSE(book().musicChannel());
    EXPECT_TRUE(book().soundOffButton()->visible());
    EXPECT_FALSE(book().soundOnButton()->visible());
    // Narration would start 4 seconds after the page shows, so at 4.5 its absence is due to the
    // switch and not to the delay.
    waitUntil(pageShownAt_ + 4.5);
    EXPECT_FALSE(page().NarrationStarted);
    EXPECT_FALSE(page().narrationChannel());

    // Leave and come back: still off, no music, and words answer taps at once.
    tapOn(*book().homeButton());
    // The old scene must be gone before the book is entered again, or the checks could see its
    // buttons and page.
    ASSERT_TRUE(sceneGone());
    enterBook();
    EXPECT_TRUE(PageManager::muted);
    EXPECT_TRUE(book().soundOffButton()->visible());
    EXPECT_FALSE(book().soundOnButton()->visible());
    EXPECT_FALSE(book().musicChannel());
    ASSERT_FALSE(page().WordBoxes.empty());
    waitUntil(pageShownAt_ + 2.6);  // the text has faded in
    tapOn(*page().WordBoxes.front());
    // With the sound on, words ignore taps until the narration is over. With it off there is no
    // narration to wait for.
    EXPECT_NE(page().lastWordSound(), nullptr);
    waitUntil(pageShownAt_ + 4.5);
    EXPECT_FALSE(page().NarrationStarted);

    // On again: the music starts and the page's narration starts from its first word.
    waitUntil(builtAt_ + 3.2);
    tapOn(*book().soundOffButton());
    EXPECT_FALSE(PageManager::muted);
    EXPECT_TRUE(book().musicChannel());
    EXPECT_TRUE(page().NarrationStarted);
    EXPECT_TRUE(page().narrationChannel().isPlaying());
    // No frame has run since the tap, so the clock still stands exactly on the first cue point.
    EXPECT_EQ(page().CueTimer, page().CueVector.front());
}

TEST_F(Navigation, FocusLostStopsTheMusicAndGainedStartsItAgainFromTheBeginning) {
    enterBook();
    // The narration has then been running for about 1.5 seconds, so its pause point lies clearly
    // beyond the first cue.
    waitUntil(pageShownAt_ + 5.5);
    ASSERT_TRUE(book().musicChannel().isPlaying());
    ASSERT_TRUE(page().narrationChannel().isPlaying());
    harness_.deactivate();
    EXPECT_FALSE(book().musicChannel());
    EXPECT_TRUE(page().paused);
    const long long savedClock = page().CueTimer;
    const long long savedPosition = page().NarrationPausePoint;
    EXPECT_GT(savedPosition, page().CueVector.front());
    harness_.wait(2);
    // The narration clock must stand still while the program is inactive, however long that lasts;
    // otherwise the highlight would run ahead of the sound on return.
    EXPECT_EQ(page().CueTimer, savedClock);
    harness_.activate();
    ASSERT_TRUE(book().musicChannel().isPlaying());
    // The two sounds resume differently: the music begins again near zero, while the narration
    // continues within 40 of its saved position.
    EXPECT_LT(book().musicChannel().position(), 100);
    EXPECT_FALSE(page().paused);
    EXPECT_NEAR(page().narrationChannel().position(), static_cast<double>(savedPosition), 40);
    harness_.frames(3);
    // Three frames move the clock on a little. The upper limit shows that the two seconds spent
    // away were not added to it.
    EXPECT_GT(page().CueTimer, savedClock);
    EXPECT_LT(page().CueTimer, savedClock + 100);
}

// Home at every moment: one "loadLobby", and nothing of the scene runs afterwards.
class HomeAtEveryMoment : public Navigation, public ::testing::WithParamInterface<const char*> {};

TEST_P(HomeAtEveryMoment, LeavesNothingBehind) {
    const std::string moment = GetParam();
    // The scene is built by hand and run only until its page exists, so that the first case can
    // act before the picture of page 1 has loaded.
    scene_ = PageManager::make(-1);
    std::static_pointer_cast<gpu::Sprite>(layer_->root())->addChild(scene_);
    ASSERT_TRUE(runUntil([this] { return scene_->page() != nullptr; }));
    builtAt_ = now();
    if (moment == "page 1 still loading") {
        ASSERT_FALSE(page().currentPicture());
    } else {
        ASSERT_TRUE(runUntil([this] { return pageShownAt_ > 0; }));
        if (moment == "narrating") waitUntil(pageShownAt_ + 4.5);
        // Both cases tap the forward arrow. One goes home straight away, with the next page still
        // loading; the other waits for the slide to be announced and then 0.8 seconds more, when
        // the pictures are moving.
        if (moment == "mid-slide" || moment == "next page still loading") {
            waitUntil(builtAt_ + 3.2);
            tapOn(*book().forwardArrow());
            if (moment == "mid-slide") runUntil([this] { return transitions_ > 0; });
            if (moment == "mid-slide") harness_.wait(0.8);
        }
    }
    // A weak pointer does not keep the page alive, so its expiry after the scene is released shows
    // that no timer, listener or tween still owns it.
    std::weak_ptr<BookPage> pageLeft = scene_->page();
    auto* layer = gpu::DisplayLayer::current();
    tapOn(*book().homeButton());
    EXPECT_EQ(lobbyRequests_, 1);
    ASSERT_TRUE(sceneGone());
    // An empty juggler means that no animation or delayed call is left to run against the removed
    // scene.
    EXPECT_TRUE(layer->juggler().empty());
    scene_.reset();
    EXPECT_TRUE(pageLeft.expired());
    // Only lines logged after leaving are searched, since earlier ones may rightly mention
    // narration or a transition. Six seconds outlast the 4-second narration delay and the arrows'
    // 3.5 seconds, so a leftover timer would have fired.
    const std::size_t linesBefore = harness_.logLines().size();
    harness_.wait(6);
    for (std::size_t i = linesBefore; i < harness_.logLines().size(); ++i) {
        const std::string& line = harness_.logLines()[i];
        EXPECT_EQ(line.find("Begin Narration"), std::string::npos) << line;
        EXPECT_EQ(line.find("transition"), std::string::npos) << line;
        EXPECT_EQ(line.find("We start fade in"), std::string::npos) << line;
    }
    EXPECT_EQ(lobbyRequests_, 1);
    EXPECT_TRUE(layer->juggler().empty());
}

// These names must match the strings compared in the test body. "waiting" has no branch of its
// own: it goes home as soon as the page shows, before the narration starts.
INSTANTIATE_TEST_SUITE_P(Moments, HomeAtEveryMoment,
                         ::testing::Values("page 1 still loading", "waiting", "narrating",
                                           "next page still loading", "mid-slide"));

}  // namespace
}  // namespace storytest
