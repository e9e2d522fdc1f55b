/*
 * Pins glibc's mmap threshold at 256 KiB, and call_once makes repeated or concurrent calls
 * harmless.
 */
#include "platform/assets/heap_tuning.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace assets {

void returnLargeBlocksToSystem() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes)); });
#endif
}

}  // namespace assets
