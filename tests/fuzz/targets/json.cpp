// JSON objects of the asset loader: assets::parseJson.
#include "platform/assets/json.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto value = assets::parseJson(fuzz::asText(data, size), &error);
    if (value && value->is_discarded()) __builtin_trap();
    return 0;
}
