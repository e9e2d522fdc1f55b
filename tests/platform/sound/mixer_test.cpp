/*
 * Pulls frames from the mixer by hand and checks the output, the channel positions and the
 * completion notices. Constant sounds let a single sample show the gain, and ramps show which
 * frame was played, since a frame's value is its number. Playback moves on in mix while completion
 * callbacks run in pump, so the tests call the two separately to see which one causes what.
 */
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/sound/fixtures.h"

namespace {

using sound::Mixer;
using sound_test::constant;
using sound_test::ramp;

// A mixer nothing pulls: every test mixes by hand.
class MixerTest : public ::testing::Test {
  protected:
    std::vector<float> mix(int frames) {
        // The buffer starts at -9, a level far outside the clipped output, so a sample that mix
        // leaves unwritten shows up.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, -9.0f);
        mixer.mix(out.data(), frames);
        return out;
    }
    Mixer mixer;
};

constexpr float kHalf = 16384.0f / 32768.0f;

TEST_F(MixerTest, PositionAdvancesWithTheFramesMixed) {
    auto ch = mixer.play(constant(44100, 1000));
    EXPECT_EQ(ch.position(), 0.0);
    // Three ticks last 50 ms, which is 2205 frames or 735 a tick; the 441 frames after them add 10
    // ms.
    mix(Mixer::kFramesPerTick * 3);
    EXPECT_DOUBLE_EQ(ch.position(), 50.0);
    mix(441);
    EXPECT_DOUBLE_EQ(ch.position(), 60.0);
    EXPECT_TRUE(ch.isPlaying());
}

TEST_F(MixerTest, StartPositionSkipsTheBeginning) {
    auto ch = mixer.play(ramp(1000), 10.0);  // 10 ms = frame 441
    EXPECT_DOUBLE_EQ(ch.position(), 10.0);
    auto out = mix(2);
    EXPECT_FLOAT_EQ(out[0], 441.0f / 32768.0f);
    // Index 3 is the right side of the second frame.
    EXPECT_FLOAT_EQ(out[3], 442.0f / 32768.0f);
}

TEST_F(MixerTest, LoopsReplayFromTheStartPositionThenEnd) {
    bool completed = false;
    auto ch = mixer.play(ramp(100), 0.0, 3);
    ch.onComplete([&] { completed = true; });
    // 250 frames are two whole plays and the first 50 frames of the third.
    auto out = mix(250);
    EXPECT_FLOAT_EQ(out[2 * 99], 99.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);  // second play starts over
    EXPECT_FLOAT_EQ(out[2 * 249], 49.0f / 32768.0f);
    // The position counts within the current play: 50 frames, about 1.13 ms, and not the 250 mixed
    // so far.
    EXPECT_NEAR(ch.position(), 50.0 * 1000.0 / 44100.0, 1e-9);
    mixer.pump();
    EXPECT_FALSE(completed);
    // The third play has 50 frames left, so the last 10 of these 60 are silent.
    out = mix(60);
    EXPECT_FLOAT_EQ(out[2 * 49], 99.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);  // silence after the third play
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_FALSE(completed);  // notices wait for the main thread's pump
    mixer.pump();
    EXPECT_TRUE(completed);
}

// The extra 1e-6 ms keeps rounding in the conversion from putting the start just below frame 50.
TEST_F(MixerTest, LoopsRestartAtTheStartPositionEachTime) {
    // 100 frames from frame 50 (50 / 44.1 ms): each play is frames 50..99.
    auto ch = mixer.play(ramp(100), 50.0 * 1000.0 / 44100.0 + 1e-6, 2);
    auto out = mix(100);
    EXPECT_FLOAT_EQ(out[0], 50.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 50], 50.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 99], 99.0f / 32768.0f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(MixerTest, ZeroAndOneLoopBothPlayOnce) {
    auto a = mixer.play(constant(10, 100), 0.0, 0);
    auto b = mixer.play(constant(10, 100), 0.0, 1);
    auto out = mix(20);
    // Both channels are still sounding in their last frame, 100 + 100.
    EXPECT_FLOAT_EQ(out[2 * 9], 200.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
}

struct GainCase {
    double first;
    double second;
    float expected;
};

TEST_F(MixerTest, VolumesScaleAndSumThenClip) {
    // The sound is at half scale. Gains of 0.5 and 0.5 give 0.25 + 0.25 = 0.5, two gains of 2.0
    // sum to 2.0 and clip to 1.0, and a negative gain counts as silence.
    const GainCase cases[] = {
        {1.0, 0.0, kHalf}, {0.5, 0.0, kHalf / 2}, {0.5, 0.5, kHalf},
        {2.0, 0.0, 1.0f},  {2.0, 2.0, 1.0f},      {-1.0, 0.0, 0.0f},
    };
    for (const GainCase& c : cases) {
        // Each row has its own mixer, so channels from earlier rows do not add to the sum.
        Mixer m;
        auto s = constant(100, 16384);
        m.play(s, 0.0, 0, c.first);
        m.play(s, 0.0, 0, c.second);
        std::vector<float> out(20);
        m.mix(out.data(), 10);
        EXPECT_FLOAT_EQ(out[5], c.expected) << c.first << " + " << c.second;
    }
}

TEST_F(MixerTest, SetVolumeChangesAPlayingChannel) {
    auto ch = mixer.play(constant(1000, 16384));
    mix(10);
    ch.setVolume(0.25);
    EXPECT_FLOAT_EQ(mix(10)[0], kHalf / 4);
    EXPECT_DOUBLE_EQ(ch.volume(), 0.25);
}

TEST_F(MixerTest, StoppedChannelIsSilentFrozenAndSendsNoNotice) {
    bool completed = false;
    auto ch = mixer.play(constant(1000, 16384));
    ch.onComplete([&] { completed = true; });
    mix(441);
    ch.stop();
    auto out = mix(441);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // The 441 frames before the stop make 10 ms; the 441 after it add nothing.
    EXPECT_DOUBLE_EQ(ch.position(), 10.0);
    EXPECT_FALSE(ch.isPlaying());
    mixer.pump();
    EXPECT_FALSE(completed);
}

TEST_F(MixerTest, StartBeyondTheEndPlaysNothingAndCompletes) {
    bool completed = false;
    // The sound lasts about 2.3 ms, so there is nothing to play from 5000 ms, and the three loops
    // must not keep the channel alive.
    auto ch = mixer.play(constant(100, 16384), 5000.0, 3);
    ch.onComplete([&] { completed = true; });
    EXPECT_FLOAT_EQ(mix(10)[0], 0.0f);
    mixer.pump();
    EXPECT_TRUE(completed);
}

TEST_F(MixerTest, NullSoundGivesAnEmptyChannel) {
    auto ch = mixer.play(nullptr);
    EXPECT_FALSE(ch);
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_EQ(ch.position(), 0.0);
    // These calls have no expectation of their own; they must simply return on an empty channel.
    ch.stop();
    ch.setVolume(1.0);
}

TEST_F(MixerTest, PurgedSoundPlaysToItsEndAndIsFreedAfterwards) {
    auto assetSet = std::make_shared<std::vector<std::shared_ptr<const sound::Sound>>>();
    assetSet->push_back(constant(1000, 16384));
    // The weak pointer watches the sound without keeping it alive.
    std::weak_ptr<const sound::Sound> data = assetSet->front();
    auto first = mixer.play(assetSet->front());
    auto second = mixer.play(assetSet->front(), 0.0, 0, 0.5);
    assetSet.reset();  // the set is purged while both channels play
    EXPECT_FALSE(data.expired());
    // Index 998 is the left side of frame 499, where gains 1.0 and 0.5 add up to 0.75.
    EXPECT_FLOAT_EQ(mix(500)[998], kHalf * 1.5f);
    mix(500);
    EXPECT_FALSE(first.isPlaying());
    mixer.pump();
    // Both channel handles are still in scope here, so a handle must not keep a finished sound in
    // memory.
    EXPECT_TRUE(data.expired());
}

TEST_F(MixerTest, StopAllStopsEveryChannel) {
    auto a = mixer.play(constant(1000, 100));
    auto b = mixer.play(constant(1000, 100));
    mixer.stopAll();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
}

}  // namespace
