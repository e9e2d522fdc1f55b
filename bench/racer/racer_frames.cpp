// Frames of the full level-2 lap at top speed, saved or compared, to check that a change of
// the renderer keeps the pictures: `racer_frames write DIR` saves every 97th frame from the
// world's first frame to a lap and 400 frames later as DIR/frame_NNNN.png; `racer_frames
// compare DIR` draws the same frames again and compares each with its file, pixel by pixel,
// writing DIR/diff_NNNN.png (differing pixels white, the rest dimmed), DIR/now_NNNN.png and
// DIR/unmatched_NNNN.png (in red, the pixels that no shift by one pixel and no rounding
// explains) for each frame that differs. Exit code 0 when every frame matches (compare) or was
// written (write).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/racer/full_lap_scene.h"
#include "platform/core/png_codec.h"
#include "platform/host/png_file.h"

namespace {

constexpr int kEvery = 97;
constexpr int kAfterLap = 400;

std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of `now` that match no pixel of `before` in their 3 × 3 neighbourhood within
// `tolerance` in every channel: what is left once a shift by a pixel and rounding are allowed.
// `marks` gets `now` dimmed with those pixels in red.
long long unmatchedNearby(const core::Image& before, const core::Image& now, int tolerance,
                          core::Image& marks) {
    marks = now;
    for (std::size_t i = 0; i < marks.rgba.size(); ++i)
        if (i % 4 != 3) marks.rgba[i] = static_cast<std::uint8_t>(marks.rgba[i] / 4);
    long long unmatched = 0;
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            const std::uint8_t* p = now.pixel(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx < 0 || by < 0 || bx >= before.width || by >= before.height) continue;
                    const std::uint8_t* q = before.pixel(bx, by);
                    found = std::abs(p[0] - q[0]) <= tolerance &&
                            std::abs(p[1] - q[1]) <= tolerance &&
                            std::abs(p[2] - q[2]) <= tolerance;
                }
            }
            unmatched += !found;
            if (!found) {
                std::uint8_t* m = marks.pixel(x, y);
                m[0] = 255, m[1] = 0, m[2] = 0;
            }
        }
    }
    return unmatched;
}

// Differing pixels between two frames (RGB only: the frames are opaque); -1 when the sizes
// differ. `diff` gets the picture of the differences.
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
        std::fprintf(stderr, "usage: racer_frames write|compare DIR\n");
        return 2;
    }
    const bool write = std::string(argv[1]) == "write";
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);

    racerbench::FullLapScene scene;
    if (!scene.loadLevel2()) {
        std::fprintf(stderr, "racer_frames: no generated pack, or the world was not built\n");
        return 2;
    }
    const int last = scene.lapFrames() + kAfterLap;
    int failures = 0, frames = 0;
    for (int frame = 0; frame <= last; ++frame) {
        scene.harness.frames(1);
        if (frame % kEvery != 0) continue;
        ++frames;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.png", frame);
        const core::Image now = scene.harness.frame();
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
        long long unmatched = 0;
        if (differing != 0) {
            ++failures;
            std::snprintf(name, sizeof name, "diff_%04d.png", frame);
            if (differing > 0) host::writeFramePng(diff, dir / name, &error);
            std::snprintf(name, sizeof name, "now_%04d.png", frame);
            host::writeFramePng(now, dir / name, &error);
            if (differing > 0) {
                core::Image marks;
                unmatched = unmatchedNearby(*before, now, 2, marks);
                std::snprintf(name, sizeof name, "unmatched_%04d.png", frame);
                host::writeFramePng(marks, dir / name, &error);
            }
        }
        std::printf(
            "frame %4d: %lld pixels differ (largest channel difference %d); %lld match no "
            "pixel within one pixel and 2 levels\n",
            frame, differing, largest, unmatched);
    }
    std::printf("%d frames %s, %d %s\n", frames, write ? "written" : "compared", failures,
                write ? "not written" : "differing");
    return failures == 0 ? 0 : 1;
}
