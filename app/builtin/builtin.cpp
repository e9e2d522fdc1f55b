/*
 * Hands out the embedded assets as views over arrays linked into the program. The picture, page
 * and font bytes are not copied, so a returned view stays valid for the whole run and nobody frees
 * it. Pictures go straight from array to caller, while both font lookups share one table.
 */
#include "app/builtin/builtin.h"

#include <array>
#include <cstddef>

namespace builtin {
namespace data {
// The arrays are declared without a bound, so sizeof cannot measure them here; the matching _size
// constant carries the length.
#define VARDEL2_BUILTIN_BLOB(name)     \
    extern const unsigned char name[]; \
    extern const std::size_t name##_size;
VARDEL2_BUILTIN_BLOB(startup)
VARDEL2_BUILTIN_BLOB(progress_frame)
VARDEL2_BUILTIN_BLOB(progress_bar)
VARDEL2_BUILTIN_BLOB(coloring_loading)
VARDEL2_BUILTIN_BLOB(coloring_page_1)
VARDEL2_BUILTIN_BLOB(coloring_page_2)
VARDEL2_BUILTIN_BLOB(coloring_page_3)
VARDEL2_BUILTIN_BLOB(coloring_page_4)
VARDEL2_BUILTIN_BLOB(coloring_page_5)
VARDEL2_BUILTIN_BLOB(coloring_page_6)
VARDEL2_BUILTIN_BLOB(font_VagRounded)
VARDEL2_BUILTIN_BLOB(font_Dancing_Superserif)
VARDEL2_BUILTIN_BLOB(font_Kinghorn)
VARDEL2_BUILTIN_BLOB(font_Corbel)
VARDEL2_BUILTIN_BLOB(license_VagRounded)
VARDEL2_BUILTIN_BLOB(license_Dancing_Superserif)
VARDEL2_BUILTIN_BLOB(license_Kinghorn)
VARDEL2_BUILTIN_BLOB(license_Corbel)
#undef VARDEL2_BUILTIN_BLOB
}  // namespace data

namespace {

Bytes bytes(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const std::uint8_t*>(data), size};
}
std::string_view text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

const std::array<Font, 4>& table() {
    // Built on the first call and kept until exit, so pointers to its elements stay valid. A fifth
    // entry in the included list would not compile.
    static const std::array<Font, 4> fonts = {{
#include "font_table.inc"
    }};
    return fonts;
}

}  // namespace

Bytes startupPicture() {
    return bytes(data::startup, data::startup_size);
}
Bytes progressFrame() {
    return bytes(data::progress_frame, data::progress_frame_size);
}
Bytes progressBar() {
    return bytes(data::progress_bar, data::progress_bar_size);
}
Bytes coloringLoadingPicture() {
    return bytes(data::coloring_loading, data::coloring_loading_size);
}

Bytes coloringPage(int page) {
    switch (page) {
        case 1:
            return bytes(data::coloring_page_1, data::coloring_page_1_size);
        case 2:
            return bytes(data::coloring_page_2, data::coloring_page_2_size);
        case 3:
            return bytes(data::coloring_page_3, data::coloring_page_3_size);
        case 4:
            return bytes(data::coloring_page_4, data::coloring_page_4_size);
        case 5:
            return bytes(data::coloring_page_5, data::coloring_page_5_size);
        case 6:
            return bytes(data::coloring_page_6, data::coloring_page_6_size);
        // Pages count from 1, so both 0 and 7 end here and give an empty span.
        default:
            return {};
    }
}

std::span<const Font> fonts() {
    return table();
}

const Font* font(std::string_view family) {
    // The match is exact and case-sensitive, against the requested name and not the face name
    // inside the file.
    for (const auto& f : table())
        if (f.family == family) return &f;
    return nullptr;
}

}  // namespace builtin
