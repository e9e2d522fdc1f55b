// Sound files whose headers declare absurd formats are refused before anything is decoded
// or resampled (such a header once made the resampler take 1.5 GB and many seconds).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sound/sound.h"

namespace {

void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// An 8-bit PCM WAV of `frames` sample frames of a quiet ramp, with the header saying
// `channels` and `rate` (the byte rate and block size follow from them, as a writer would).
std::vector<std::uint8_t> wav(unsigned channels, std::uint32_t rate, unsigned frames) {
    const std::uint32_t dataBytes = channels * frames;
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, static_cast<std::uint32_t>(std::uint64_t{rate} * channels));
    put16(b, channels);
    put16(b, 8);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<std::uint8_t>(128 + i % 8));
    return b;
}

struct LimitRow {
    unsigned channels;
    std::uint32_t rate;
    bool decodes;
    const char* reason;  // part of the error line when refused
};

class DeclaredFormat : public ::testing::TestWithParam<LimitRow> {};

TEST_P(DeclaredFormat, IsDecodedOnlyWithinTheLimits) {
    const LimitRow& row = GetParam();
    std::string errors;
    core::Log::setEcho(false);
    int id = core::Log::addObserver([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors += std::string(line) + "\n";
    });
    auto sound = sound::Sound::decode(wav(row.channels, row.rate, 400), "declared.wav");
    core::Log::removeObserver(id);
    core::Log::setEcho(true);
    EXPECT_EQ(sound != nullptr, row.decodes) << errors;
    if (!row.decodes) {
        EXPECT_NE(errors.find("declared.wav"), std::string::npos) << errors;
        EXPECT_NE(errors.find(row.reason), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DeclaredFormat,
    ::testing::Values(LimitRow{1, 8000, true, ""}, LimitRow{2, 44100, true, ""},
                      LimitRow{8, 48000, true, ""}, LimitRow{2, 192000, true, ""},
                      LimitRow{45, 989877794, false, "45 channels"},
                      LimitRow{9, 44100, false, "9 channels"},
                      LimitRow{2, 989877794, false, "989877794 Hz"},
                      LimitRow{2, 192001, false, "192001 Hz"}, LimitRow{1, 7999, false, "7999 Hz"},
                      LimitRow{2, 100, false, "100 Hz"}));

// The 98-byte file the fuzzer found (also in the sound fuzz corpus): one sample frame of 45
// channels at 989,877,794 Hz.
TEST(DeclaredFormat, TheFuzzersFindIsRefused) {
    core::Log::setEcho(false);
    std::vector<std::uint8_t> found = wav(45, 989877794, 1);
    found.resize(98, 0);  // 44 bytes of header, one 45-byte frame and 9 bytes left over
    EXPECT_EQ(found.size(), 98u);
    EXPECT_EQ(sound::Sound::decode(found, "found.wav"), nullptr);
    core::Log::setEcho(true);
}

}  // namespace
