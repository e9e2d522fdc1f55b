/*
 * Saves rendered frames as numbered PNG files, or reads them back and compares them with newly
 * drawn ones. One object runs in one of the two modes for its whole life, and each checked frame
 * adds to the same frame and failure counts, which finish() turns into a summary and an exit code.
 * When a frame differs, pictures that help to judge the change are written beside the saved one.
 * The neighbourhood search only informs: a frame fails on any RGB difference, even if every pixel
 * has a near match.
 */
#include "bench/support/frame_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "platform/host/png_file.h"

namespace benchsupport {

namespace {

// Differing pixels (RGB: the frames are opaque); -1 when the sizes differ. `diff` gets the
// picture of the differences.
long long compareFrames(const core::Image& a, const core::Image& b, core::Image& diff,
                        int& largest) {
    // On this early return `diff` and `largest` stay as the caller set them.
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
        // Differing pixels turn white and the rest drop to a quarter, at most 63, so even a single
        // changed pixel stands out.
        for (std::size_t c = 0; c < 3; ++c)
            diff.rgba[i + c] = d != 0 ? 255 : static_cast<std::uint8_t>(a.rgba[i + c] / 4);
        diff.rgba[i + 3] = 255;
    }
    return differing;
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
            // The search stops at the first match. Neighbours outside the saved picture are
            // skipped, so a corner pixel has only four candidates.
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

// Pads the number to four digits, so frame 97 gives frame_0097.png and the files sort in frame
// order up to 9999.
std::string numbered(const char* prefix, int frame) {
    char name[48];
    std::snprintf(name, sizeof name, "%s_%04d.png", prefix, frame);
    return name;
}

}  // namespace

// Returns nullopt after printing the usage unless there are exactly two arguments and the first is
// a known mode. The folder is created in both modes.
std::optional<FrameCheck> FrameCheck::fromArgs(const char* tool, int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "compare")) {
        std::fprintf(stderr, "usage: %s write|compare DIR\n", tool);
        return std::nullopt;
    }
    std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    return FrameCheck(std::string(argv[1]) == "write", std::move(dir));
}

// The frame counts even when it cannot be written or read. In compare mode a missing or
// undecodable saved picture is a failure and ends the check of that frame, with no new picture
// written.
void FrameCheck::check(int frame, const core::Image& now) {
    ++frames_;
    const std::string name = numbered("frame", frame);
    std::string error;
    if (write_) {
        if (!host::writeFramePng(now, dir_ / name, &error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            ++failures_;
        }
        return;
    }
    auto bytes = files::readFileBytes(dir_ / name, &error);
    std::optional<core::Image> before;
    if (bytes) before = core::decodePng(*bytes, &error);
    if (!before) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        ++failures_;
        return;
    }
    core::Image diff;
    int largest = 0;
    const long long differing = compareFrames(*before, now, diff, largest);
    long long unmatched = 0;
    // A size mismatch arrives here as -1: it fails too, but only the new frame is saved, since the
    // other two pictures need equal sizes. The line printed below then shows -1 pixels.
    if (differing != 0) {
        ++failures_;
        if (differing > 0) host::writeFramePng(diff, dir_ / numbered("diff", frame), &error);
        host::writeFramePng(now, dir_ / numbered("now", frame), &error);
        if (differing > 0) {
            core::Image marks;
            unmatched = unmatchedNearby(*before, now, 2, marks);
            host::writeFramePng(marks, dir_ / numbered("unmatched", frame), &error);
        }
    }
    std::printf(
        "frame %4d: %lld pixels differ (largest channel difference %d); %lld match no pixel "
        "within one pixel and 2 levels\n",
        frame, differing, largest, unmatched);
}

int FrameCheck::finish() const {
    std::printf("%d frames %s, %d %s\n", frames_, write_ ? "written" : "compared", failures_,
                write_ ? "not written" : "differing");
    // The result is meant as the process's exit code: 0 when no frame failed, 1 otherwise.
    return failures_ == 0 ? 0 : 1;
}

}  // namespace benchsupport
