// Each operation of the classic layer beside the library doing the same work alone.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <spng.h>

#include <cstdlib>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"

namespace {

using namespace classic;

// A disc with three kinds of pixel, so that blending meets each case: opaque where the squared
// distance is below 500 (a radius of about 22), alpha 120 below 900 (radius 30), and clear
// outside. A pixel 25 to the right of the centre has 625 and gets 120.
std::shared_ptr<BitmapData> stamp() {
    auto s = BitmapData::create(64, 64, true, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32;
            std::uint32_t a = dx * dx + dy * dy < 900 ? (dx * dx + dy * dy < 500 ? 255 : 120) : 0;
            s->setPixel32(x, y, (a << 24) | 0x11B186);
        }
    return s;
}

// The remainders keep each stamp wholly on the canvas: at most 1299 + 64 = 1363 of 1366 across and
// 699 + 64 = 763 of 768 down. Clipping therefore plays no part, and Stamps_Pixman uses the same
// positions.
void Stamps_Classic(benchmark::State& state) {
    auto canvas = BitmapData::create(1366, 768, false, 0xFFFFFFFF);
    auto s = stamp();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            canvas->copyPixels(*s, s->rect(), {double((i * 37) % 1300), double((i * 53) % 700)},
                               nullptr, {}, true);
        }
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK(Stamps_Classic)->Unit(benchmark::kMillisecond);

void Stamps_Pixman(benchmark::State& state) {
    std::vector<std::uint32_t> dst(1366 * 768, 0xFFFFFFFF), src(64 * 64);
    auto s = stamp();
    for (int i = 0; i < 64 * 64; ++i) {
        std::uint32_t p = s->pixels()[i], a = p >> 24;
        // Pixman expects colours premultiplied by alpha, while the stamp holds plain ones. At
        // alpha 120 the green 0xB1 (177) becomes 177 * 120 / 255 = 83. The conversion is done
        // once, outside the timing.
        src[i] = (a << 24) | (((p >> 16 & 0xFF) * a / 255) << 16) |
                 (((p >> 8 & 0xFF) * a / 255) << 8) | ((p & 0xFF) * a / 255);
    }
    // The pixman images use the vectors' memory without copying it, so dst and src must live until
    // the unref calls and must not be resized. The last argument is the row length in bytes.
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, 1366, 768, dst.data(), 1366 * 4);
    pixman_image_t* si = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, src.data(), 64 * 4);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            pixman_image_composite32(PIXMAN_OP_OVER, si, nullptr, d, 0, 0, 0, 0, (i * 37) % 1300,
                                     (i * 53) % 700, 64, 64);
        }
        benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(si);
    pixman_image_unref(d);
}
BENCHMARK(Stamps_Pixman)->Unit(benchmark::kMillisecond);

// Tiles of 40 x 30 pixels in changing colours, with noise in the lowest four bits of blue (seed >>
// 28 is 0 to 15), so the picture has flat areas but does not compress to almost nothing. The fixed
// seed makes each call return the same pixels, which keeps the two PNG benchmarks comparable.
std::shared_ptr<BitmapData> page() {
    auto b = BitmapData::create(1366, 768, true, 0);
    std::uint32_t seed = 1;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1366; ++x) {
            seed = seed * 1103515245 + 12345;
            b->setPixel32(x, y,
                          0xFF000000u | ((x / 40 * 0x102030u + y / 30 * 0x030201u) & 0xFFFFFF) |
                              (seed >> 28));
        }
    return b;
}

// Shared by both PNG benchmarks, so that they compress at the same level.
const core::PngOptions kSaveOptions{2, false, true};

void Png_Classic(benchmark::State& state) {
    auto b = page();
    for (auto _ : state) benchmark::DoNotOptimize(b->encodePng(kSaveOptions));
}
BENCHMARK(Png_Classic)->Unit(benchmark::kMillisecond);

// The page is converted to an image before the loop, leaving only the encoder's work in the
// timing. An spng context encodes one picture, so each iteration makes its own.
void Png_SpngAlone(benchmark::State& state) {
    core::Image img = page()->toImage();
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, kSaveOptions.compressionLevel);
        spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
        spng_ihdr ihdr{1366, 768, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
        spng_set_ihdr(ctx, &ihdr);
        spng_encode_image(ctx, img.rgba.data(), img.rgba.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE);
        std::size_t len = 0;
        int err = 0;
        // Fetching the buffer hands its ownership to the caller, which is why it is freed here
        // separately from the context.
        void* out = spng_get_png_buffer(ctx, &len, &err);
        benchmark::DoNotOptimize(out);
        std::free(out);
        spng_ctx_free(ctx);
    }
}
BENCHMARK(Png_SpngAlone)->Unit(benchmark::kMillisecond);

// The scene is a full page, a clear overlay of the same size and 1000 small sprites that share one
// bitmap. It is built once; the loop times moving the sprites and compositing.
void Frame_PageAndThousandSprites(benchmark::State& state) {
    Layer& layer = Layer::instance();
    auto holder = Sprite::create();
    auto canvas = Bitmap::create(page(), true);
    holder->addChild(canvas);
    auto outline = Bitmap::create(BitmapData::create(1366, 768, true, 0x00000000));
    holder->addChild(outline);
    std::vector<std::shared_ptr<Sprite>> sprites;
    auto dot = BitmapData::create(12, 12, true, 0xC0FFFFFF);
    for (int i = 0; i < 1000; ++i) {
        auto s = Sprite::create();
        s->addChild(Bitmap::create(dot, true));
        s->setPosition((i * 37) % 1366, (i * 53) % 768);
        holder->addChild(s);
        sprites.push_back(s);
    }
    layer.nativeStage().addChild(holder);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Every sprite moves one pixel right and two down per frame, wrapping at the edges, so no
        // frame can simply repeat the one before.
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(static_cast<double>((i * 37 + frame) % 1366),
                                    static_cast<double>((i * 53 + frame * 2) % 768));
        }
        layer.composite(nullptr, 1366, 768);
    }
    // The layer is a single shared instance, so the scene would otherwise stay on its stage after
    // this run and be drawn again in the next.
    layer.nativeStage().removeChildren();
}
BENCHMARK(Frame_PageAndThousandSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
