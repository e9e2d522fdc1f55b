/*
 * Turns pictures into PNG bytes and back through libspng. Encoding takes either a whole RGBA
 * picture or ARGB words fed row by row; both start from openEncoder and end in takeBuffer.
 * Decoding starts in openDecoder, which checks the header and the sizes before picture memory is
 * taken, and then fills an RGBA picture or ARGB words. Each call makes its own context and shares
 * no state with another. Failures come back as an empty vector, nullopt or false.
 */
#include "platform/core/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

namespace core {
namespace {

struct CtxDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

}  // namespace

namespace {

// An encoder to a buffer with the options and the header of a width x height picture.
Ctx openEncoder(int width, int height, const PngOptions& options) {
    // The context frees itself on every return path. Options and header must be set before
    // encoding starts, and SPNG_ENCODE_TO_BUFFER makes the library collect the output in its own
    // memory, which takeBuffer fetches.
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return nullptr;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, options.compressionLevel);
    if (options.upFilterOnly) spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    // The colour type fixes the layout the callers must supply, because they encode with
    // SPNG_FMT_PNG, meaning pixels exactly as the header describes: three bytes a pixel when
    // opaque, otherwise four.
    ihdr.color_type = options.opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    return ctx;
}

// Call it only after the picture has been finalised. The library hands over a malloc'd block that
// the caller owns, so it is copied into the vector and released with std::free, on the error path
// too.
std::vector<std::uint8_t> takeBuffer(spng_ctx* ctx) {
    std::size_t length = 0;
    int error = 0;
    void* out = spng_get_png_buffer(ctx, &length, &error);
    if (out == nullptr || error != 0) {
        std::free(out);
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(out),
                                    static_cast<std::uint8_t*>(out) + length);
    std::free(out);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image, const PngOptions& options) {
    if (image.empty()) return {};
    Ctx ctx = openEncoder(image.width, image.height, options);
    if (!ctx) return {};
    std::vector<std::uint8_t> rgb;
    const void* data = image.rgba.data();
    std::size_t size = image.rgba.size();
    // The header promises RGB here, so the alpha bytes must be squeezed out first: a 2 x 1 picture
    // shrinks from 8 bytes to 6. Otherwise the picture's own bytes are passed without a copy.
    if (options.opaque) {
        rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
            rgb[j] = image.rgba[i];
            rgb[j + 1] = image.rgba[i + 1];
            rgb[j + 2] = image.rgba[i + 2];
        }
        data = rgb.data();
        size = rgb.size();
    }
    if (spng_encode_image(ctx.get(), data, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return {};
    return takeBuffer(ctx.get());
}

std::vector<std::uint8_t> encodePngArgb(const std::uint32_t* words, int width, int height,
                                        const PngOptions& options) {
    if (!words || width <= 0 || height <= 0) return {};
    Ctx ctx = openEncoder(width, height, options);
    if (!ctx) return {};
    // With no pixels given, this call only prepares progressive encoding; the rows follow through
    // spng_encode_row. The finalise flag makes the library complete the file after the last row.
    if (spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0)
        return {};
    const std::size_t rowWords = static_cast<std::size_t>(width);
    const std::size_t channels = options.opaque ? 3 : 4;
    std::vector<std::uint8_t> row(rowWords * channels);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = words + rowWords * static_cast<std::size_t>(y);
        std::uint8_t* out = row.data();
        for (std::size_t x = 0; x < rowWords; ++x, out += channels) {
            const std::uint32_t p = in[x];
            // Shifting the word's value, not reading its bytes, gives R, G, B, A on either byte
            // order: 0x44112233 becomes 11 22 33 and, with four channels, 44.
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            if (channels == 4) out[3] = static_cast<std::uint8_t>(p >> 24);
        }
        const int rc = spng_encode_row(ctx.get(), row.data(), row.size());
        // The last row reports SPNG_EOI instead of 0, and that is success. The same code on an
        // earlier row counts as a failure.
        if (rc != 0 && !(rc == SPNG_EOI && y == height - 1)) return {};
    }
    return takeBuffer(ctx.get());
}

namespace {

// A decoder on the bytes, its header read and checked; null (with the reason) when the
// bytes are no PNG picture this program takes.
Ctx openDecoder(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr, const char*& why) {
    // The context reads from the caller's bytes without copying them, so they must outlive it.
    // Every reason put in `why` is a static string, still valid once the context is gone.
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) {
        why = "out of memory";
        return nullptr;
    }
    // Refuse absurd sizes before allocating: a hostile header must not exhaust memory.
    spng_set_image_limits(ctx.get(), 16384, 16384);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) {
        why = "bad buffer";
        return nullptr;
    }
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
        why = spng_strerror(rc);
        return nullptr;
    }
    // Deflate packs at most 1032 bytes into one: a file too short for the rows its header
    // promises is damaged, refused before the picture's memory is taken.
    int channels = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR         ? 3
                   : ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                   : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                        : 1;
    // Size of one unpacked row: its bits rounded up to whole bytes, plus one byte for the row's
    // filter type. An RGB row of 100 pixels at 8 bits gives (2400 + 7) / 8 + 1 = 301. The 64-bit
    // arithmetic keeps large headers from overflowing.
    std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(ihdr.width) * channels * ihdr.bit_depth + 7) / 8 + 1;
    if (rowBytes * ihdr.height > static_cast<std::uint64_t>(bytes.size()) * 1032) {
        why = "too short for its picture size";
        return nullptr;
    }
    std::size_t outSize = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize); rc != 0) {
        why = spng_strerror(rc);
        return nullptr;
    }
    // Both decoding paths size their buffers as width x height x 4, so the library must agree with
    // that figure before any row is written.
    if (outSize != static_cast<std::size_t>(ihdr.width) * ihdr.height * 4) {
        why = "unexpected size";
        return nullptr;
    }
    return ctx;
}

// Bytes R, G, B, A to words 0xAARRGGBB, on whole words so that the loop vectorises.
void rgbaToArgb(const std::uint8_t* in, std::uint32_t* out, std::size_t n, std::uint32_t orMask) {
    // Traced on a little-endian machine: bytes 11 22 33 44 load as 0x44332211; alpha and green
    // stay as 0x44002200, blue adds 0x33 and red adds 0x110000, giving 0x44112233. An orMask of
    // 0xFF000000 would then force the pixel opaque. memcpy makes the load valid at any alignment.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t p = 0;
        std::memcpy(&p, in + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::little) {
            // p is 0xAABBGGRR: red and blue change places.
            out[i] = ((p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16) | orMask;
        } else {
            // p is 0xRRGGBBAA.
            out[i] = (p >> 8 | p << 24) | orMask;
        }
    }
}

}  // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
    // The size test must come first, since std::equal reads four bytes; shorter input is simply no
    // PNG.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};
    return bytes.size() >= 4 && std::equal(kSignature, kSignature + 4, bytes.begin());
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    spng_ihdr ihdr{};
    const char* why = nullptr;
    Ctx ctx = openDecoder(bytes, ihdr, why);
    if (!ctx) {
        if (error) *error = why;
        return std::nullopt;
    }
    Image image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    // SPNG_DECODE_TRNS applies a transparency chunk, so pictures without an alpha channel of their
    // own still get the right alpha.
    if (int rc = spng_decode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_RGBA8,
                                   SPNG_DECODE_TRNS);
        rc != 0) {
        if (error) *error = spng_strerror(rc);
        return std::nullopt;
    }
    return image;
}

bool decodePngArgb(std::span<const std::uint8_t> bytes,
                   const std::function<std::uint32_t*(int width, int height)>& allocate,
                   std::uint32_t orMask, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    spng_ihdr ihdr{};
    const char* why = nullptr;
    Ctx ctx = openDecoder(bytes, ihdr, why);
    if (!ctx) return fail(why);
    const int width = static_cast<int>(ihdr.width), height = static_cast<int>(ihdr.height);
    const std::size_t rowWords = static_cast<std::size_t>(width);
    // This path opens a second decoder inside decodePng, which also fills in `error`. `allocate`
    // is asked only after decoding has succeeded, whereas the row path below asks before the first
    // row is read.
    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // Interlaced rows arrive out of order: the whole picture first, then the words.
        std::optional<Image> image = decodePng(bytes, error);
        if (!image) return false;
        std::uint32_t* out = allocate(width, height);
        if (!out) return fail("out of memory");
        rgbaToArgb(image->rgba.data(), out, rowWords * static_cast<std::size_t>(height), orMask);
        return true;
    }
    if (int rc = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8,
                                   SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        rc != 0) {
        return fail(spng_strerror(rc));
    }
    std::uint32_t* out = allocate(width, height);
    if (!out) return fail("out of memory");
    // One row of bytes at a time, turned into the row's words while it is still in cache.
    std::vector<std::uint8_t> row(rowWords * 4);
    for (int y = 0; y < height; ++y) {
        int rc = spng_decode_row(ctx.get(), row.data(), row.size());
        // SPNG_EOI marks a normal end on the last row only. Any other failure leaves the rows
        // already converted in the caller's memory.
        if (rc != 0 && !(rc == SPNG_EOI && y == height - 1)) return fail(spng_strerror(rc));
        rgbaToArgb(row.data(), out + rowWords * static_cast<std::size_t>(y), rowWords, orMask);
    }
    return true;
}

}  // namespace core
