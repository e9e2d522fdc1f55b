// Frames of the ship stage (the benchmark's scene), saved or compared, to check that a change
// of the renderer keeps the pictures exactly: `ship_frames write DIR` saves every 23rd of 480
// frames as DIR/frame_NNNN.png; `ship_frames compare DIR` draws the same frames again and
// compares each with its file pixel by pixel, writing DIR/diff_NNNN.png (differing pixels
// white, the rest dimmed) and DIR/now_NNNN.png for each frame that differs. Exit code 0 when
// every frame matches (compare) or was written (write).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/target/ship_scene.h"
#include "platform/core/png_codec.h"
#include "platform/host/png_file.h"

namespace {

constexpr int kFrames = 480;
constexpr int kEvery = 23;

std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Differing pixels (RGB: the frames are opaque); -1 when the sizes differ. `diff` gets the
// picture of the differences.
long long compareFrames(const core::Image& a, const core::Image& b, core::Image& diff,
                        int& largest) {
    if (a.width != b.width || a.height != b.height) return -1;
    diff = core::Image(a.width, a.height);
    long long differing = 0;
    largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        largest = std::max(largest, d);
        differing += d != 0;
        for (std::size_t c = 0; c < 3; ++c)
            diff.rgba[i + c] = d != 0 ? 255 : static_cast<std::uint8_t>(a.rgba[i + c] / 4);
        diff.rgba[i + 3] = 255;
    }
    return differing;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "compare")) {
        std::fprintf(stderr, "usage: ship_frames write|compare DIR\n");
        return 2;
    }
    const bool write = std::string(argv[1]) == "write";
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);

    shipbench::Ship ship;
    if (ship.game->stageShown() != 3) {
        std::fprintf(stderr, "ship_frames: no generated pack, or the ship was not laid out\n");
        return 2;
    }
    int failures = 0, frames = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        ship.frame();
        if (frame % kEvery != 0) continue;
        ++frames;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.png", frame);
        const core::Image now = ship.h->frame();
        std::string error;
        if (write) {
            if (!host::writeFramePng(now, dir / name, &error)) {
                std::fprintf(stderr, "%s: %s\n", name, error.c_str());
                ++failures;
            }
            continue;
        }
        auto before = core::decodePng(readFile(dir / name), &error);
        if (!before) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            ++failures;
            continue;
        }
        core::Image diff;
        int largest = 0;
        const long long differing = compareFrames(*before, now, diff, largest);
        if (differing != 0) {
            ++failures;
            std::snprintf(name, sizeof name, "diff_%04d.png", frame);
            if (differing > 0) host::writeFramePng(diff, dir / name, &error);
            std::snprintf(name, sizeof name, "now_%04d.png", frame);
            host::writeFramePng(now, dir / name, &error);
        }
        std::printf("frame %4d: %lld pixels differ (largest channel difference %d)\n", frame,
                    differing, largest);
    }
    std::printf("%d frames %s, %d %s\n", frames, write ? "written" : "compared", failures,
                write ? "not written" : "differing");
    return failures == 0 ? 0 : 1;
}
