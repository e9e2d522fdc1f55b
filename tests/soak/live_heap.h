#pragma once
#include <cstddef>

namespace soak {

// Bytes the program holds from the allocator right now: glibc's small blocks in use plus its
// mmapped large blocks (memory glibc keeps after a free is not counted); under
// AddressSanitizer, which replaces the allocator, its own count of allocated bytes.
std::size_t liveHeapBytes();

}  // namespace soak
