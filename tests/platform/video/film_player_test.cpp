/*
 * Encodes a small film, plays it on the virtual clock and compares the shown frame, the sound
 * channel and the reported statuses with the number of ticks run. play() itself shows and reports
 * nothing; both come from the frame loop, so a test has to run a frame before it looks. Each film
 * frame has its own red level, which lets one pixel tell which frame was decoded. The last test
 * opens a film directly, without the player.
 */
#include "platform/video/film_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/classic/bitmap.h"
#include "platform/core/frame_loop.h"
#include "platform/sound/mixer.h"
#include "platform/video/film.h"
#include "tests/support/temp_dir.h"
#include "tools/assetgen/src/film.h"

namespace {

// Six frames at 10 a second, each one flat colour, with 0.3 s of tone.
constexpr int kFps = 10;
constexpr int kFrames = 6;

// Levels run from 30 to 230 in steps of 40. They fit a byte, and neighbours stay far apart against
// the tolerance of 8 that the tests allow for lossy coding.
std::uint8_t redOf(int frame) {
    return static_cast<std::uint8_t>(30 + 40 * frame);
}

// The picture lasts 0.6 s whatever the argument, so a value above that gives a film whose sound
// outlives its picture.
std::vector<std::uint8_t> fixtureFilm(double soundSeconds = 0.3) {
    assetgen::FilmSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.fps = kFps;
    spec.frames = kFrames;
    spec.frame = [](int i) {
        core::Image image(64, 48);
        for (std::size_t p = 0; p < image.rgba.size(); p += 4) {
            image.rgba[p] = redOf(i);
            image.rgba[p + 1] = 90;
            image.rgba[p + 2] = 200;
            image.rgba[p + 3] = 255;
        }
        return image;
    };
    // The cast drops a fraction of a sample. The loop below fills this many samples with a quiet
    // 440 Hz tone.
    const auto n = static_cast<std::size_t>(soundSeconds * assetgen::kSampleRate);
    for (std::size_t i = 0; i < n; ++i)
        spec.audio.samples.push_back(
            0.3f * static_cast<float>(
                       std::sin(static_cast<double>(i) * 2 * M_PI * 440 / assetgen::kSampleRate)));
    return assetgen::encodeFlv(spec);
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Opening for output empties an existing file, so a test can replace the film that SetUp
    // wrote. Binary mode keeps the bytes as they are.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class FilmPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the virtual clock, sound advances with the frames a test runs and not with real
        // time, so positions can be checked by tick count.
        sound::Mixer::instance().setOutput(sound::Mixer::Output::VirtualClock);
        film_ = dir_.path() / "film.flv";
        writeFile(film_, fixtureFilm());
        player_.onStatus = [this](const std::string& s) { statuses_.push_back(s); };
    }
    // The mixer is shared by the whole process; a sound left playing would carry over into the
    // next test.
    void TearDown() override { sound::Mixer::instance().stopAll(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
    }
    // Reads the middle pixel of the 64 x 48 picture and takes the red byte out of its ARGB value.
    // Gives -1 while no frame is shown, which no red level can equal.
    int redShown() const {
        const auto& frame = video_->frame();
        if (!frame) return -1;
        return static_cast<int>((frame->getPixel32(32, 24) >> 16) & 0xFF);
    }

    testsupport::TempDir dir_;
    std::filesystem::path film_;
    std::shared_ptr<classic::Video> video_ = classic::Video::create(64, 48);
    video::FilmPlayer player_;
    std::vector<std::string> statuses_;
};

TEST_F(FilmPlayerTest, ShowsEachFrameAtItsTimeOnTheVirtualClock) {
    player_.play(film_, video_, 1.0);
    EXPECT_EQ(video_->frame(), nullptr) << "nothing is shown inside play()";
    // Frame i is due at i/10 s: on the frame loop's tick 6i (60 ticks a second).
    for (int tick = 0; tick < 36; ++tick) {
        frames(1);
        // Whole-number division: ticks 0 to 5 give frame 0, tick 6 gives frame 1, and tick 35
        // gives frame 5, the last.
        const int due = tick / 6;
        ASSERT_EQ(player_.shownFrame(), due) << "tick " << tick;
        EXPECT_NEAR(redShown(), redOf(due), 8) << "tick " << tick;
    }
    ASSERT_EQ(statuses_, std::vector<std::string>{video::FilmPlayer::kStart});
    frames(1);  // 0.6 s: the last frame has had its tenth of a second
    EXPECT_EQ(statuses_,
              (std::vector<std::string>{video::FilmPlayer::kStart, video::FilmPlayer::kStop}));
    frames(30);
    EXPECT_EQ(statuses_.size(), 2u) << "the end is reported once";
}

// The film ends with the longer of its two tracks. The picture is over at 0.6 s, but the last
// frame stays up and the stop status waits for the sound's end.
TEST_F(FilmPlayerTest, ALongerSoundTrackLengthensTheFilm) {
    writeFile(film_, fixtureFilm(1.0));
    player_.play(film_, video_, 1.0);
    frames(57);  // 0.95 s
    EXPECT_EQ(statuses_.size(), 1u) << "still playing its sound";
    EXPECT_EQ(player_.shownFrame(), kFrames - 1);
    frames(10);  // the sound's end, with the encoder's padding of a few hundredths
    ASSERT_EQ(statuses_.size(), 2u);
    EXPECT_EQ(statuses_.back(), video::FilmPlayer::kStop);
}

TEST_F(FilmPlayerTest, PlaysItsSoundAtTheGivenVolume) {
    player_.play(film_, video_, 0.5);
    frames(1);
    ASSERT_TRUE(player_.channel());
    EXPECT_TRUE(player_.channel().isPlaying());
    EXPECT_DOUBLE_EQ(player_.channel().volume(), 0.5);
    // Six ticks at 60 a second are 100 ms of sound.
    frames(6);
    EXPECT_NEAR(player_.channel().position(), 100.0, 1.0) << "the sound runs with the picture";
    // The new volume reaches the channel that is already playing, not just the next film.
    player_.setVolume(0);
    EXPECT_DOUBLE_EQ(player_.channel().volume(), 0.0);
}

TEST_F(FilmPlayerTest, CloseEndsPictureSoundAndStatuses) {
    player_.play(film_, video_, 1.0);
    frames(3);
    player_.close();
    EXPECT_FALSE(player_.channel());
    // Well past the film's 0.6 s: a closed film must not report a stop later on.
    frames(60);
    EXPECT_EQ(statuses_, std::vector<std::string>{video::FilmPlayer::kStart});
}

// A file that cannot be found and one that cannot be read as a film get different statuses. The 13
// bytes of "header only" are the nine-byte FLV header and the four-byte size field after it, with
// no picture or sound data.
TEST_F(FilmPlayerTest, FilesThatAreNoFilmEndWithAFailure) {
    const auto good = fixtureFilm();
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty: no file at all
        const char* status;
    } rows[] = {
        {"missing", {}, video::FilmPlayer::kNotFound},
        {"header only", {good.begin(), good.begin() + 13}, video::FilmPlayer::kFailed},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, video::FilmPlayer::kFailed},
        {"a picture",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
         video::FilmPlayer::kFailed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto path = dir_.path() / (std::string(row.what) + ".flv");
        if (!row.bytes.empty()) writeFile(path, row.bytes);
        // One player serves all the rows, so this also shows that a failure does not keep it from
        // taking the next film.
        statuses_.clear();
        player_.play(path, video_, 1.0);
        EXPECT_TRUE(statuses_.empty()) << "reported from the frame loop, not inside play()";
        frames(1);
        EXPECT_EQ(statuses_, std::vector<std::string>{row.status});
    }
}

// Half the bytes may end in the middle of a frame. Either final status is accepted; what counts is
// that the player reports an end within three seconds and is no longer playing.
TEST_F(FilmPlayerTest, ACutFilmPlaysWhatItHasAndEnds) {
    const auto good = fixtureFilm();
    writeFile(film_, {good.begin(), good.begin() + static_cast<long>(good.size() / 2)});
    player_.play(film_, video_, 1.0);
    frames(3 * 60);
    ASSERT_FALSE(statuses_.empty());
    EXPECT_TRUE(statuses_.back() == video::FilmPlayer::kStop ||
                statuses_.back() == video::FilmPlayer::kFailed)
        << statuses_.back();
    EXPECT_FALSE(player_.playing());
}

TEST(FilmTest, OpensWithItsSizeFramesAndSound) {
    testsupport::TempDir dir;
    writeFile(dir.path() / "f.flv", fixtureFilm());
    video::Film::Error error;
    auto film = video::Film::open(dir.path() / "f.flv", error);
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(film->width(), 64);
    EXPECT_EQ(film->height(), 48);
    EXPECT_EQ(film->frameCount(), static_cast<std::size_t>(kFrames));
    EXPECT_NEAR(film->duration(), 0.6, 1e-9);
    ASSERT_NE(film->sound(), nullptr);
    // MP3 adds a frame or two of padding.
    EXPECT_GE(film->sound()->lengthMs(), 300);
    // The tone is 300 ms, so up to 60 ms of encoder padding is allowed.
    EXPECT_LE(film->sound()->lengthMs(), 360);
}

}  // namespace
