#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/image.h"
#include "tools/assetgen/src/synth.h"

namespace assetgen {

// A film to encode: `frames` pictures of width x height at `fps`, drawn on demand, and an
// optional mono sound track at kSampleRate.
struct FilmSpec {
    int width = 0, height = 0;
    int fps = 25;
    int frames = 0;
    std::function<core::Image(int frame)> frame;
    Audio audio;
};

// An FLV file: Sorenson H.263 ("flv1") pictures and an MP3 track, both through libavcodec,
// bit-exact (the same spec gives the same bytes). Throws when an encoder is missing or fails.
std::vector<std::uint8_t> encodeFlv(const FilmSpec& spec);

}  // namespace assetgen
