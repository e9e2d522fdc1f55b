// The coloring book's sticker layout files: every record read is one the scene may use (an id
// from 1, whole positions, a scale within [0.5, 2]), and writing the records and reading them
// back gives the same records. The first eight bytes are also a number whose layout text must
// read back exactly.
#include <charconv>
#include <cmath>
#include <cstring>

#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void checkNumberText(double value) {
    const std::string text = Coloring_Page_Files::Layout_Number(value);
    if (text.find_first_of("eE") != std::string::npos) __builtin_trap();
    double back = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    if (error != std::errc{} || end != text.data() + text.size()) __builtin_trap();
    if (std::isfinite(value) && back != value) __builtin_trap();
    if (!std::isfinite(value) && back != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkNumberText(value);
    }
    const auto records = Coloring_Page_Files::Parse_Sticker_Layout(fuzz::asText(data, size));
    for (const Page_Sticker_Record& r : records) {
        if (r.id < 1 || r.x != std::trunc(r.x) || r.y != std::trunc(r.y)) __builtin_trap();
        if (!(r.scale >= 0.5 && r.scale <= 2)) __builtin_trap();
    }
    const auto again =
        Coloring_Page_Files::Parse_Sticker_Layout(Coloring_Page_Files::Sticker_Layout(records));
    if (again.size() != records.size()) __builtin_trap();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (again[i].id != records[i].id || again[i].x != records[i].x ||
            again[i].y != records[i].y || again[i].scale != records[i].scale) {
            __builtin_trap();
        }
    }
    return 0;
}
