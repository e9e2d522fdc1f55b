// The application's mixer pulled by the virtual clock, as when running headless.
#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_manager.h"
#include "tests/platform/sound/fixtures.h"

namespace {

using sound::Mixer;

void runFrames(int n) {
    for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
}

class ClockOutputTest : public ::testing::Test {
  protected:
    void SetUp() override { Mixer::instance().setOutput(Mixer::Output::VirtualClock); }
    void TearDown() override {
        // The mixer is shared by the whole process, so sounds left playing would carry over into
        // the next test.
        Mixer::instance().stopAll();
        runFrames(1);
    }
};

TEST_F(ClockOutputTest, PositionAdvancesExactlyOneFrameOfAudioPerFrame) {
    // Starts 250 ms into the sound. Sixty frames add 1000 ms, giving 1250, and three more add 50,
    // so one frame is a sixtieth of a second.
    auto ch = sound::play(sound_test::constant(44100 * 2, 100), 250.0);
    runFrames(60);
    EXPECT_DOUBLE_EQ(ch.position(), 1250.0);
    runFrames(3);
    EXPECT_DOUBLE_EQ(ch.position(), 1300.0);
}

TEST_F(ClockOutputTest, CompletionArrivesInTheFrameThatPlaysTheEnd) {
    bool completed = false;
    // Exactly two ticks long: the first frame leaves one tick to play, and the second reaches the
    // end and must report it in that same frame.
    auto ch = sound::play(sound_test::constant(Mixer::kFramesPerTick * 2, 100));
    ch.onComplete([&] { completed = true; });
    runFrames(1);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_FALSE(completed);
    runFrames(1);
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_TRUE(completed);
}

TEST_F(ClockOutputTest, PausedPositionResumesWhereItStopped) {
    // The narration's pause: save the position, stop, later play from there.
    auto track = sound_test::constant(44100 * 3, 100);
    auto ch = sound::play(track);
    runFrames(45);
    // 45 frames are 750 ms. The cast drops any fraction of a millisecond, and the value is read
    // before the stop. The 30 frames in between must not count: 15 more after resuming give 750 +
    // 250 = 1000.
    auto saved = static_cast<int>(ch.position());
    ch.stop();
    runFrames(30);
    EXPECT_EQ(saved, 750);
    auto resumed = sound::play(track, saved);
    runFrames(15);
    EXPECT_DOUBLE_EQ(resumed.position(), 1000.0);
}

TEST_F(ClockOutputTest, SharedManagerPlaysOnTheApplicationMixer) {
    auto& sm = sound::SoundManager::shared();
    // Three ticks long, so it is still playing after two frames and over after four.
    sm.add("tap to continue", sound_test::constant(Mixer::kFramesPerTick * 3, 100));
    sm.play("tap to continue");
    runFrames(2);
    EXPECT_TRUE(sm.isPlaying("tap to continue"));
    runFrames(2);
    EXPECT_FALSE(sm.isPlaying("tap to continue"));
    sm.dispose();
}

}  // namespace
