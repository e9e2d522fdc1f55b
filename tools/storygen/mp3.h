#pragma once
// MP3 files written in-process by FFmpeg's libmp3lame encoder, byte for byte reproducible.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace storygen {

// Mono 16-bit samples to an MP3 file (written to a temporary name, then renamed).
// Throws on failure.
void writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
              int sampleRate, int bitRate);

}  // namespace storygen
