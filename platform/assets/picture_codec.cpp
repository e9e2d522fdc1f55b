/*
 * Turns PNG or JPEG bytes into an RGBA image, choosing the decoder by the first bytes. The PNG
 * path goes straight to the core codec, while the JPEG path reads the header, checks the size and
 * then decodes through TurboJPEG.
 */
#include "platform/assets/picture_codec.h"

#include <turbojpeg.h>

#include <algorithm>

#include "platform/core/png_codec.h"

namespace assets {
namespace {

// Checked before the output is allocated: 20000 by 10000 passes, 20000 by 20000 is refused. At the
// limit the RGBA data takes 1 GiB.
constexpr long kMaxPixels = 16384L * 16384L;

std::optional<core::Image> decodeJpeg(std::span<const std::uint8_t> bytes, std::string* error) {
    tjhandle tj = tjInitDecompress();
    if (!tj) {
        if (error) *error = "cannot start the JPEG decoder";
        return std::nullopt;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    std::optional<core::Image> image;
    // The error text is read from the handle, so it has to be fetched before tjDestroy() below.
    if (tjDecompressHeader3(tj, data, size, &width, &height, &subsampling, &colorspace) != 0) {
        if (error) *error = std::string("not a JPEG picture: ") + tjGetErrorStr2(tj);
    } else if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxPixels) {
        if (error) *error = "the JPEG picture is too large";
    } else {
        core::Image out(width, height);
        // A pitch of 0 means tightly packed rows. Warnings, as for a truncated file, keep the
        // picture; a fatal error drops it.
        if (tjDecompress2(tj, data, size, out.rgba.data(), width, 0, height, TJPF_RGBA,
                          TJFLAG_ACCURATEDCT) != 0 &&
            tjGetErrorCode(tj) == TJERR_FATAL) {
            if (error)
                *error = std::string("cannot decode the JPEG picture: ") + tjGetErrorStr2(tj);
        } else {
            image = std::move(out);
        }
    }
    tjDestroy(tj);
    return image;
}

}  // namespace

std::optional<core::Image> decodePicture(std::span<const std::uint8_t> bytes, std::string* error) {
    if (core::hasPngSignature(bytes)) return core::decodePng(bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return decodeJpeg(bytes, error);
    }
    if (error) *error = "not a PNG or JPEG picture";
    return std::nullopt;
}

}  // namespace assets
