/*
 * Encodes a captured frame in memory first and only then hands the bytes to the atomic file
 * writer, so an empty frame or a failed encoding ends the call before the target file is touched.
 */
#include "platform/host/png_file.h"

#include <system_error>

#include "platform/core/atomic_file.h"
#include "platform/core/png_codec.h"

namespace host {

bool writeFramePng(const core::Image& frame, const std::filesystem::path& file,
                   std::string* error) {
    // Stands in for a null error pointer, so the failure paths below can write their reason
    // without testing it.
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
    std::string why;
    if (!core::writeFileAtomically(file, bytes, &why)) {
        *error = "cannot write " + file.string() + " (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace host
