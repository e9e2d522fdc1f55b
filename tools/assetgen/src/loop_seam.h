#pragma once
// Where a looping sound starts. A loop rendered with its tails wrapped round is seamless
// when played back to back, but a player that restarts it a moment after it ended (as the
// coloring book restarts its painting sounds) or a decoder that pads it would click if the
// first and last samples were far from zero. Turning the loop round so that it starts at a
// quiet upward zero crossing keeps it seamless and makes both ends meet at zero.
#include "tools/assetgen/src/synth.h"

namespace assetgen {

// How far from the loop's own start the new start may lie (seconds, either way).
constexpr double kZeroCrossingSearch = 0.01;

// Rotates the samples so that the last one is below zero and the first at or above it,
// choosing among the crossings near the start the one whose two samples are the quietest.
// A sound without a crossing there is left as it is.
void startAtZeroCrossing(Audio& audio);

}  // namespace assetgen
