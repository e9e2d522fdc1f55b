// The coloring book's sounds in the generated pack, looked at as waveforms: every one there,
// none clipped or silent, the one-shots starting and ending in silence, and the painting
// sounds and the music, which run on and on, starting and ending at a zero crossing with no
// jump at the seam. Also the turn that puts a loop's start on a zero crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/require_pack.h"
#include "tools/assetgen/src/loop_seam.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Audio;

TEST(LoopSeam, TurnsALoopToStartAtTheQuietestUpwardCrossingNearby) {
    // 0.5 s of a 100 Hz sine starting at its peak: crossings every 5 ms.
    Audio a;
    for (int i = 0; i < 22050; ++i)
        a.samples.push_back(static_cast<float>(std::cos(6.283185307179586 * 100 * i / 44100.0)));
    const Audio before = a;
    assetgen::startAtZeroCrossing(a);
    ASSERT_EQ(a.samples.size(), before.samples.size());
    EXPECT_GE(a.samples.front(), 0.0f);
    EXPECT_LT(a.samples.back(), 0.0f);
    EXPECT_LT(std::fabs(a.samples.front()) + std::fabs(a.samples.back()), 0.02f);
    // The same samples, turned round by at most 10 ms: the loop itself is unchanged.
    const std::size_t n = before.samples.size();
    auto turnedBy = [&](std::size_t turn) {
        for (std::size_t i = 0; i < n; ++i)
            if (a.samples[i] != before.samples[(i + turn) % n]) return false;
        return true;
    };
    bool found = false;
    for (std::size_t turn = 0; turn <= 441 && !found; ++turn)
        found = turnedBy(turn) || (turn > 0 && turnedBy(n - turn));
    EXPECT_TRUE(found) << "not the same loop turned round by at most 441 samples";

    Audio positive;
    positive.samples.assign(1000, 0.25f);
    assetgen::startAtZeroCrossing(positive);
    EXPECT_EQ(positive.samples, std::vector<float>(1000, 0.25f)) << "no crossing: left as it is";
}

enum class Shape { OneShot, Painting, Music };
struct SoundCase {
    const char* name;
    Shape shape;
};
const SoundCase kSounds[] = {
    {"Take_Picture_SFX", Shape::OneShot},
    {"Slide_SFX", Shape::OneShot},
    {"Selection_SFX", Shape::OneShot},
    {"brush button", Shape::OneShot},
    {"bucket button", Shape::OneShot},
    {"chalk button", Shape::OneShot},
    {"crayon button", Shape::OneShot},
    {"glitter button", Shape::OneShot},
    {"home button", Shape::OneShot},
    {"pages button", Shape::OneShot},
    {"stickers button", Shape::OneShot},
    {"select individual crayons", Shape::OneShot},
    {"more button down", Shape::OneShot},
    {"zoom in button", Shape::OneShot},
    {"zoom out button", Shape::OneShot},
    {"select sticker", Shape::OneShot},
    {"select individual pages", Shape::OneShot},
    {"bucket paint sfx", Shape::OneShot},
    {"painting sfx", Shape::Painting},
    {"crayon sfx", Shape::Painting},
    {"chalk sfx", Shape::Painting},
    {"spray sfx", Shape::Painting},
    {"eraser sfx", Shape::Painting},
    {"ColoringMusic", Shape::Music},
};

// The samples of a 16-bit mono PCM WAV file at 44.1 kHz, as fractions of full scale.
std::optional<std::vector<double>> readWav(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) |
               std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        why = "not a WAV file";
        return std::nullopt;
    }
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        if (at + 8 + size > bytes.size()) break;
        if (id == "fmt ") {
            format = u16(at + 8) == 1 && u16(at + 10) == 1 && u32(at + 12) == 44100 &&
                     u16(at + 22) == 16;
        } else if (id == "data") {
            if (!format) {
                why = "not 16-bit mono PCM at 44.1 kHz";
                return std::nullopt;
            }
            std::vector<double> samples;
            for (std::size_t i = 0; i + 1 < size; i += 2)
                samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)) / 32768.0);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    why = "no data";
    return std::nullopt;
}

fs::path packDir() {
    if (const char* p = std::getenv("VARDEL2_PACK_DIR"); p && *p) return p;
    return {};
}

TEST(ColoringSounds, LookRightAsWaveforms) {
    const fs::path pack = packDir();
    if (pack.empty() || !fs::is_directory(pack))
        VARDEL2_SKIP_WITHOUT_PACK("no asset pack at " + pack.string());
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto samples =
            readWav(pack / "audio/ColoringSFX" / (std::string(c.name) + ".wav"), why);
        ASSERT_TRUE(samples) << why;
        ASSERT_GT(samples->size(), 441u);
        const double seconds = double(samples->size()) / 44100;
        double peak = 0, energy = 0;
        std::vector<double> steps;
        for (std::size_t i = 0; i < samples->size(); ++i) {
            peak = std::max(peak, std::fabs((*samples)[i]));
            energy += (*samples)[i] * (*samples)[i];
            if (i > 0) steps.push_back(std::fabs((*samples)[i] - (*samples)[i - 1]));
        }
        const double rms = std::sqrt(energy / double(samples->size()));
        EXPECT_LE(peak, 0.9) << "too close to full scale: clipped or harsh";
        EXPECT_GE(rms, 0.02) << "hardly audible";
        const double first = samples->front(), last = samples->back();
        if (c.shape == Shape::OneShot) {
            EXPECT_LE(seconds, 2.0);
            EXPECT_LE(std::fabs(first), 0.01) << "starts with a click";
            EXPECT_LE(std::fabs(last), 0.01) << "ends with a click";
            continue;
        }
        // Runs on: the end meets the start at a zero crossing, no larger than the sound's
        // own steps from one sample to the next.
        EXPECT_GE(first, 0.0);
        EXPECT_LT(last, 0.0);
        EXPECT_LE(std::fabs(first), 0.05);
        EXPECT_LE(std::fabs(last), 0.05);
        std::sort(steps.begin(), steps.end());
        const double usualStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(first - last), usualStep) << "a jump at the seam";
        if (c.shape == Shape::Painting) {
            EXPECT_GE(seconds, 0.5);
            EXPECT_LE(seconds, 2.0);
            EXPECT_LE(peak, 0.6) << "a painting sound is a soft background";
        } else {
            EXPECT_GE(seconds, 20.0) << "a music loop long enough not to tire";
        }
    }
}

}  // namespace
