// The story page: its words in the reader bar, the narration and its highlight, word taps,
// the sound switch on the page, and the sliding pictures of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scenes/Pages/StoryWords.h"
#include "tests/app/pages/story_fixture.h"

namespace storytest {
namespace {

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;

class Page : public StoryFixture {
  protected:
    void waitUntil(double t) {
        if (now() < t) harness_.wait(t - now());
    }
    std::set<std::size_t> blueWords() {
        std::set<std::size_t> blue;
        for (std::size_t i = 0; i < page().WordBoxes.size(); ++i)
            if (page().WordBoxes[i]->color() == kBlue) blue.insert(i);
        return blue;
    }
    // The word the cue points say is being spoken at the page's narration clock, if any.
    std::set<std::size_t> spokenWord() {
        const auto& cues = page().CueVector;
        std::set<std::size_t> spoken;
        for (std::size_t i = cues.size(); i-- > 0;) {
            if (page().CueTimer > cues[i]) {
                if (i < page().WordBoxes.size()) spoken.insert(i);
                break;
            }
        }
        return spoken;
    }
    std::shared_ptr<const sound::Sound> soundOfWord(std::size_t i) {
        auto name = pages::wordSoundName(page().words[i]);
        return name ? page().assetSet()->getSound(*name) : nullptr;
    }
    // The first shown word whose text appears only once on the page.
    std::size_t tappableWord() {
        for (std::size_t i = 0; i < page().WordBoxes.size(); ++i) {
            if (!page().WordBoxes[i]->parent()) continue;
            int same = 0;
            for (const auto& w : page().words) same += w == page().words[i];
            if (same == 1 && soundOfWord(i)) return i;
        }
        ADD_FAILURE() << "no word to tap";
        return 0;
    }
};

TEST_F(Page, WordsFillAtMostFiveCentredLinesOfTheReaderBar) {
    enterBook();
    const auto& boxes = page().WordBoxes;
    ASSERT_EQ(boxes.size(), page().words.size());
    ASSERT_EQ(page().CueVector.size(), page().words.size() + 1);
    for (int k = 0; k < 5; ++k) {
        const auto& line = page().line(k);
        if (line->numChildren() == 0) continue;
        SCOPED_TRACE("line " + std::to_string(k + 1));
        EXPECT_DOUBLE_EQ(line->y(), 30.0 * k);
        ASSERT_GT(line->children().front()->width(), 10);
        double expectedX = 5;
        for (const auto& child : line->children()) {
            EXPECT_DOUBLE_EQ(child->x(), expectedX);
            expectedX = 5 + std::floor(child->x() + child->width() - 5);
        }
        const auto& last = line->children().back();
        const double extent = last->x() + last->width() - 5;
        EXPECT_LT(extent, 850);
        EXPECT_DOUBLE_EQ(line->x(), std::floor(300 + (765 - extent) / 2));
    }
    for (const auto& box : boxes) {
        EXPECT_EQ(box->fontName(), "Corbel");
        EXPECT_GT(box->width(), 10);  // sized to its text
        EXPECT_DOUBLE_EQ(box->fontSize(), 24);
        EXPECT_EQ(box->color(), kBlack);
    }
    // The text block sits in the middle of the reader bar at the bottom of the stage.
    const gpu::Rect bar = page().readerBox()->getBounds(nullptr);
    EXPECT_NEAR(bar.y + bar.height, Zentrova::STAGE_HEIGHT, 0.5);
    // Lines fade in 2 s after the page shows.
    waitUntil(pageShownAt_ + 1.9);
    EXPECT_DOUBLE_EQ(page().line(0)->alpha(), 0.0);
    waitUntil(pageShownAt_ + 2.55);
    EXPECT_DOUBLE_EQ(page().line(0)->alpha(), 1.0);
}

TEST_F(Page, TheSpokenWordTurnsBlueByTheCuePointsUntilTheEndMark) {
    enterBook();
    ASSERT_TRUE(runUntil([this] { return page().NarrationStarted; }));
    EXPECT_NEAR(now(), pageShownAt_ + 4.0, 0.05);
    const auto& cues = page().CueVector;
    EXPECT_EQ(page().CueTimer, cues.front());
    EXPECT_TRUE(blueWords().empty());  // the first word lights a frame later
    ASSERT_TRUE(page().narrationChannel().isPlaying());
    EXPECT_NEAR(page().narrationChannel().position(), cues.front(), 20);
    EXPECT_NEAR(page().narrationChannel().volume(), Zentrova::voiceVolume, 1e-6);

    std::set<std::size_t> lit;
    while (!page().NarrationDone) {
        harness_.frames(1);
        if (page().NarrationDone) break;
        const std::set<std::size_t> blue = blueWords();
        ASSERT_EQ(blue, spokenWord()) << "narration clock " << page().CueTimer;
        lit.insert(blue.begin(), blue.end());
        // The sound plays the same slice of the track the clock counts.
        EXPECT_NEAR(page().narrationChannel().position(), static_cast<double>(page().CueTimer), 40);
        ASSERT_LT(now(), pageShownAt_ + 120);
    }
    EXPECT_GE(page().CueTimer, cues.back());
    EXPECT_TRUE(blueWords().empty());
    EXPECT_FALSE(page().narrationChannel().isPlaying());
    EXPECT_EQ(lit.size(), page().WordBoxes.size());  // every word had its turn
}

// Leaving the program pauses the narration only while it plays, and coming back resumes it
// where it was: before it starts and after it ends, leaving changes nothing.
TEST_F(Page, DeactivationPausesTheNarrationOnlyWhileItPlays) {
    enterBook();
    harness_.deactivate();
    EXPECT_FALSE(page().paused) << "not started yet";
    harness_.activate();
    ASSERT_TRUE(runUntil([this] { return page().NarrationStarted; }));

    harness_.wait(1.5);
    ASSERT_TRUE(page().narrationChannel().isPlaying());
    const double position = page().narrationChannel().position();
    const long long clock = page().CueTimer;
    harness_.deactivate();
    EXPECT_TRUE(page().paused);
    EXPECT_FALSE(page().narrationChannel().isPlaying());
    harness_.wait(1);
    EXPECT_EQ(page().CueTimer, clock) << "the clock waits while away";
    harness_.activate();
    harness_.frames(1);
    EXPECT_FALSE(page().paused);
    ASSERT_TRUE(page().narrationChannel().isPlaying());
    EXPECT_NEAR(page().narrationChannel().position(), position, 60) << "resumed where it was";

    ASSERT_TRUE(runUntil([this] { return page().NarrationDone; }, 120));
    harness_.deactivate();
    EXPECT_FALSE(page().paused) << "over already";
    EXPECT_FALSE(page().narrationChannel().isPlaying());
    harness_.activate();
    harness_.frames(2);
    EXPECT_FALSE(page().narrationChannel().isPlaying()) << "an ended narration stays ended";
}

TEST_F(Page, WordsAnswerTapsOnlyOnceTheNarrationIsOver) {
    enterBook();
    const std::size_t w = tappableWord();
    const auto& box = page().WordBoxes[w];
    waitUntil(pageShownAt_ + 2.6);  // shown, the narration not yet begun
    tapOn(*box);
    EXPECT_EQ(page().lastWordSound(), nullptr);
    EXPECT_EQ(box->color(), kBlack);

    waitUntil(pageShownAt_ + 4.5);  // narrating
    ASSERT_TRUE(page().narrationChannel().isPlaying());
    tapOn(*box);
    EXPECT_EQ(page().lastWordSound(), nullptr);

    ASSERT_TRUE(runUntil([this] { return page().NarrationDone; }, 120));
    tapOn(*box);
    ASSERT_NE(page().lastWordSound(), nullptr);
    EXPECT_EQ(page().lastWordSound(), soundOfWord(w));
    EXPECT_TRUE(page().wordChannel().isPlaying());
    EXPECT_EQ(box->color(), kBlue);
    harness_.wait(0.45);
    EXPECT_EQ(box->color(), kBlue);
    harness_.wait(0.1);
    EXPECT_EQ(box->color(), kBlack);
}

TEST_F(Page, SilencingDuringTheNarrationBlackensTheWordsAndFreesTheTaps) {
    enterBook();
    waitUntil(pageShownAt_ + 5.0);
    ASSERT_FALSE(blueWords().empty());
    tapOn(*book().soundOnButton());
    EXPECT_TRUE(blueWords().empty());
    EXPECT_FALSE(page().narrationChannel().isPlaying());
    const std::size_t w = tappableWord();
    tapOn(*page().WordBoxes[w]);
    EXPECT_EQ(page().lastWordSound(), soundOfWord(w));
    // On again: the page is read again from its first word.
    tapOn(*book().soundOffButton());
    EXPECT_EQ(page().CueTimer, page().CueVector.front());
    EXPECT_NEAR(page().narrationChannel().position(), page().CueVector.front(), 20);
}

TEST_F(Page, SwitchingOffAndOnBeforeTheStartStillNarratesTheWholePage) {
    enterBook();
    waitUntil(std::max(builtAt_ + 3.1, pageShownAt_ + 1.0));
    ASSERT_LT(now(), pageShownAt_ + 3.9);
    tapOn(*book().soundOnButton());
    tapOn(*book().soundOffButton());
    ASSERT_FALSE(PageManager::muted);
    ASSERT_TRUE(runUntil([this] { return page().NarrationStarted; }));
    EXPECT_FALSE(page().NarrationDone);
    harness_.wait(1.0);
    EXPECT_FALSE(blueWords().empty());  // the highlight runs...
    ASSERT_TRUE(runUntil([this] { return page().NarrationDone; }, 120));
    EXPECT_FALSE(page().narrationChannel().isPlaying());  // ...and the track stops at the end
}

TEST_F(Page, TurningSlidesTheNewPictureInOverTheOld) {
    enterBook();
    waitUntil(builtAt_ + 3.2);
    const double slide = turn(true);
    EXPECT_EQ(page().currentPage, 2);
    const auto incoming = page().currentPicture();
    const auto outgoing = page().oldPicture();
    EXPECT_EQ(incoming->texture(), page().assetSet()->getTexture("page2"));
    EXPECT_EQ(page().getChildIndex(outgoing.get()), 0);
    EXPECT_EQ(page().getChildIndex(incoming.get()), 1);
    EXPECT_DOUBLE_EQ(incoming->x(), outgoing->width());
    // Every word of the new page has its sound; those only page 1 had are let go.
    for (std::size_t i = 0; i < page().words.size(); ++i)
        EXPECT_NE(soundOfWord(i), nullptr) << page().words[i];
    EXPECT_EQ(page().assetSet()->getSound("MISTY"), nullptr);
    waitUntil(slide + 0.45);
    EXPECT_DOUBLE_EQ(incoming->x(), outgoing->width());
    waitUntil(slide + 1.2);
    EXPECT_GT(incoming->x(), 0);
    EXPECT_LT(incoming->x(), outgoing->width());
    EXPECT_DOUBLE_EQ(outgoing->x(), incoming->x() - outgoing->width());
    waitUntil(slide + 2.05);
    EXPECT_DOUBLE_EQ(incoming->x(), 0);
    // The picture of the page before the one left goes: after the first turn, page 1's.
    EXPECT_EQ(page().assetSet()->getTexture("page1"), nullptr);
    EXPECT_FALSE(outgoing->visible());
    // The new page narrates 3 s after its slide started.
    ASSERT_TRUE(runUntil([this] { return page().NarrationStarted; }));
    EXPECT_NEAR(now(), slide + 3.0, 0.05);
    EXPECT_EQ(page().CueTimer, page().CueVector.front());

    waitUntil(slide + 3.6);
    const double back = turn(false);
    EXPECT_EQ(page().currentPage, 1);
    EXPECT_DOUBLE_EQ(page().currentPicture()->x(), -page().currentPicture()->width());
    waitUntil(back + 1.2);
    EXPECT_DOUBLE_EQ(page().oldPicture()->x(),
                     page().currentPicture()->x() + page().currentPicture()->width());
    waitUntil(back + 2.05);
    EXPECT_EQ(page().assetSet()->getTexture("page2"), nullptr);
}

}  // namespace
}  // namespace storytest
