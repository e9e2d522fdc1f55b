#include "platform/host/png_file.h"

#include <fstream>
#include <system_error>

#include "platform/core/png_codec.h"

namespace host {

bool writeFramePng(const core::Image& frame, const std::filesystem::path& file,
                   std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    if (frame.empty()) {
        *error = "no frame has been rendered";
        return false;
    }
    // Frames are opaque; a fast setting keeps scripts with many shots quick.
    core::PngOptions options;
    options.compressionLevel = 1;
    options.opaque = true;
    options.upFilterOnly = true;
    std::vector<std::uint8_t> bytes = core::encodePng(frame, options);
    if (bytes.empty()) {
        *error = "the frame could not be encoded";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace host
