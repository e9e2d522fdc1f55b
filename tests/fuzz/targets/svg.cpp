// Built-in vector art (SVG through librsvg): classic::VectorArt::registerSvg and create.
#include "platform/classic/vector_art.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    if (classic::VectorArt::registerSvg("Fuzz", {data, size})) {
        auto art = classic::VectorArt::create("Fuzz");
        if (!art) __builtin_trap();
    }
    classic::VectorArt::unregisterAll();
    return 0;
}
