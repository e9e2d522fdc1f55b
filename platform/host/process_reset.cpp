#include "platform/host/process_reset.h"

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/redraw.h"
#include "platform/core/reset_registry.h"
#include "platform/core/viewport.h"
#include "platform/host/host.h"
#include "platform/host/runtime.h"

namespace host {

void resetProcessState() {
    if (Host::current() != nullptr) {
        core::Log::error("resetProcessState: a host is still running; nothing was reset");
        return;
    }
    core::ResetRegistry::resetAll();
    core::FrameLoop::instance().clear();
    core::VirtualClock::instance().reset();
    // clear() keeps the signals' id counters, so an id handed out before the reset can
    // never disconnect a slot connected after it.
    core::Input& input = core::Input::instance();
    input.overlayPointer.clear();
    input.pointer.clear();
    input.key.clear();
    input.text.clear();
    input.editKey.clear();
    Runtime::instance().reset();
    core::Redraw::instance().reset();
    core::setStageSize({});
    core::Random::instance().seed(Options().seed);
    core::Log::setQuiet(false);
}

}  // namespace host
