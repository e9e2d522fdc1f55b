#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound.h"

namespace sound_test {

// Interleaved 16-bit samples of a sine tone.
std::vector<std::int16_t> tone(int sampleRate, int channels, double seconds, double hz,
                               double amplitude);

// A PCM WAV file image.
std::vector<std::uint8_t> wavBytes(int sampleRate, int channels,
                                   const std::vector<std::int16_t>& samples);

// A file encoded in process by libavcodec ("libmp3lame" into "mp3", "libvorbis" into "ogg");
// empty when the encoder is missing.
std::vector<std::uint8_t> encodedBytes(const std::string& encoder, const std::string& container,
                                       int sampleRate, const std::vector<std::int16_t>& stereo);

// A stereo sound whose every frame is (left, right) = (value, value).
std::shared_ptr<const sound::Sound> constant(std::int64_t frames, std::int16_t value);
// A stereo sound whose frame i holds the value i (left and right).
std::shared_ptr<const sound::Sound> ramp(std::int64_t frames);

// A folder of its own under the build's temporary files, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sound_test
