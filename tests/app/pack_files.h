/*
 * Turns short descriptions of pictures and sounds into files on disk. The picture and sound
 * writers first encode the whole file in memory, then hand the bytes to writeBytes, which makes
 * the folders and replaces any file already there.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/image.h"
#include "platform/core/png_codec.h"

// Writers for the small application folders the app tests build: whole files, plain
// coloured pictures and 16-bit PCM sounds.
namespace pack_files {

inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // An output stream does not create missing folders, so they are made first. The stream is a
    // temporary that closes at the end of its statement, so the file can be read on return.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// An opaque picture of one colour, 0xRRGGBB.
inline core::Image filled(int w, int h, std::uint32_t rgb) {
    core::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // The bytes go in as red, green, blue, alpha: 0xFF8000 becomes 255, 128, 0, 255.
            p[0] = (rgb >> 16) & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = 255;
        }
    }
    return image;
}

inline void writePng(const std::filesystem::path& file, int w, int h, std::uint32_t rgb) {
    writeBytes(file, core::encodePng(filled(w, h, rgb)));
}

// A WAV file of 16-bit samples, `samples` interleaved by channel.
inline void writeWav(const std::filesystem::path& file, std::uint16_t channels, std::uint32_t rate,
                     const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order:
    // 0x01020304 is written as 04 03 02 01.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, so 100
    // samples give 236.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame across all channels: stereo at 44100 gives 176400 and
    // 4.
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    writeBytes(file, b);
}

}  // namespace pack_files
