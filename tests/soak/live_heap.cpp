#include "tests/soak/live_heap.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VARDEL2_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDEL2_SOAK_ASAN 1
#endif
#endif

#ifdef VARDEL2_SOAK_ASAN
// Declared here: GCC does not install the sanitizers' interface headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

std::size_t liveHeapBytes() {
#ifdef VARDEL2_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace soak
