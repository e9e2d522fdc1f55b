// The runtime's OS string: DeviceInfo::Init(os).
#include "common/DeviceInfo.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // Init gets a string of exactly size bytes, embedded zero bytes included.
    DeviceInfo::Init(std::string(fuzz::asText(data, size)));
    return 0;
}
