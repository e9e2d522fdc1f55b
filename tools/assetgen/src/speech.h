#pragma once
#include <string>

#include "tools/assetgen/src/synth.h"

namespace assetgen {

// Speaks a line with flite's US English "slt" voice, resampled to kSampleRate. `pitch` is the
// voice's mean pitch in Hz (0 keeps the voice's own), `stretch` its duration factor (1 normal).
// Synthesis is serialised: the voice is shared.
Audio speak(const std::string& text, double pitch = 0, double stretch = 1.0);

}  // namespace assetgen
