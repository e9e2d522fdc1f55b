/*
 * Plays the count-down on the frame-stepped virtual clock and checks when its done event arrives
 * and what its text shows on the way. The fixture puts a CountDown into a parent sprite, listens
 * on that parent and notes the clock and the text when the event comes; the tests then run frames
 * and compare. The tweener is one shared instance, so the fixture empties it around the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/gpu/text_field.h"
#include "platform/tween/tweener.h"
#include "ui/CountDown.h"

namespace {

std::int64_t now() {
    return core::VirtualClock::instance().frames();
}
void runFrames(int n) {
    for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
}
// Rounds instead of cutting, because a product such as 3.3 * 60 need not be exactly 198 in binary
// and a cut could lose a frame.
int framesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * 60));
}

class CountDownTest : public testing::Test {
  protected:
    void SetUp() override { tween::Tweener::instance().killAll(); }
    void TearDown() override { tween::Tweener::instance().killAll(); }

    // Starts a count-down in a holder that records when "count_done" arrives (bubbling) and
    // what the text showed then.
    std::shared_ptr<CountDown> start(int num, double delay, std::string word = "Go!") {
        holder = std::make_shared<gpu::Sprite>();
        auto countDown = std::make_shared<CountDown>(word, num, delay, 250);
        holder->addChild(countDown);
        holder->addEventListener(CountDown::COUNT_DONE, [this, countDown](core::Event&) {
            ++doneCount;
            doneFrame = now();
            doneText = countDown->textBox()->text();
        });
        // Read before start(), so that the measured time includes all that start() sets going.
        startFrame = now();
        countDown->start();
        return countDown;
    }

    std::shared_ptr<gpu::Sprite> holder;
    std::int64_t startFrame = 0;
    // Empty until the event comes, which keeps "not yet" apart from any frame number.
    std::optional<std::int64_t> doneFrame;
    std::string doneText;
    int doneCount = 0;
};

struct DoneCase {
    int num;
    double delay;
    // For example 3 × (2 × 0.25 + 1.1) + 0.2 = 5.0 s, or 300 frames.
    double seconds;  // num × (2 delay + 1.1) + 0.2
};

class CountDoneTime : public CountDownTest, public testing::WithParamInterface<DoneCase> {};

TEST_P(CountDoneTime, ComesOnItsFrameWithTheWordInCapitals) {
    const DoneCase& c = GetParam();
    auto countDown = start(c.num, c.delay);
    // Stops one frame short and then runs one more, which pins the event to a single frame: for
    // 9.5 s nothing by frame 569, the event on frame 570.
    runFrames(framesOf(c.seconds) - 1);
    EXPECT_FALSE(doneFrame) << "too early";
    runFrames(1);
    ASSERT_TRUE(doneFrame);
    EXPECT_EQ(*doneFrame - startFrame, framesOf(c.seconds));
    EXPECT_EQ(doneText, "GO!");
    // The word pops in, turns and fades; 1.55 s after "count_done" the text is gone.
    runFrames(framesOf(1.55) - 1);
    ASSERT_TRUE(countDown->textBox());
    EXPECT_GT(countDown->textBox()->rotation(), 300);
    runFrames(1);
    EXPECT_FALSE(countDown->textBox());
    EXPECT_EQ(countDown->numChildren(), 0);
    EXPECT_EQ(countDown->parent(), holder.get());
    EXPECT_EQ(doneCount, 1);
}

INSTANTIATE_TEST_SUITE_P(CountDown, CountDoneTime,
                         testing::Values(DoneCase{3, 1, 9.5}, DoneCase{3, 0.25, 5.0},
                                         DoneCase{3, 0, 3.5}, DoneCase{1, 1, 3.3}));

TEST_F(CountDownTest, NumbersCountDownFromTheCountEachPoppingInAfterTheDelay) {
    auto countDown = start(3, 0.25);
    const auto& text = countDown->textBox();
    EXPECT_EQ(text->text(), "3");
    EXPECT_DOUBLE_EQ(text->alpha(), 0);
    EXPECT_DOUBLE_EQ(text->scaleX(), 0.5);
    runFrames(framesOf(0.25 + 0.4));  // popped in
    EXPECT_DOUBLE_EQ(text->alpha(), 1);
    EXPECT_DOUBLE_EQ(text->scaleX(), 1);
    runFrames(framesOf(0.25 + 0.4));  // popped out: the next number
    EXPECT_EQ(text->text(), "2");
    EXPECT_DOUBLE_EQ(text->alpha(), 0);
    // One number's whole turn, 1.6 s or 96 frames, so this lands on the next change of number.
    runFrames(framesOf(0.3 + 2 * (0.25 + 0.4)));
    EXPECT_EQ(text->text(), "1");
}

// The DoneCase formula does not cover this count: it would give 0.2 s for 0, while the event comes
// after 3.3 s.
TEST_F(CountDownTest, ACountOfZeroPopsTheWordLikeANumberThenAnEmptyText) {
    auto countDown = start(0, 1, "Go!");
    EXPECT_EQ(countDown->textBox()->text(), "GO!");
    // In and out like a number (2 × (1 + 0.4) s), then 0.5 s.
    runFrames(framesOf(3.3));
    ASSERT_TRUE(doneFrame);
    EXPECT_EQ(*doneFrame - startFrame, framesOf(3.3));
    EXPECT_EQ(doneText, "");
}

TEST_F(CountDownTest, StoppingEveryTweenMidCountStopsItWhereItIs) {
    auto countDown = start(3, 0.25);
    // 2.0 s falls within the "2", which lasts from 1.3 s to 2.9 s; the 10 s run below would
    // outlast the full 5 s count.
    runFrames(framesOf(2.0));
    std::string shown = countDown->textBox()->text();
    tween::Tweener::instance().killAll();
    runFrames(framesOf(10));
    EXPECT_FALSE(doneFrame);
    ASSERT_TRUE(countDown->textBox());
    EXPECT_EQ(countDown->textBox()->text(), shown);
}

TEST_F(CountDownTest, StartedWithoutShowBeginsWithThePopOut) {
    // Without the first pop-in: 0.4 s less than a normal count.
    auto countDown = std::make_shared<CountDown>("Go!", 3, 0);
    std::optional<std::int64_t> done;
    countDown->addEventListener(CountDown::COUNT_DONE, [&](core::Event&) { done = now(); });
    std::int64_t begin = now();
    countDown->start(false);
    // 3.5 s is the normal length for 3 with no delay, so the event, due at 3.1 s, has 24 frames to
    // spare.
    runFrames(framesOf(3.5));
    ASSERT_TRUE(done);
    EXPECT_EQ(*done - begin, framesOf(3.1));
}

}  // namespace
