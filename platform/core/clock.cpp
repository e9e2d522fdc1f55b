/*
 * Holds the process-wide clock, created at frame zero on first use.
 */
#include "platform/core/clock.h"

namespace core {

VirtualClock& VirtualClock::instance() {
    static VirtualClock clock;
    return clock;
}

}  // namespace core
