// PNG pictures: core::decodePng.
#include "platform/core/png_codec.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto image = core::decodePng({data, size}, &error);
    // The cast comes first so the whole product is computed as size_t; a 2 by 3 picture must hold
    // 24 bytes.
    if (image && image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
        __builtin_trap();
    return 0;
}
