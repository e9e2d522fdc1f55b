#include "app/builtin/builtin.h"

#include <array>
#include <cstddef>

namespace builtin {
namespace data {
#define VARDEL2_BUILTIN_BLOB(name)     \
    extern const unsigned char name[]; \
    extern const std::size_t name##_size;
VARDEL2_BUILTIN_BLOB(startup)
VARDEL2_BUILTIN_BLOB(progress_frame)
VARDEL2_BUILTIN_BLOB(progress_bar)
VARDEL2_BUILTIN_BLOB(coloring_loading)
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

std::span<const Font> fonts() {
    return table();
}

const Font* font(std::string_view family) {
    for (const auto& f : table())
        if (f.family == family) return &f;
    return nullptr;
}

}  // namespace builtin
