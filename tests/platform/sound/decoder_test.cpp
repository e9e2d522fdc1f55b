/*
 * Decodes generated audio and checks that it becomes 44100 Hz stereo 16-bit samples, and that
 * unusable input gives no sound plus an error line naming it. A test makes a sine tone, wraps it
 * as WAV or sends it through an encoder, decodes the bytes or a file, and compares samples, length
 * or peak with the known tone. The failure tests read the log through an observer that lives as
 * long as their check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sound/sound.h"
#include "tests/platform/sound/fixtures.h"

namespace {

using sound::Sound;
using sound_test::tone;

// Collects error lines while silencing stderr.
class ErrorLog {
  public:
    ErrorLog() {
        core::Log::setEcho(false);
        // The callback holds this, so the object must stay in place until the destructor removes
        // the observer.
        id_ = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
            if (level == core::LogLevel::Error) lines += std::string(line) + "\n";
        });
    }
    ~ErrorLog() {
        core::Log::removeObserver(id_);
        core::Log::setEcho(true);
    }
    std::string lines;

  private:
    int id_ = 0;
};

// Takes frame numbers; doubling them gives indexes into the interleaved samples, so both sides
// count. The end is exclusive and must not pass the sound's frame count.
double peak(const Sound& s, std::int64_t from, std::int64_t to) {
    double p = 0.0;
    for (std::int64_t i = from * 2; i < to * 2; ++i)
        p = std::max(p, std::abs(s.samples()[i] / 32768.0));
    return p;
}

TEST(DecoderTest, StereoWavAtTheMixRateDecodesSampleForSample) {
    auto samples = tone(44100, 2, 0.25, 441.0, 0.5);
    auto bytes = sound_test::wavBytes(44100, 2, samples);
    auto s = Sound::decode(bytes, "tone.wav");
    ASSERT_TRUE(s);
    // 0.25 s at 44100 Hz is 11025 frames, or 250 ms.
    ASSERT_EQ(s->frames(), 11025);
    EXPECT_DOUBLE_EQ(s->lengthMs(), 250.0);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), s->samples()));
}

TEST(DecoderTest, MonoWavAtAnotherRateBecomesStereoAt44100) {
    auto samples = tone(22050, 1, 0.5, 300.0, 0.5);
    sound_test::TempDir dir;
    sound_test::writeFile(dir.path() / "mono.wav", sound_test::wavBytes(22050, 1, samples));
    auto s = Sound::load(dir.path() / "mono.wav");
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->lengthMs(), 500.0, 2.0);
    // The sound has about 22050 frames; the window leaves out both ends, where resampling can
    // distort the level.
    EXPECT_NEAR(peak(*s, 2000, 20000), 0.5, 0.02);
    // Both sides carry the mono signal.
    for (std::int64_t i = 1000; i < 1100; ++i)
        EXPECT_EQ(s->samples()[i * 2], s->samples()[i * 2 + 1]);
}

struct Encoded {
    const char* encoder;
    const char* container;
};

class CompressedTest : public ::testing::TestWithParam<Encoded> {};

TEST_P(CompressedTest, DecodesToTheToneItWasMadeFrom) {
    auto samples = tone(44100, 2, 1.0, 440.0, 0.5);
    auto bytes = sound_test::encodedBytes(GetParam().encoder, GetParam().container, 44100, samples);
    if (bytes.empty()) GTEST_SKIP() << GetParam().encoder << " is not available";
    auto s = Sound::decode(bytes, GetParam().container);
    ASSERT_TRUE(s);
    // Encoder padding may add a little at either end.
    EXPECT_GE(s->lengthMs(), 990.0);
    EXPECT_LE(s->lengthMs(), 1100.0);
    // Frames 4410 to 39690 are 0.1 s to 0.9 s, clear of the padding.
    EXPECT_NEAR(peak(*s, 4410, 39690), 0.5, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formats, CompressedTest,
                         ::testing::Values(Encoded{"libmp3lame", "mp3"},
                                           Encoded{"libvorbis", "ogg"}),
                         [](const auto& tested) { return std::string(tested.param.container); });

TEST(DecoderTest, BrokenInputGivesNoSoundAndAnErrorLine) {
    auto good = sound_test::wavBytes(44100, 2, tone(44100, 2, 0.1, 441.0, 0.5));
    std::vector<std::uint8_t> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    // The 44 bytes are the whole header, which still announces sample data that is gone. Cutting
    // at 20 ends right after the fmt chunk's size, before its fields.
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 44);
    std::vector<std::uint8_t> cutHeader(good.begin(), good.begin() + 20);
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"garbage.mp3", garbage},
        {"empty.ogg", {}},
        {"header-only.wav", headerOnly},
        {"cut-header.wav", cutHeader},
    };
    for (const auto& [name, bytes] : cases) {
        // A fresh log for each case keeps an earlier case's line from satisfying this one.
        ErrorLog log;
        EXPECT_FALSE(Sound::decode(bytes, name)) << name;
        EXPECT_NE(log.lines.find(name), std::string::npos) << name << ": " << log.lines;
    }
}

TEST(DecoderTest, MissingFileGivesNoSoundAndAnErrorLine) {
    ErrorLog log;
    EXPECT_FALSE(Sound::load("/nonexistent/narration.mp3"));
    EXPECT_NE(log.lines.find("narration.mp3"), std::string::npos);
}

}  // namespace
