#include <cstdio>
#include <string>
#include <vector>

#include "boot.h"
#include "platform/host/host.h"
#include "platform/host/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParsedOptions parsed = host::parseOptions(args);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    host::Host host(parsed.options);
    if (!host.start()) return 1;
    app::boot();
    return host.run();
}
