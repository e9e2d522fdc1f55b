#pragma once
#include <cstdint>
#include <vector>

#include "tools/assetgen/src/synth.h"

namespace assetgen {

// 16-bit PCM mono WAV at kSampleRate.
std::vector<std::uint8_t> encodeWav(const Audio& audio);
// MP3 (MPEG-1 layer III frames, 128 kbit/s mono) through FFmpeg's libmp3lame encoder; throws
// when the encoder is missing or fails. Bit-exact: the same samples give the same bytes.
std::vector<std::uint8_t> encodeMp3(const Audio& audio);

}  // namespace assetgen
