// File names from outside (downloads, asset folders): files::refusalReason.
#include "platform/files/names.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view name = fuzz::asText(data, size);
    if (files::isSafeName(name)) {
        // A name taken as safe never climbs out of its folder nor starts at the root.
        if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos ||
            name == ".." || name.starts_with("../") || name.ends_with("/..") ||
            name.find("/../") != std::string_view::npos)
            __builtin_trap();
    }
    return 0;
}
