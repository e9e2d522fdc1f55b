/*
 * Compresses an RGBA picture to JPEG bytes in memory with the TurboJPEG library.
 */
#include "tools/assetgen/src/jpeg.h"

#include <turbojpeg.h>

#include <stdexcept>

namespace assetgen {

std::vector<std::uint8_t> encodeJpeg(const core::Image& image, int quality) {
    tjhandle handle = tjInitCompress();
    if (!handle) throw std::runtime_error("turbojpeg did not start");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The pitch of 0 means tightly packed rows, and the null buffer lets TurboJPEG allocate the
    // output.
    const int rc = tjCompress2(handle, image.rgba.data(), image.width, 0, image.height, TJPF_RGBA,
                               &buffer, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> out;
    if (rc == 0) out.assign(buffer, buffer + size);
    // Buffer and handle are released before the throw, so a failed encode leaks neither.
    tjFree(buffer);
    tjDestroy(handle);
    if (rc != 0) throw std::runtime_error("JPEG encoding failed");
    return out;
}

}  // namespace assetgen
