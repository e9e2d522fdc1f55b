/*
 * Sends log messages to the hook stored by Setup, or to the core log while no hook is set.
 */
#include "common/App.h"

#include "platform/core/log.h"

void App::Setup(std::shared_ptr<void> mainClip, const SetupVars& vars) {
    main = std::move(mainClip);
    logHook = vars.logFunc;
}

void App::Log(const std::string& message, bool debug) {
    if (logHook) {
        logHook(message, debug);
        return;
    }
    if (!debug) core::Log::debug(message);
}
