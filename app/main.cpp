/*
 * Checks everything that can fail cheaply, then runs the host between app::boot and app::shutdown.
 * A bad script or application folder ends with code 2, a host that doesn't start with 1, and
 * otherwise the code from host.run is returned.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "boot.h"
#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/host/script.h"
#include "platform/host/script_driver.h"

int main(int argc, char** argv) {
    host::ParsedOptions parsed =
        host::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // exitCode is set when parsing alone settles the run; code 0 prints to stdout, other codes to
    // stderr.
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    const host::Options& options = parsed.options;

    // A script is checked whole before anything runs.
    host::Script script;
    if (!options.scriptFile.empty()) {
        script = host::loadScript(options.scriptFile);
        if (!script.ok()) {
            std::fprintf(stderr, "%s\n", script.error.c_str());
            return 2;
        }
    }

    // The application folder is checked before a window opens.
    const host::AppSetup setup = app::appSetup();
    if (auto problem = host::appFolderProblem(options.appDir, setup.requiredFolders)) {
        std::fprintf(stderr, "vardel2: %s\n", problem->c_str());
        return 2;
    }

    host::Host host(options, setup);
    // Declared after host, so it is destroyed before the host it was built with.
    std::optional<host::ScriptDriver> driver;  // made first: it watches the log from the start
    if (!options.scriptFile.empty()) {
        driver.emplace(host, options.scriptFile.string());
        driver->append(script.commands);
    }
    // Returning here skips shutdown as well, since boot has not run yet.
    if (!host.start()) return 1;
    app::boot();
    int code = host.run(driver ? &*driver : nullptr);
    app::shutdown();
    return code;
}
