// Scripts of the headless driver: host::parseScript.
#include "platform/host/script.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Script script = host::parseScript(fuzz::asText(data, size), "fuzz.txt");
    for (const auto& c : script.commands) {
        // An input may yield no commands at all, but a command that is returned must not have a
        // negative count.
        if (c.frames < 0) __builtin_trap();
    }
    return 0;
}
