/*
 * Plays sounds by name through a manager that sits on top of a mixer, and checks adding,
 * replacing, stopping, muting and disposing. The fixture gives its tests a fresh mixer and a
 * manager bound to it. The manager starts and controls the channels, while the test pulls frames
 * straight from the mixer to hear the result.
 */
#include "platform/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/sound/fixtures.h"

namespace {

using sound::Mixer;
using sound::SoundManager;
using sound_test::constant;

// One 16-bit step on the mixer's float scale, so a constant sound of 300 at full gain comes out as
// 300 * kUnit.
constexpr float kUnit = 1.0f / 32768.0f;

class SoundManagerTest : public ::testing::Test {
  protected:
    // Moves playback on by one frame and returns its left side.
    float mixOne() {
        float out[2] = {-9.0f, -9.0f};
        mixer.mix(out, 1);
        return out[0];
    }
    // The manager is built from the mixer, so the mixer must be declared first; it is then also
    // destroyed last.
    Mixer mixer;
    SoundManager manager{mixer};
};

TEST_F(SoundManagerTest, AddingANameAgainReplacesItsSound) {
    manager.add("tap", constant(1000, 100));
    manager.add("tap", constant(1000, 300));
    manager.play("tap");
    EXPECT_FLOAT_EQ(mixOne(), 300 * kUnit);
}

TEST_F(SoundManagerTest, IsPlayingUntilTheSoundEndsOrStops) {
    manager.add("Menu", constant(100, 100));
    manager.add("star1", constant(100, 100));
    EXPECT_FALSE(manager.isPlaying("Menu"));
    manager.play("Menu", 0.4, 999);
    manager.play("star1");
    EXPECT_TRUE(manager.isPlaying("Menu"));
    EXPECT_TRUE(manager.isPlaying("star1"));
    std::vector<float> out(2 * 150);
    // 150 frames run past the 100 of each sound: the single play has ended, the looping one is in
    // its second.
    mixer.mix(out.data(), 150);
    EXPECT_TRUE(manager.isPlaying("Menu"));  // looping
    EXPECT_FALSE(manager.isPlaying("star1"));
    manager.stop("Menu");
    EXPECT_FALSE(manager.isPlaying("Menu"));
    EXPECT_FALSE(manager.isPlaying("unknown"));
}

TEST_F(SoundManagerTest, UnknownNameGivesAnEmptyChannel) {
    EXPECT_FALSE(manager.play("nothing"));
    manager.add("broken", nullptr);  // a sound that did not decode
    EXPECT_FALSE(manager.play("broken"));
    EXPECT_FALSE(manager.isPlaying("broken"));
}

TEST_F(SoundManagerTest, PlayingChannelCanBeStoppedDirectly) {
    manager.add("homeButton", constant(1000, 100));
    auto ch = manager.play("homeButton");
    // The stop goes around the manager, whose answer must still follow the channel's real state.
    ch.stop();
    EXPECT_FALSE(manager.isPlaying("homeButton"));
}

TEST_F(SoundManagerTest, SetVolumeReachesThePlayingChannels) {
    manager.add("Menu", constant(10000, 16384));
    auto ch = manager.play("Menu", 0.4, 999);
    manager.setVolume("Menu", 0.2);
    // The volume passes through a float, so the channel reports 0.2f widened to double, which is
    // not close enough to 0.2 for this comparison.
    EXPECT_DOUBLE_EQ(ch.volume(), 0.2f);
    EXPECT_FLOAT_EQ(mixOne(), 16384 * kUnit * 0.2f);
}

TEST_F(SoundManagerTest, MuteSilencesEverythingAndUnmuteRestoresEachGain) {
    manager.add("music", constant(10000, 1000));
    manager.add("effect", constant(10000, 2000));
    manager.play("music", 0.5, 999);
    manager.play("effect", 0.25);
    manager.muteAll();
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
    manager.add("late", constant(10000, 4000));
    manager.play("late", 1.0);  // started while muted
    // A volume set while muted must be remembered without being heard.
    manager.setVolume("music", 1.0);
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
    EXPECT_TRUE(manager.isPlaying("late"));
    manager.muteAll(false);
    // 1000 + 500 + 4000 = 5500 steps. The music returns at the 1.0 set during the mute, not at its
    // first 0.5.
    EXPECT_FLOAT_EQ(mixOne(), (1000 * 1.0f + 2000 * 0.25f + 4000 * 1.0f) * kUnit);
}

TEST_F(SoundManagerTest, StopAllAndDisposeStopWhatPlays) {
    manager.add("a", constant(1000, 100));
    manager.add("b", constant(1000, 100));
    manager.play("a");
    manager.play("b");
    manager.stopAll();
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
    auto ch = manager.play("a");
    // Disposing stops the channel and also forgets the names, so a later play finds nothing.
    manager.dispose();
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_FALSE(manager.has("a"));
    EXPECT_FALSE(manager.play("a"));
}

TEST_F(SoundManagerTest, PurgedAssetSetLeavesThePlayingSoundPlaying) {
    auto set = std::make_unique<std::vector<std::shared_ptr<const sound::Sound>>>();
    set->push_back(constant(1000, 500));
    std::weak_ptr<const sound::Sound> data = set->front();
    manager.add("narration", set->front());
    manager.play("narration");
    set.reset();
    // The test's own set is gone by now, so the sound lives on through the manager and the mixer.
    EXPECT_FLOAT_EQ(mixOne(), 500 * kUnit);
    manager.dispose();  // the manager let go too, and stops it
    mixer.pump();
    EXPECT_TRUE(data.expired());
}

TEST(SharedSoundManagerTest, IsOneInstance) {
    EXPECT_EQ(&SoundManager::shared(), &SoundManager::shared());
}

}  // namespace
