#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace sound {

// One decoded sound: interleaved stereo 16-bit PCM at 44.1 kHz, immutable once made.
// Shared by whoever holds it (asset set, sound manager, playing channels); its samples are
// freed when the last holder lets go, so a purged asset set never cuts a sound that plays.
class Sound {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Decodes MP3, WAV, OGG (anything FFmpeg reads) and converts it to the format above.
    // A file that does not decode is logged as an error and gives null: no sound, no crash.
    static std::shared_ptr<const Sound> load(const std::filesystem::path& path);
    static std::shared_ptr<const Sound> decode(std::span<const std::uint8_t> bytes,
                                               std::string_view name = "memory");
    // Already converted samples (interleaved stereo, 44.1 kHz).
    static std::shared_ptr<const Sound> fromSamples(std::vector<std::int16_t> interleaved);

    explicit Sound(std::vector<std::int16_t> interleaved) : samples_(std::move(interleaved)) {}

    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / kChannels; }
    double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / kSampleRate; }
    const std::int16_t* samples() const { return samples_.data(); }

  private:
    std::vector<std::int16_t> samples_;
};

}  // namespace sound
