/*
 * Keeps one process-wide counter that each reported change raises by one.
 */
#include "platform/gpu/change_tracker.h"

namespace gpu {
namespace {
std::uint64_t gChanges = 1;
}
void markChanged() {
    ++gChanges;
}
std::uint64_t changeCount() {
    return gChanges;
}
}  // namespace gpu
