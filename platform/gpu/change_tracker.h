#pragma once
#include <cstdint>

namespace gpu {

// Counts changes to anything drawn, so the layer can skip redrawing an unchanged frame.
// Every setter of a display object, texture or text calls markChanged().
void markChanged();
std::uint64_t changeCount();

}  // namespace gpu
