// File formats written by the generator: WAV, MP3, the emitter description.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/assetgen/src/audio_file.h"
#include "tools/assetgen/src/particles.h"

using namespace assetgen;

namespace {
// Peaks at 0.5, well inside full scale, so clipping shows up only where a test sets a sample
// itself. The length is rounded down to whole samples.
Audio tone(double seconds) {
    Audio a;
    a.samples.resize(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        a.samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    return a;
}
std::uint32_t le32(const std::uint8_t* p) {
    // The top byte is widened before the shift because a value of 128 or more, shifted by 24 as a
    // signed int, would not fit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
}  // namespace

TEST(AudioFiles, WavIsMono16BitPcmWithTheSamples) {
    Audio a = tone(0.1);
    a.samples[0] = 1.5f;  // clipped, not wrapped
    const auto wav = encodeWav(a);
    // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data chunk header; each
    // sample then takes two.
    ASSERT_EQ(wav.size(), 44 + a.samples.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(wav.data() + 24), static_cast<std::uint32_t>(kSampleRate));
    EXPECT_EQ(wav[22], 1);   // channels
    EXPECT_EQ(wav[34], 16);  // bits
    EXPECT_EQ(le32(wav.data() + 40), a.samples.size() * 2);
    // Bytes 44 and 45 are the first sample, the one set to 1.5 above, which must stop at the
    // largest 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(wav[44] | wav[45] << 8), 32767);
}

TEST(AudioFiles, Mp3IsFramesOfMpegAudioAndBitExact) {
    const Audio a = tone(0.5);
    const auto first = encodeMp3(a), second = encodeMp3(a);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first, second);
    // MPEG-1 layer III frame sync at the start (an optional ID3 tag would come first).
    EXPECT_EQ(first[0], 0xFF);
    // The mask drops the lowest bit, which tells whether a checksum follows, so both 0xFA and 0xFB
    // pass.
    EXPECT_EQ(first[1] & 0xFE, 0xFA);
}

TEST(Particles, PexHasTextureAndFieldsAsAttributes) {
    // nlohmann::json keeps object keys sorted by default, which would put alpha first, so the red,
    // green, blue, alpha order expected below has to come from pexXml itself.
    const std::string xml = pexXml("Sparkle.png", nlohmann::json::parse(R"({
        "maxParticles": 40, "speed": 12.5,
        "sourcePositionVariance": {"x": 30, "y": 4},
        "startColor": {"red": 1, "green": 0.9, "blue": 0.5, "alpha": 1}})"));
    EXPECT_NE(xml.find("<particleEmitterConfig>"), std::string::npos);
    EXPECT_NE(xml.find("<texture name=\"Sparkle.png\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<maxParticles value=\"40\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<speed value=\"12.5\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<sourcePositionVariance x=\"30\" y=\"4\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<startColor red=\"1\" green=\"0.9\" blue=\"0.5\" alpha=\"1\"/>"),
              std::string::npos)
        << xml;
    EXPECT_THROW(pexXml("x.png", nlohmann::json::parse(R"({"bad": "text"})")), std::runtime_error);
}
