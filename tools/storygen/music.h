#pragma once
// A small synthesiser for the gentle page-music loops: melody, chords and bass.
#include <cstdint>
#include <vector>

namespace storygen {

inline constexpr int kMusicRate = 22050;
inline constexpr int kMusicTracks = 12;

// The loop of page-music track n (1..12): mono samples at kMusicRate that repeat seamlessly.
std::vector<std::int16_t> composeMusic(int track);

}  // namespace storygen
