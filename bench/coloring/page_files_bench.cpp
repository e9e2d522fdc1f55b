// Saving and loading one coloring page's files (the glitter layer, the canvas and the sticker
// layout) beside libspng alone encoding and decoding the same two pictures, and the PNG
// settings the page pictures could be written with.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/frame_loop.h"
#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "tests/support/temp_dir.h"

namespace {

// A page as a child leaves it: white, regions filled with the palette, soft brush strokes
// across them.
classic::BitmapDataPtr paintedCanvas() {
    // The canvas is built the same way on each call, with no random input, so the file benchmarks
    // and the bare libspng ones work on identical pixels.
    auto canvas = classic::BitmapData::create(1366, 768, true, 0xFFFFFFFF);
    const std::uint32_t fills[] = {0xFFF8DD2E, 0xFF11B186, 0xFF7CC1D1, 0xFFD51138, 0xFFB764A8};
    // Twelve blocks in four columns and three rows. Block 7 has column 3 and row 1, so it starts
    // at (1020, 280) and takes colour 7 % 5 = 2.
    for (int i = 0; i < 12; ++i) {
        canvas->fillRect({double(60 + (i % 4) * 320), double(40 + (i / 4) * 240), 260, 200},
                         fills[i % 5]);
    }
    std::uint32_t* p = canvas->mutablePixels();
    // Forty sine-shaped strokes, 18 pixels apart and 19 pixels thick, run across the whole width
    // and give the encoder soft edges as well as flat areas.
    for (int stroke = 0; stroke < 40; ++stroke) {
        const double cy = 30 + stroke * 18.0, phase = stroke * 0.7;
        for (int x = 0; x < 1366; ++x) {
            const double y0 = cy + 40 * std::sin(x / 90.0 + phase);
            for (int dy = -9; dy <= 9; ++dy) {
                const int y = int(y0) + dy;
                // The first and last strokes swing past the page: stroke 0 is centred on 30 with a
                // swing of 40, so it can reach above row 0. This test keeps the raw pointer write
                // below inside the bitmap.
                if (y < 0 || y >= 768) continue;
                // Opacity falls by 25 for each row away from the centre, from 255 at dy 0 to 30 at
                // dy 9, so the subtraction cannot go below zero.
                const std::uint32_t a = std::uint32_t(255 - std::abs(dy) * 25);
                std::uint32_t& d = p[std::size_t(y) * 1366 + std::size_t(x)];
                d = classic::pixel::over(a << 24 | (fills[stroke % 5] & 0xFFFFFF), d);
            }
        }
    }
    return canvas;
}

// Black, with sprayed marks and paint over some of them.
classic::BitmapDataPtr glitterLayer() {
    auto glitter = classic::BitmapData::create(1366, 768, true, 0xFF000000);
    // A fixed seed gives the same marks on every call, which keeps the file sizes and the timings
    // comparable.
    std::uint32_t seed = 7;
    for (int spray = 0; spray < 30; ++spray) {
        // The centres stay within 100 to 1259 across and 80 to 679 down, so a mark up to 32 pixels
        // away still lands on the page.
        const int cx = 100 + (spray * 97) % 1160, cy = 80 + (spray * 61) % 600;
        for (int i = 0; i < 400; ++i) {
            // The multiplication wraps at 32 bits, which is well defined for unsigned numbers and
            // is part of how the sequence is made.
            seed = seed * 1664525u + 1013904223u;
            // Two separate groups of six bits each give 0 to 63, shifted to -32 to 31. Around a
            // centre of x = 100 the marks fall between 68 and 131.
            glitter->setPixel32(cx + int(seed >> 26) - 32, cy + int(seed >> 20 & 63) - 32,
                                0xFFCCCCCC);
        }
    }
    glitter->fillRect({500, 300, 200, 120}, 0xFF4BBEC8);
    return glitter;
}

// The scale-like long fraction 1.2300000000000002 needs all its 17 digits to be told apart from
// 1.23, so it is not a typing slip.
const std::vector<Page_Sticker_Record> kStickers = {
    {3, 412.5, 200, 1}, {17, 683, 101.75, 1.2300000000000002}, {8, 900, 600, 0.75}};

// Encodes in memory with 8-bit RGBA, taking only the level and the filter choice from the options.
std::vector<std::uint8_t> spngEncode(const core::Image& image, const core::PngOptions& o) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, o.compressionLevel);
    // Without this option libspng keeps its own default filter choice.
    if (o.upFilterOnly) spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_ihdr ihdr{std::uint32_t(image.width),
                   std::uint32_t(image.height),
                   8,
                   SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                   0,
                   0,
                   0};
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG says that the pixels already have the layout given in the header, so nothing is
    // converted. Finalizing writes the end of the PNG, which has to happen before the buffer can
    // be fetched.
    spng_encode_image(ctx, image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                      SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    int error = 0;
    // Fetching the buffer hands its ownership to the caller. It comes from malloc, so it is copied
    // into the vector and released with free, not delete.
    auto* out = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
    std::vector<std::uint8_t> bytes(out, out + length);
    std::free(out);
    spng_ctx_free(ctx);
    return bytes;
}

std::vector<std::uint8_t> spngDecode(const std::vector<std::uint8_t>& png) {
    spng_ctx* ctx = spng_ctx_new(0);
    // The context reads from the caller's bytes without copying them, so `png` has to stay alive
    // until the context is freed.
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::size_t size = 0;
    // For a 1366 by 768 picture at four bytes a pixel this gives 4,196,352 bytes.
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<std::uint8_t> pixels(size);
    spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, 0);
    spng_ctx_free(ctx);
    return pixels;
}

void PageSave_Files(benchmark::State& state) {
    testsupport::TempDir dir("vardel2-page-bench");
    const Coloring_Page_Files files(files::Folder(dir.path(), true));
    // Both pictures are painted before the loop, so only the saving is timed.
    const auto canvas = paintedCanvas(), glitter = glitterLayer();
    for (auto _ : state) {
        files.Save_Glitter(1, *glitter);
        files.Save_Canvas(1, *canvas);
        files.Save_Stickers(1, kStickers);
    }
    // The sizes are read from disk after the loop and describe the files of the last save.
    state.counters["canvas_kB"] =
        double(std::filesystem::file_size(dir.path() / files.Canvas_Name(1))) / 1024;
    state.counters["glitter_kB"] =
        double(std::filesystem::file_size(dir.path() / files.Glitter_Name(1))) / 1024;
}
// Wall time is used because CPU time would leave out any waiting for the disk.
BENCHMARK(PageSave_Files)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageSave_BareEncodes(benchmark::State& state) {
    // The conversion to plain images stays outside the loop, leaving only the two encodes in the
    // timing.
    const core::Image canvas = paintedCanvas()->toImage(), glitter = glitterLayer()->toImage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(spngEncode(glitter, Coloring_Page_Files::kPictureOptions));
        benchmark::DoNotOptimize(spngEncode(canvas, Coloring_Page_Files::kPictureOptions));
    }
}
BENCHMARK(PageSave_BareEncodes)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageLoad_Files(benchmark::State& state) {
    testsupport::TempDir dir("vardel2-page-bench");
    const Coloring_Page_Files files(files::Folder(dir.path(), true));
    files.Save_Glitter(1, *glitterLayer());
    files.Save_Canvas(1, *paintedCanvas());
    files.Save_Stickers(1, kStickers);
    for (auto _ : state) {
        // The callbacks write to this local counter, so both have to run before the iteration
        // ends. A null picture adds nothing, and only two real pictures pass the check below.
        int answers = 0;
        files.Read_Canvas(1, [&](classic::BitmapDataPtr p) { answers += p != nullptr; });
        benchmark::DoNotOptimize(files.Read_Stickers(1));
        files.Read_Glitter(1, [&](classic::BitmapDataPtr p) { answers += p != nullptr; });
        // Runs the frame loop's phases once, so that answers waiting for them arrive before the
        // count is checked.
        core::FrameLoop::instance().runPhases();
        if (answers != 2) state.SkipWithError("a picture did not load");
    }
}
BENCHMARK(PageLoad_Files)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageLoad_BareDecodes(benchmark::State& state) {
    // The PNGs are made once with the page files' own options; the loop decodes them from memory
    // and touches no disk.
    const auto canvas =
        spngEncode(paintedCanvas()->toImage(), Coloring_Page_Files::kPictureOptions);
    const auto glitter =
        spngEncode(glitterLayer()->toImage(), Coloring_Page_Files::kPictureOptions);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spngDecode(canvas));
        benchmark::DoNotOptimize(spngDecode(glitter));
    }
}
BENCHMARK(PageLoad_BareDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The canvas encoded with other settings: level, filter, RGB instead of RGBA.
void CanvasPng_Settings(benchmark::State& state) {
    const auto canvas = paintedCanvas();
    // The fields are filled by position, and the third argument, "rgb", goes in before the second,
    // "up". The run {1, 1, 0} therefore gives level 1, false, true.
    const core::PngOptions options{int(state.range(0)), state.range(2) != 0, state.range(1) != 0};
    std::size_t bytes = 0;
    for (auto _ : state) bytes = canvas->encodePng(options).size();
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(CanvasPng_Settings)
    ->ArgNames({"level", "up", "rgb"})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({3, 1, 0})
    ->Args({6, 0, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
